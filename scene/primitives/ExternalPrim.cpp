#include "scene/primitives/ExternalPrim.h"

#include <cstring>
#include <memory>

#include "components/AnimationModule.h"
#include "components/ComponentBlocks.h"
#include "components/ComponentRegistry.h"
#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TagReadScope.h"
#include "hostapi/DeformInterface.h"
#include "platform/icons/RIconCache.h"
#include "scene/SceneModelContext.h"
#include "scene/links/ComponentSlot.h"
#include "scene/links/FamilyEntries.h"
#include "scene/primitives/PrimComponent.h"
#include "scene/primitives/PrimitiveEntryTables.h"
#include "scene/primitives/SceneObjectCodes.h"
#include "scene/tree/Instance.h"

namespace {

constexpr int32_t kParamDisplayName = 35;
constexpr KVGuid kDeformInterfaceID = {
    0xAB40E1C1, 0x3A02, 0x101C, {0x88, 0x5F, 0x04, 0x02, 0x1C, 0x00, 0x70, 0x02}};
// The sampled deform query's step is a ninth of the way: ten samples from end to end.
constexpr FixedNumber kNinth{0x1C72};
constexpr int32_t kDeformSamples = 10;

static_assert(sizeof(UVSpaceInfo) == sizeof(ShadingUVInfo));

bool Answered(int32_t result) {
    return result != KVPrimNotImplemented;
}

int16_t& PrimParam() {
    return GetSceneModelContext().externalPrimParam;
}

// The first two bytes of a primitive's private data, big-endian; 0 for none.
int16_t IconResourceID(const TComponentRecord* record) {
    if (record == nullptr || record->GetPrivateDataSize() < 2) return 0;
    const auto* bytes = static_cast<const uint8_t*>(record->GetPrivateData());
    return static_cast<int16_t>(bytes[0] << 8 | bytes[1]);
}

int32_t AddIconOrNone(int32_t id, uint32_t variants) {
    int32_t key = 0;
    CatchFailure([&] { key = GetIconCache()->AddIcon(id, variants); });
    return key;
}

KVDeformRecord DeformRecord(const FixedVector3& point) {
    return {0, point.x, point.y, point.z};
}

// r := a * r + b.
void Accumulate(FixedNumber a, FixedNumber b, FixedNumber& r) {
    FixedNumber product;
    FixedMultiply(&product, &a, &r);
    r = WrapAdd(product, b);
}

// Asks the component's C entry of the field (cCall(entry, data)) or, for a COM component,
// its slot (comCall(slots, object), the slot's result). False, and the caller falls back,
// without a component, when the entry is not bound, or when the slot is not implemented.
template <typename Proc, typename CCall, typename ComCall>
bool Forward(TPrimComponent* component, KVEntry TPrimEntries::*field, CCall&& cCall,
             ComCall&& comCall) {
    if (component == nullptr) return false;
    if (auto entry = BoundEntry<Proc>(component, field)) {
        CallExtension(component, [&] { cCall(entry, component->GetData()); });
        return true;
    }
    const KVPrimVtbl* slots = FamilySlots<KVPrimVtbl>(component);
    if (slots == nullptr) return false;
    int32_t result = 0;
    CallExtension(component, [&] { result = comCall(slots, component->GetCOMObject()); });
    return Answered(result);
}

// Whether a block written under the kind reads back as the same kind: a tag text ends at
// its first space and the token reader splits at white space, so not every code survives.
bool SurvivesAsTag(uint32_t kind) {
    RMemoryStream out;
    TaggedText::PutTagText(out, kind);
    out.Write(" {", 2);
    const int32_t length = out.GetPosition();
    uint8_t* text = out.DetachBuffer();
    RMemoryStream in(text, length, RStream::kReadable);
    uint32_t read = 0;
    const bool same =
        TaggedText::ReadTagToken(in, read) == TaggedText::TokenKind::kWord && read == kind;
    FreeMemory(text);
    return same;
}

}  // namespace

