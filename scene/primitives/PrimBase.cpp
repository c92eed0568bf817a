/*
 * Forwards a primitive's geometry questions to its renderer component and keeps track of the
 * deformed copies that instances share. The constructor makes the renderer and tells it the
 * primitive; ray hits, boxes, UV lookups and rendered facets then go through CallPrimRenderer, one
 * entry for each question. Instances join and leave copies through LeaveDeformedCopies, which also
 * deletes copies that lose their last user. Invalidate passes a change of the master on to its
 * instances and to the renderers of the master and its copies.
 */
#include "scene/primitives/PrimBase.h"

#include <algorithm>
#include <memory>

#include "components/ComponentCodes.h"
#include "components/ComponentInstance.h"
#include "components/ComponentRegistry.h"
#include "foundation/failure/Failure.h"
#include "foundation/geometry/FixedStreams.h"
#include "platform/toolbox/ToolboxMessages.h"
#include "scene/SceneModelHooks.h"
#include "scene/deformers/DeformerChain.h"
#include "scene/primitives/DeformedPrim.h"
#include "scene/primitives/PrimRendererCalls.h"
#include "scene/primitives/PrimitiveEntryTables.h"
#include "scene/primitives/SceneObjectCodes.h"
#include "scene/tree/Instance.h"

namespace {

constexpr FixedNumber kFlatnessDivisions{128 * 0x10000};

void TellRendererModified(TComponentInstance* renderer) {
    CallPrimRenderer<XPrimRendererPrimitiveModifiedProc>(
        renderer, &TPrimRendererEntries::primitiveModified,
        [](auto modified, void* data) { modified(data, -1); });
}

TComponentInstance* NewPrimitiveRenderer() {
    TComponentRegistry* registry = GetComponentRegistry();
    TComponentInstance* renderer =
        registry != nullptr ? registry->CreateInstance(kMainPrimitiveFamily, kPrimitiveRendererID)
                            : nullptr;
    if (renderer == nullptr) RaiseFailure(kFailNullObject, 0);
    return renderer;
}

// The larger of the lower of a and b, and the smaller of c and the higher one. For 2, 5, 3 that is
// max(2, min(5, 3)) = 3.
FixedNumber Median(FixedNumber a, FixedNumber b, FixedNumber c) {
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

}  // namespace

TPrimBase::TPrimBase() {
    // The unique_ptr keeps the renderer until setPrimitive has succeeded, because the destructor
    // does not run when a constructor throws. The derived part does not exist yet, so a virtual
    // call made through the pointer during setPrimitive would reach this class's versions.
    std::unique_ptr<TComponentInstance> renderer(NewPrimitiveRenderer());
    CallPrimRenderer<XPrimRendererSetPrimitiveProc>(
        renderer.get(), &TPrimRendererEntries::setPrimitive,
        [&](auto setPrimitive, void* data) { setPrimitive(data, this); });
    primitiveRenderer_ = renderer.release();
}

TPrimBase::~TPrimBase() {
    // Frees the list's storage only, not the copies it names.
    deformedCopies_.FreeStorage();
}

TTree* TPrimBase::NewInstance() {
    // Held here until the clone is in place, so an exception from Clone or SetInstanciable frees
    // the instance.
    auto instance = std::make_unique<TPrimitiveInstance>();
    instance->SetInstanciable(Clone(0));
    return instance.release();
}

bool TPrimBase::RayHit(int32_t mode, const KVPrimRay* ray, KVPrimHit* hit) {
    uint8_t found = 0;
    CallPrimRenderer<XPrimRendererRayHitProc>(
        primitiveRenderer_, &TPrimRendererEntries::rayHit,
        [&](auto rayHit, void* data) { found = rayHit(data, mode, ray, hit); });
    return found != 0;
}

void TPrimBase::GetAllInfo(int32_t value, KVPrimInfo* info) {
    CallPrimRenderer<XPrimRendererGetAllInfoProc>(
        primitiveRenderer_, &TPrimRendererEntries::getAllInfo,
        [&](auto getAllInfo, void* data) { getAllInfo(data, value, info); });
}

void TPrimBase::GetUVSpace(int32_t, ShadingUVInfo* out) {
    *out = ShadingUVInfo{};
    out->uExtent = kFixedOne;
    out->vExtent = kFixedOne;
}

bool TPrimBase::UV2XYZ(const FixedVector2& uv, int16_t uvSpace, FixedVector3* point) {
    uint8_t found = 0;
    CallPrimRenderer<XPrimRendererUV2XYZProc>(
        primitiveRenderer_, &TPrimRendererEntries::uv2XYZ,
        [&](auto uv2XYZ, void* data) { found = uv2XYZ(data, &uv, uvSpace, point); });
    return found != 0;
}

void TPrimBase::GetBB(FixedBBox3* box) {
    CallPrimRenderer<XPrimRendererGetBBProc>(primitiveRenderer_, &TPrimRendererEntries::getBB,
                                         [&](auto getBB, void* data) { getBB(data, box); });
}

void TPrimBase::GetFlatness(FixedNumber* flatness) {
    FixedBBox3 box;
    box.SetEmpty();
    GetBB(&box);
    // An axis the primitive does not reach (the empty box's) has no size.
    box.ClearInvertedAxes();
    FixedVector3 size;
    box.GetSize(&size);
    // The middle size keeps one extreme axis from setting the flatness: a 10 x 10 x 0 sheet counts
    // as 10, not 0.
    const FixedNumber median = Median(size.x, size.y, size.z);
    FixedNumber divisor;
    // A higher fidelity gives a smaller flatness. With a median of 4.0 and fidelity 1.0 the result
    // is 4 / 128 = 0.03125, raw 2048, well above the minimum. A box with two sizes of zero has
    // median 0 and ends at the minimum.
    FixedMultiply(&divisor, &fidelity_, &kFlatnessDivisions);
    FixedDivide(flatness, &median, &divisor);
    if (*flatness < kMinFlatness) *flatness = kMinFlatness;
}

void TPrimBase::CreateCOMInterface() {
    if (comInterface_ == nullptr) comInterface_ = GetSceneModelHooks().newPrimitiveCOMFace(this);
}

void TPrimBase::GetDeformBox(FixedBBox3* box) {
    box->SetEmpty();
}

// Leaves the result array as the caller filled it.
void TPrimBase::DeformQuery(const FixedVector3&, const FixedVector3&, int32_t[4]) {}

void TPrimBase::ForEachFacette(KVFacetProc, void*) {
    FailAbstractCall();
}

void TPrimBase::ForEachFacet(KVFacetProc callback, void* data, bool rendered,
                             FixedNumber tolerance) {
    // A master with no facets of its own to give must say so: an empty answer would pass
    // for a primitive without surface.
    if (!rendered) return RaiseFailure(kFailGeneral, 0);
    // The tolerance is passed as the address of this call's parameter, so the pointer is good only
    // until the call returns.
    CallPrimRenderer<XPrimRendererForEachRenderedFacetProc>(
        primitiveRenderer_, &TPrimRendererEntries::forEachRenderedFacet,
        [&](auto forEach, void* renderData) { forEach(renderData, callback, data, &tolerance); });
}

void TPrimBase::ForEachPatch(KVPatchProc, void*) {
    FailAbstractCall();
}

void TPrimBase::Invalidate() {
    NotifyInstances(-1);
    TellRendererModified(primitiveRenderer_);
    for (int32_t i = 1; i <= deformedCopies_.Count(); ++i) {
        TDeformedPrim* copy = GetDeformedCopy(i);
        // A changed master may have changed its UV spaces.
        copy->ForgetUVSpaces();
        TellRendererModified(copy->primitiveRenderer_);
    }
}

TDeformedPrim* TPrimBase::FindOrMakeDeformedCopy(TTree* instance,
                                                 std::unique_ptr<TDeformerChain> deformers) {
    // Without a deform interface the scale is fixed at one, so instances of different sizes can
    // share a copy.
    const FixedNumber scale =
        HasDeformInterface() ? instance->GetGlobalTransform().GetScale() : kFixedOne;
    // The chain is only lent for the comparison. On a match it is freed when this method returns;
    // otherwise it moves into the new copy below.
    if (TDeformedPrim* match = LeaveDeformedCopies(instance, deformers.get(), scale)) return match;
    auto copy = std::make_unique<TDeformedPrim>(this, std::move(deformers), scale);
    copy->AddUser(instance);
    // Success is checked by its effect: a new copy must now have exactly one user, and below it
    // must be found in the list. Until release, the unique_ptr still owns the copy if a check
    // throws.
    if (copy->GetNbUsers() != 1) RaiseFailure(kFailOutOfMemory, 0);
    AddDeformedCopy(copy.get());
    if (deformedCopies_.IndexOf(copy.get()) == 0) RaiseFailure(kFailOutOfMemory, 0);
    return copy.release();
}

void TPrimBase::RemoveFromDeformedCopies(TTree* instance) {
    // A null key matches no copy, so the instance joins none and the scale is not looked at.
    LeaveDeformedCopies(instance, nullptr, kFixedOne);
}

TDeformedPrim* TPrimBase::LeaveDeformedCopies(TTree* instance, const TDeformerChain* key,
                                              FixedNumber scale) {
    TDeformedPrim* match = nullptr;
    for (int32_t i = 1; i <= deformedCopies_.Count();) {
        TDeformedPrim* copy = GetDeformedCopy(i);
        // The instance leaves first and rejoins only the match, so it ends up as a user of at most
        // one copy. Rejoining comes before the count is tested; otherwise a matching copy used by
        // this instance alone would be deleted and made again.
        copy->RemoveUser(instance);
        if (key != nullptr && copy->Matches(*key, scale)) {
            if (match != nullptr) RaiseFailure(kFailGeneral, 0);
            copy->AddUser(instance);
            match = copy;
        }
        // The index advances only past a copy that stays, because removal moves the next one into
        // its place. If copy 2 of 3 goes, the old copy 3 is now number 2 and is visited next.
        if (copy->GetNbUsers() != 0) {
            ++i;
            continue;
        }
        deformedCopies_.RemoveAt(i);
        delete copy;
    }
    return match;
}

void TPrimBase::Delete() {
    if (deformedCopies_.Count() != 0) return RaiseFailure(kFailGeneral, 0);
    // The object is gone after this, so neither this method nor the caller may touch it again.
    delete this;
}

void TPrimBase::CopyTo(int32_t mode, TPrimBase* target) {
    // The target keeps the renderer its own constructor made, since that one was told the target
    // as its primitive.
    CopyDataTo(mode, target);
    target->fidelity_ = fidelity_;
}

void TPrimBase::ReadTag(uint32_t tag, RStream& stream) {
    // Takes its own tag and hands any other to the parent class, the same chain that derived
    // classes continue above it.
    if (tag == kFidelityTag) return ReadFixedValue(&fidelity_, stream);
    TInstanciableBase::ReadTag(tag, stream);
}

void TPrimBase::WriteFields(RStream& stream) {
    TInstanciableBase::WriteFields(stream);
    WriteTaggedFixed(stream, kFidelityTag, fidelity_);
}