TExternalPrim::TExternalPrim(uint32_t kind, WithoutComponent) : kind_(kind) {
    deformBox_.SetEmpty();
    GetOrCreateShadingDomain();
}

TExternalPrim::TExternalPrim(uint32_t kind) : TExternalPrim(kind, WithoutComponent{}) {
    if (TComponentRegistry* registry = GetComponentRegistry()) {
        TComponentInstance* made = registry->CreateInstance(kPrimFamily, kind);
        component_ = dynamic_cast<TPrimComponent*>(made);
        if (component_ == nullptr) delete made;
    }
}

TExternalPrim::~TExternalPrim() {
    delete component_;
    ReleaseDeformInterface();
}

TInstanciableBase* NewExternalPrim(uint32_t kind) {
    // A master that could not be written back is not made: the reader skips its block.
    return SurvivesAsTag(kind) ? new TExternalPrim(kind) : nullptr;
}

// --- Component ---

TPrimComponent* TExternalPrim::CurrentComponent() {
    if (component_ != nullptr && CheckParamForRead(PrimParam())) component_->Invalidate();
    return component_;
}

// The animation data never keep a group that is gone: the new one is named first.
void TExternalPrim::ReplaceComponent(TPrimComponent* component) {
    TPrimComponent* old = component_;
    component_ = component;
    ChangeParamGroup(component != nullptr ? &component->GetTimeBased() : nullptr, PrimParam());
    delete old;
    FollowComponentKind();
}

// The kind is the component's, so that the block is written under the tag that makes the
// same component again (in the older form, the only place the component is named).
void TExternalPrim::FollowComponentKind() {
    if (component_ == nullptr || component_->GetComponentID() == kind_) return;
    kind_ = component_->GetComponentID();
    iconKey_ = 0;
}

TComponentInstance* TExternalPrim::GetComponent() {
    return CurrentComponent();
}

void TExternalPrim::SetComponent(TComponentInstance* component) {
    auto* source = dynamic_cast<TPrimComponent*>(component);
    if (component != nullptr && source == nullptr) return RaiseFailure(kFailGeneral, 0);
    SetComponentParam<TPrimComponent>(this, component_, PrimParam(), source);
    FollowComponentKind();
    Invalidate();
}

void TExternalPrim::Update() {
    if (component_ != nullptr && CheckParamForRead(PrimParam())) {
        component_->Invalidate();
        Invalidate();
    }
    TPrimBase::Update();
}

void TExternalPrim::UpdateIfDirty() {
    if (IsDirty()) Update();
}

void TExternalPrim::SetPrimParam(uint32_t tag, const void* value) {
    if (component_ == nullptr) return;
    component_->SetParamByTag(tag, value);
    Invalidate();
}

void TExternalPrim::GetComponentName(RString& name) const {
    name.AssignNulTerminated("");
    if (component_ != nullptr) component_->GetComponentName(name);
}

bool TExternalPrim::IsAvailable() {
    if (component_ == nullptr) return true;
    TComponentRecord* record = component_->GetRecord();
    return record != nullptr && record->HasResources() && component_->GetResID() != -1;
}

bool TExternalPrim::HasParameterView() {
    if (component_ == nullptr) return false;
    const int16_t view = component_->GetResID();
    ResourceContextGuard guard(component_);
    std::unique_ptr<RResourceHandle> resource(GetResource(FourCharCode("View"), view));
    return resource != nullptr;
}

// --- Master ---

TTree* TExternalPrim::NewInstance() {
    auto instance = std::make_unique<TPrimitiveInstance>();
    instance->SetInstanciable(Clone(1));
    return instance.release();
}

TInstanciableBase* TExternalPrim::Clone(int32_t mode) {
    // The copy takes this one's component: the registry is not asked again for a kind
    // that may be missing.
    std::unique_ptr<TExternalPrim> copy(new TExternalPrim(kind_, WithoutComponent{}));
    CopyTo(mode, copy.get());
    return copy.release();
}

void TExternalPrim::CopyTo(int32_t mode, TExternalPrim* target) {
    TPrimBase::CopyTo(mode, target);
    if (component_ == nullptr) {
        target->ReplaceComponent(nullptr);
    } else if (target->component_ == nullptr ||
               target->component_->GetComponentID() != component_->GetComponentID()) {
        target->ReplaceComponent(static_cast<TPrimComponent*>(component_->CloneWithMode(mode)));
    } else {
        TAnimParamComponent::CopyFrom(component_, mode, target->component_);
    }
    target->kind_ = kind_;
}

void TExternalPrim::DescribeParams() {
    TPrimBase::DescribeParams();
    SetParamGroup(component_ != nullptr ? &component_->GetTimeBased() : nullptr,
                  GetParamName(kParamDisplayName).GetBuffer(), kParamGroupID);
    PrimParam() = GetNbrSons();
}

// --- Icon ---

int32_t TExternalPrim::GetIconKey() {
    if (iconKey_ == 0) AddIcon();
    return iconKey_;
}

int16_t TExternalPrim::GetIconID() {
    return static_cast<int16_t>(GetIconKey() & 0xFFFF);
}

// The icon comes with two companions (id + 50 and id + 100) in the extension's own
// resources; a missing companion is no fault.
void TExternalPrim::AddIcon() {
    const int16_t id = IconResourceID(component_ != nullptr ? component_->GetRecord() : nullptr);
    if (id != 0) {
        ResourceContextGuard guard(component_);
        iconKey_ = AddIconOrNone(id, kIconPlain | kIconDarkened | kIconDimmed);
        if (iconKey_ != 0) {
            AddIconOrNone(id + 50, kIconPlain | kIconDimmed);
            AddIconOrNone(id + 100, kIconPlain | kIconDimmed);
        }
    }
    if (iconKey_ == 0)
        iconKey_ =
            GetIconCache()->AddIcon(kDefaultIconID, kIconPlain | kIconDarkened | kIconDimmed);
}

// --- Geometry ---

bool TExternalPrim::RayHit(int32_t mode, const KVPrimRay* ray, KVPrimHit* hit) {
    UpdateIfDirty();
    uint8_t found = 0;
    if (Forward<XPrimRayHitProc>(
            component_, &TPrimEntries::rayHit,
            [&](auto rayHit, void* data) {
                found = rayHit(data, mode, ray->start, ray->direction, hit);
            },
            [&](const KVPrimVtbl* slots, KVComponentObject* self) {
                return slots->RayHit(self, &found, mode, ray, hit);
            }))
        return found != 0;
    return TPrimBase::RayHit(mode, ray, hit);
}

void TExternalPrim::GetAllInfo(int32_t value, KVPrimInfo* info) {
    UpdateIfDirty();
    if (Forward<XPrimGetAllInfoProc>(
            component_, &TPrimEntries::getAllInfo,
            [&](auto getAllInfo, void* data) { getAllInfo(data, value); },
            [&](const KVPrimVtbl* slots, KVComponentObject* self) {
                return slots->GetAllInfo(self, value);
            })) {
        info->filled = 0;
        return;
    }
    TPrimBase::GetAllInfo(value, info);
}

void TExternalPrim::GetUVSpace(int32_t index, ShadingUVInfo* out) {
    UpdateIfDirty();
    UVSpaceInfo space{};
    if (Forward<XPrimGetUVSpaceProc>(
            component_, &TPrimEntries::getUVSpace,
            [&](auto getUVSpace, void* data) { getUVSpace(data, &space); },
            [&](const KVPrimVtbl* slots, KVComponentObject* self) {
                return slots->GetUVSpace(self, index, &space);
            })) {
        std::memcpy(static_cast<void*>(out), &space, sizeof space);
        return;
    }
    TPrimBase::GetUVSpace(index, out);
}

int32_t TExternalPrim::GetNbrUVSpace() {
    UpdateIfDirty();
    int32_t count = 0;
    if (Forward<XPrimGetNbrUVSpaceProc>(
            component_, &TPrimEntries::getNbrUVSpace,
            [&](auto getNbrUVSpace, void* data) { count = getNbrUVSpace(data); },
            [&](const KVPrimVtbl* slots, KVComponentObject* self) {
                return count = slots->GetNbrUVSpace(self);
            }))
        return count;
    return 0;
}

bool TExternalPrim::UV2XYZ(const FixedVector2& uv, int16_t uvSpace, FixedVector3* point) {
    UpdateIfDirty();
    uint8_t found = 0;
    if (Forward<XPrimUV2XYZProc>(
            component_, &TPrimEntries::uv2XYZ,
            [&](auto uv2XYZ, void* data) { found = uv2XYZ(data, &uv, point); },
            [&](const KVPrimVtbl* slots, KVComponentObject* self) {
                return slots->UV2XYZ(self, &uv, uvSpace, point, &found);
            }))
        return found != 0;
    return TPrimBase::UV2XYZ(uv, uvSpace, point);
}

void TExternalPrim::GetBB(FixedBBox3* box) {
    UpdateIfDirty();
    if (!Forward<XPrimGetBBProc>(
            component_, &TPrimEntries::getBB, [&](auto getBB, void* data) { getBB(data, box); },
            [&](const KVPrimVtbl* slots, KVComponentObject* self) {
                return slots->GetBB(self, box);
            }))
        TPrimBase::GetBB(box);
}

void TExternalPrim::ForEachFacette(KVFacetProc callback, void* data) {
    UpdateIfDirty();
    Forward<XPrimForEachFacetteProc>(
        component_, &TPrimEntries::forEachFacette,
        [&](auto forEach, void* own) { forEach(own, callback, data); },
        [&](const KVPrimVtbl* slots, KVComponentObject* self) {
            return slots->ForEachFacette(self, callback, data, GetFidelity());
        });
}

void TExternalPrim::ForEachFacet(KVFacetProc callback, void* data, bool rendered,
                                 FixedNumber tolerance) {
    UpdateIfDirty();
    if (rendered && IsPatchBased()) return TPrimBase::ForEachFacet(callback, data, true, tolerance);
    ForEachFacette(callback, data);
}

void TExternalPrim::ForEachPatch(KVPatchProc callback, void* data) {
    UpdateIfDirty();
    Forward<XPrimForEachPatchProc>(
        component_, &TPrimEntries::forEachPatch,
        [&](auto forEach, void* own) { forEach(own, callback, data); },
        [&](const KVPrimVtbl* slots, KVComponentObject* self) {
            return slots->ForEachPatch(self, callback, data);
        });
}

bool TExternalPrim::IsPatchBased() {
    UpdateIfDirty();
    if (component_ == nullptr) return false;
    if (auto* table = dynamic_cast<TPrimEntries*>(component_->GetEntries()))
        return IsBoundEntry(table->forEachPatch);
    const KVPrimVtbl* slots = FamilySlots<KVPrimVtbl>(component_);
    if (slots == nullptr) return false;
    int32_t answer = 0;
    CallExtension(component_, [&] { answer = slots->IsPatchBased(component_->GetCOMObject()); });
    return Answered(answer) && answer != 0;
}

// --- Deform interface ---

bool TExternalPrim::HasDeformInterface() {
    ReleaseDeformInterface();
    KVComponentObject* object = component_ != nullptr ? component_->GetCOMObject() : nullptr;
    if (object == nullptr) return false;
    void* face = nullptr;
    int32_t result = 0;
    CallExtension(component_, [&] {
        result = object->lpVtbl->QueryInterface(object, &kDeformInterfaceID, &face);
    });
    if (result >= 0) deformInterface_ = static_cast<KVDeformInterface*>(face);
    return deformInterface_ != nullptr;
}

void TExternalPrim::ReleaseDeformInterface() {
    KVDeformInterface* face = deformInterface_;
    deformInterface_ = nullptr;
    if (face == nullptr) return;
    // The face holds its own reference, so it outlives the component.
    CatchFailure([&] { CallIntoExtension([&] { face->lpVtbl->Release(face); }); });
}

void TExternalPrim::SetDeformBox(const FixedBBox3& box) {
    if (KVDeformInterface* face = deformInterface_) {
        CallExtension(component_, [&] { face->lpVtbl->SetDeformBox(face, &box.min, &box.max); });
    }
    deformBox_ = box;
}

// Without an answer of its own, the query is sampled at ten points from the first to the
// second, each sample changing the result by r = a * r + b per axis.
void TExternalPrim::DeformQuery(const FixedVector3& first, const FixedVector3& second,
                                int32_t result[4]) {
    KVDeformInterface* face = deformInterface_;
    if (face == nullptr) return;
    const KVDeformRecord from = DeformRecord(first), to = DeformRecord(second);
    KVDeformRecord r = {result[0], result[1], result[2], result[3]};
    int32_t answer = 0;
    CallExtension(component_, [&] { answer = face->lpVtbl->Query(face, &from, &to, &r); });
    if (!Answered(answer)) {
        FixedVector3 step = second;
        step.SubtractInPlace(&first);
        step.ScaleInPlace(&kNinth);
        FixedVector3 point = first;
        for (int32_t k = 0; k < kDeformSamples; ++k) {
            const KVDeformRecord sample = DeformRecord(k == kDeformSamples - 1 ? second : point);
            KVDeformRecord a{}, b{};
            CallExtension(component_, [&] { face->lpVtbl->Sample(face, &sample, &a, &b); });
            Accumulate(a.x, b.x, r.x);
            Accumulate(a.y, b.y, r.y);
            Accumulate(a.z, b.z, r.z);
            point.AddInPlace(&step);
        }
    }
    result[1] = r.x;
    result[2] = r.y;
    result[3] = r.z;
}

// --- Persistent interface ---

void TExternalPrim::ReadFrom(RStream& stream) {
    componentRead_ = 0;
    TPrimBase::ReadFrom(stream);
    if (component_ != nullptr) component_->Invalidate();
}

void TExternalPrim::ReadTag(uint32_t tag, RStream& stream) {
    if (tag == kComponentTag) {
        TComponentInstance* read = ReadComponentList(stream, kPrimFamily);
        auto* component = dynamic_cast<TPrimComponent*>(read);
        if (component == nullptr) delete read;
        ReplaceComponent(component);
        componentRead_ = 1;
        return;
    }
    if (componentRead_ != 0 || component_ == nullptr) return TPrimBase::ReadTag(tag, stream);
    ReadInlineParam(tag, stream);
}

// The older form keeps the component's parameters among the master's own fields: the
// component's block reads the tag without skipping what it does not know, so that an
// unknown tag is still there for the master.
void TExternalPrim::ReadInlineParam(uint32_t tag, RStream& stream) {
    bool known = false;
    {
        TagReadScope scope(false);
        component_->GetBlock().ReadTag(tag, stream);
        scope.Leave();
        known = scope.AllTagsKnown();
    }
    if (!known) TPrimBase::ReadTag(tag, stream);
}

// Version 4 says so when the master has no component (a 'void' slot), so that reading
// the block back does not make one of the kind; version 3 has no way to.
void TExternalPrim::WriteFields(RStream& stream) {
    if (gTaggedTextVersion > 3)
        WriteComponent(stream, kComponentTag, component_);
    else if (component_ != nullptr)
        component_->GetBlock().WriteFields(stream);
    TPrimBase::WriteFields(stream);
}
