/*
 * Implements the nodes that show a shared master. SetInstanciable is where an instance leaves one
 * master and joins another, keeping both masters' instance lists in step. GetEffectiveMaster turns
 * the master into what is really shown, building a deformed copy on demand through
 * BuildDeformedMaster; facets, ray hits and deformed boxes are taken from it. Shading combines the
 * node's own domain with the master's, and a mapping that measures from the bounds needs
 * UpdateBounds first. An instance read from a file knows its master only by name until SetScene
 * finds it.
 */
#include "scene/tree/Instance.h"

#include "foundation/failure/Failure.h"
#include "foundation/text/TaggedText.h"
#include "scene/SceneModelHooks.h"
#include "scene/deformers/DeformerChain.h"
#include "scene/masters/InstanciableBase.h"
#include "scene/masters/SceneFace.h"
#include "scene/primitives/PrimBase.h"
#include "scene/shading/ShadingDomain.h"
#include "scene/transform/Transform.h"
#include "scene/tree/NodeConversion.h"
#include "scene/tree/NodeLists.h"
#include "winsys/api/WinCom.h"

namespace {

constexpr uint32_t kMasterNameTag = FourCharCode("ob  ");
constexpr uint32_t kURLTag = FourCharCode("ur  ");
constexpr uint32_t kURLKindTag = FourCharCode("uK  ");
constexpr int32_t kMasterMovedCode = 4;

// A null chain and an empty one both count as no deformation.
bool Deforms(const PointerList* chain) {
    return chain != nullptr && chain->Count() != 0;
}

// The caller's callback and data, behind the instance's own UVs.
struct FacetDelivery {
    TPrimitiveInstance* instance;
    KVFacetProc callback;
    void* data;
};

// Works on a copy because the facet arrives const. The delivery lives on the stack of
// ForEachFacet, so its pointer is good only while that call runs.
void DeliverWithOwnUVs(const FacetRecord* facet, void* data) {
    auto* delivery = static_cast<FacetDelivery*>(data);
    FacetRecord mapped = *facet;
    // GetVertexUV decides by the mapping kind alone, so a refusal for the first vertex holds for
    // the others too: either every vertex is remapped or none is.
    for (FacetVertex& vertex : mapped.vertices)
        if (!delivery->instance->GetVertexUV(vertex)) break;
    delivery->callback(&mapped, delivery->data);
}

}  // namespace

TInstance::TInstance() {
    SetRenamable(true);
}

// Leaves the master's list but does not delete the master. For a primitive instance the derived
// destructor has already run, while master_ was still set, and taken the node out of the deformed
// copies.
TInstance::~TInstance() {
    if (master_ != nullptr) master_->RemoveInstance(this);
    SceneModelHooks& hooks = GetSceneModelHooks();
    hooks.cancelBakes(this);
    DisposeIRCaches(-1);
    hooks.releaseRenderCaches(this, -1);
    DisposeFCaches();
    if (comInterface_ != nullptr) comInterface_->Release();
}

void TInstance::Delete(void* data) {
    auto* masters = static_cast<MasterList*>(data);
    if (masters != nullptr && master_ != nullptr && !masters->Contains(master_) &&
        master_->GetUsageCount() == 0)
        masters->Append(master_);
    delete this;
}

// Tries the closest class first, since an instance is also a 3D object. The null clone map makes a
// target instance share this master instead of getting a clone of it.
void TInstance::CopyTo(TTree* target) {
    if (auto* instance = dynamic_cast<TInstance*>(target))
        CopyDataTo(1, instance, nullptr, true);
    else if (auto* object = dynamic_cast<T3DObject*>(target))
        T3DObject::CopyDataTo(1, object);
    else
        TTree::CopyDataTo(1, target);
}

int16_t TInstance::GetIconID() {
    return master_ != nullptr ? master_->GetIconID() : 0;
}

uint32_t TInstance::GetModuleKind() {
    return master_ != nullptr ? master_->GetModuleKind() : 0;
}

bool TInstance::IsEmpty() {
    return master_ == nullptr || master_->IsEmpty();
}

// The flag is not used. A copy is built for the box only when the deformer chain has entries; a
// master that merely asks for a copy through its deform interface is measured as it is.
void TInstance::GetBBox(FixedBBox3& box, int16_t) {
    box.SetEmpty();
    if (master_ == nullptr) return;
    TInstanciableBase* shown = Deforms(GetDeformerChain()) ? GetEffectiveMaster() : master_;
    shown->GetBB(&box);
}

void TInstance::GetName(RString& name) {
    RString255 own;
    TTree::GetName(own);
    if (own.GetByteLength() != 0)
        name.Assign(own);
    else if (master_ != nullptr)
        master_->GetName(name);
}

// Can return null: with masters false and no own domain, a master with one user gives its domain,
// but the same master with two users gives nothing. With masters true and no master, the own
// domain is the answer.
TShadingDomain* TInstance::GetShadingDomain(bool masters) {
    TShadingDomain* own = GetOwnShadingDomain();
    if (master_ != nullptr && (masters || (master_->GetUsageCount() == 1 && own == nullptr)))
        return master_->GetShadingDomain();
    return own;
}

// The channels are reset before any domain shades, so a node with neither an own nor a master's
// domain yields default channels.
void TInstance::DoShade(ShadingRequest* request) {
    if (shadingCacheValid_ != 0) {
        *request->channels = cachedShading_;
        return;
    }
    *request->channels = ShadingChannels();
    request->doneMask = 0;
    TShadingDomain* own = GetOwnShadingDomain();
    // A record without a UV description gets the master's for the time of the shading.
    ShadingUVInfo masterUV{};
    // Kept so that the request can be restored at the end: it may point to the local masterUV
    // meanwhile, which dies with this call.
    ShadingUVInfo* callerUV = request->uvInfo;
    if (master_ != nullptr &&
        ((own != nullptr && own->GetMappingKind() != TShadingDomainMapping::kUnset) ||
         callerUV == nullptr)) {
        if (callerUV == nullptr) request->uvInfo = &masterUV;
        // When the caller supplied a record and the own mapping has a kind, the master's UV space
        // is written into the caller's record itself.
        master_->GetUVSpace(request->hit->uvSpace, request->uvInfo);
    }
    // Must come before the shading: a primitive instance passes fresh bounds to a mapping as its
    // box here.
    UpdateBounds(false);
    TShadingDomain* masters = master_ != nullptr ? master_->GetShadingDomain() : nullptr;
    const ShadingFlags& flags = GetShadingFlags();
    // Without an own domain the master's shades alone.
    if (own != nullptr)
        own->Shade(request, masters, &flags);
    else if (masters != nullptr)
        masters->Shade(request, nullptr, &flags);
    request->uvInfo = callerUV;
    if (flags.normalize != 0) request->channels->normal.NormalizeInPlace();
    // Stored after the normal is normalized, so a later call gets the finished result without
    // repeating that step. InvalidateShadingCache ends its validity.
    if (flags.constant != 0) {
        cachedShading_ = *request->channels;
        shadingCacheValid_ = 1;
    }
}

void TInstance::ComputeShadingFlags(ShadingFlags* flags) {
    if (master_ != nullptr)
        if (TShadingDomain* domain = master_->GetShadingDomain()) domain->GetShadingFlags(flags);
    T3DObject::ComputeShadingFlags(flags);
}

void TInstance::CreateCOMInterface() {
    TTree::CreateCOMInterface();
    // Made once and kept on repeated calls; the destructor gives up the reference held here.
    if (comInterface_ == nullptr) comInterface_ = GetSceneModelHooks().newInstanceCOMFace(this);
}

void TInstance::SetScene(TSceneFace* scene) {
    TTree::SetScene(scene);
    TConversionRecord* record = GetConversionRecord();
    if (scene != nullptr && master_ == nullptr && record != nullptr &&
        record->masterName.GetByteLength() != 0) {
        if (TInstanciableBase* named = scene->GetNamedObject(record->masterName)) {
            SetInstanciable(named);
            // Changed only once a master was found, so a failed lookup leaves the name pending and
            // the next scene set can try it again.
            record->masterName.AssignNulTerminated("");
        }
    }
    // Comes after the lookup so that a master just found gets the scene as well. A null scene is
    // passed on too.
    if (master_ != nullptr) master_->SetScene(scene);
}

// Turns a UV position into a point. A domain with a mapping other than object UV handles it by
// that mapping; otherwise the effective master converts it, so that the point lies on the deformed
// shape. On this second path the outputs are written only on success.
bool TInstance::RayHit(const SurfacePosition& position, FixedVector3* worldOut,
                       FixedVector3* localOut) {
    TShadingDomain* domain = GetShadingDomain(position.masters != 0);
    if (domain != nullptr && domain->GetMappingKind() != TShadingDomainMapping::kObjectUV)
        return RayHitOwnMapping(domain, position, worldOut, localOut);
    TInstanciableBase* master = GetEffectiveMaster();
    if (master == nullptr) return false;
    FixedVector3 local{};
    if (!master->UV2XYZ(position.uv, position.uvSpace, &local)) return false;
    *localOut = local;
    *worldOut = GetGlobalTransform().MapPoint(local);
    return true;
}

void TInstance::GetUVSpace(int16_t index, ShadingUVInfo* out, int16_t flag) {
    FailIfNull(master_);
    TShadingDomain* domain = GetShadingDomain(flag != 0);
    // Reached when the node has no domain and its master has several users, as GetShadingDomain
    // then returns null. With a nonzero flag the master's domain has already been tried.
    if (domain == nullptr && flag == 0) domain = master_->GetShadingDomain();
    FailIfNull(domain);
    const int32_t kind = domain->GetMappingKind();
    // An unset mapping is treated like object UV: the master's own UV space describes it.
    if (kind == TShadingDomainMapping::kObjectUV || kind == TShadingDomainMapping::kUnset) {
        master_->GetUVSpace(index, out);
        return;
    }
    UpdateBounds(false);
    domain->GetMapping().GetUVSpace(out);
}

void TInstance::GetMainColors(ColorValue* inOut, ColorValue* out) {
    TShadingDomain* own = GetOwnShadingDomain();
    if (own != nullptr && own->GetPrimer() != nullptr) {
        own->GetMainColors(inOut, out);
        return;
    }
    if (master_ != nullptr)
        if (TShadingDomain* masters = master_->GetShadingDomain())
            masters->GetMainColors(inOut, out);
}

void TInstance::FreeRasterUVMaps(int32_t index) {
    if (index == -1) RaiseFailure(kFailGeneral, 0);
    GetSceneModelHooks().releaseRenderCaches(this, index);
}

bool TInstance::GetRasterUVMaps(void* request, void* images) {
    return GetSceneModelHooks().getRasterUVMaps(this, request, images);
}

// Other codes have no effect at this level; TPrimitiveInstance adds its own reaction.
void TInstance::MasterChanged(int32_t code) {
    if (code == kMasterMovedCode) EndMove();
}

void TInstance::InvalidateShadingCache() {
    T3DObject::InvalidateShadingCache();
    shadingCacheValid_ = 0;
}

// Only forgets the pointer. The copy belongs to the layer that made it, and the next
// GetEffectiveMaster asks for one again.
void TInstance::GlobalTransformInvalidated() {
    DropDeformedMaster();
}

void TInstance::ReadTag(uint32_t tag, RStream& stream) {
    switch (tag) {
        case kMasterNameTag: {
            // A file's reader gives every node a record; one read alone still keeps the name.
            if (GetConversionRecord() == nullptr) CreateConversionRecord();
            GetConversionRecord()->masterName = TaggedText::GetString(stream);
            return;
        }
        case kURLTag:
            SetURL(TaggedText::GetString(stream));
            return;
        case kURLKindTag:
            // The field is read as a long and narrowed to 16 bits.
            urlKind_ = static_cast<int16_t>(TaggedText::GetLong(stream));
            return;
        default:
            T3DObject::ReadTag(tag, stream);
    }
}

void TInstance::WriteFields(RStream& stream) {
    T3DObject::WriteFields(stream);
    if (master_ != nullptr) {
        RString255 name;
        master_->GetName(name);
        TaggedText::PutTokenString(stream, kMasterNameTag, name);
    }
    // The kind depends on the URL flag: a kind set without any URL stays in memory and is not
    // written.
    if (hasURL_ != 0) {
        TaggedText::PutTokenString(stream, kURLTag, url_);
        TaggedText::PutTokenLong(stream, kURLKindTag, urlKind_);
    }
}

// Passing the current master again works, because the instance leaves the list before it joins it.
// Null just detaches the node.
void TInstance::SetInstanciable(TInstanciableBase* master) {
    if (master_ != nullptr) {
        // The old master's copies would otherwise keep this instance as a user.
        GetSceneModelHooks().dropFromDeformedCopies(master_, this);
        master_->RemoveInstance(this);
    }
    // Cleared before AddInstance, which can fail: the node is then left without master rather than
    // pointing to one that does not list it.
    master_ = nullptr;
    if (master != nullptr) {
        master->AddInstance(this);
        master_ = master;
    }
    DropDeformedMaster();
    TShadingDomain* own = GetOwnShadingDomain();
    // A kind once taken stays. If the first master's mapping is box, the own one becomes box, and
    // a later cylindrical master does not change it. If the master's kind is itself unset, the own
    // one remains open for the next master.
    if (master_ == nullptr || own == nullptr ||
        own->GetMappingKind() != TShadingDomainMapping::kUnset)
        return;
    TShadingDomain* masters = master_->GetShadingDomain();
    own->GetMapping().SetMapping(
        masters != nullptr ? masters->GetMappingKind() : TShadingDomainMapping::kSpherical,
        own->GetMapping().GetFacesOrAxis());
}

// Builds at most when no copy is held. The base BuildDeformedMaster does nothing, so kinds that do
// not override it get the plain master, and each call asks again. The result is not the caller's
// to delete.
TInstanciableBase* TInstance::GetEffectiveMaster() {
    if (deformedMaster_ != nullptr) return deformedMaster_;
    // Without master there is nothing to deform (BuildDeformedMaster would fail).
    if (master_ == nullptr) return nullptr;
    BuildDeformedMaster();
    return deformedMaster_ != nullptr ? deformedMaster_ : master_;
}

// Two instances of one master copied with the same map end up sharing one clone: the first adds
// it, the second finds it. Without a map the target joins the original master. With withMaster
// false the target keeps the master it has.
void TInstance::CopyDataTo(int16_t mode, TInstance* target, CloneMap* cloneMap, bool withMaster) {
    T3DObject::CopyDataTo(mode, target);
    if (withMaster) {
        TInstanciableBase* master = master_;
        if (master != nullptr && cloneMap != nullptr) {
            master = static_cast<TInstanciableBase*>(cloneMap->Find(master_));
            if (master == nullptr) {
                master = master_->Clone(mode);
                cloneMap->Add(master_, master);
            }
        }
        target->SetInstanciable(master);
    }
    // Copied field by field because SetURL would mark the target as having a URL even when the
    // source has none.
    target->url_.Assign(url_);
    target->hasURL_ = hasURL_;
    target->urlKind_ = urlKind_;
}

const RString255& TInstance::GetPendingMasterName() const {
    // Static so that the returned reference outlives the call. Otherwise the reference points into
    // the conversion record, where SetScene changes the name on resolving it, so a caller who
    // needs it longer must copy it.
    static const RString255 none;
    const TConversionRecord* record = GetConversionRecord();
    return record != nullptr ? record->masterName : none;
}

void TInstance::GetURL(RString& url) const {
    url.Assign(url_);
}

void TInstance::SetURL(const RString& url) {
    url_.Assign(url);
    hasURL_ = 1;
}

// While this domain exists, GetShadingDomain(false) returns it even when the node is its master's
// only user.
TPrimitiveInstance::TPrimitiveInstance() {
    TShadingDomain unset;
    SetOwnShadingDomainFrom(&unset);
}

// Done here and not left to the base, which takes the node off the master's own list but not out
// of the deformed copies.
TPrimitiveInstance::~TPrimitiveInstance() {
    if (GetInstanciable() != nullptr)
        GetSceneModelHooks().dropFromDeformedCopies(GetInstanciable(), this);
}

TTreeBase* TPrimitiveInstance::Clone(int16_t mode, CloneMap* cloneMap) {
    auto* instance = new TPrimitiveInstance;
    CopyDataTo(mode, instance, cloneMap, true);
    return instance;
}

const FixedBBox3& TPrimitiveInstance::UpdateBounds(bool force) {
    // Read before the base call, which brings the bounds up to date and so would hide that they
    // had changed.
    const bool dirty = AreBoundsDirty() || force;
    const FixedBBox3& bounds = T3DObject::UpdateBounds(force);
    if (dirty)
        if (TShadingDomain* domain = GetShadingDomain(true)) {
            // SetMappingBox takes a pointer to a box it may change, and the bounds are const.
            FixedBBox3 box = bounds;
            domain->GetMapping().SetMappingBox(&box);
        }
    return bounds;
}

// Whatever the code, the copy may no longer match its master, so it is dropped before the base
// handles a move.
void TPrimitiveInstance::MasterChanged(int32_t code) {
    DropDeformedMaster();
    TInstance::MasterChanged(code);
}

void TPrimitiveInstance::ForEachFacet(KVFacetProc callback, void* data, bool rendered,
                                      FixedNumber precision) {
    // The cast gives null both without a master and for a master that is no primitive; either way
    // there are no facets and no failure.
    auto* primitive = dynamic_cast<TPrimBase*>(GetEffectiveMaster());
    if (primitive == nullptr) return;
    // The own mapping measures from the bounds.
    UpdateBounds(false);
    FacetDelivery delivery{this, callback, data};
    primitive->ForEachFacet(DeliverWithOwnUVs, &delivery, rendered, precision);
}

bool TPrimitiveInstance::GetVertexUV(FacetVertex& vertex) {
    const TShadingDomain* own = GetOwnShadingDomain();
    const int32_t kind = own != nullptr ? own->GetMappingKind() : TShadingDomainMapping::kUnset;
    if (kind != TShadingDomainMapping::kBox && kind != TShadingDomainMapping::kCylindrical &&
        kind != TShadingDomainMapping::kSpherical)
        return false;
    // Starts from the vertex's present values, as GetUVAt receives the pair to work on.
    FixedVector2 uv{vertex.u, vertex.v};
    own->GetUVAt(vertex.position, &uv, &GetShadingFlags(), 0);
    vertex.u = uv.x;
    vertex.v = uv.y;
    return true;
}

bool TPrimitiveInstance::NeedsDeformedCopy() {
    return GetInstanciable() != nullptr &&
           GetSceneModelHooks().hasDeformInterface(GetInstanciable());
}

// Returns early, leaving any held copy alone, when neither the chain nor the master calls for one.
void TPrimitiveInstance::BuildDeformedMaster() {
    PointerList* chain = GetDeformerChain();
    if (!Deforms(chain) && !NeedsDeformedCopy()) return;
    DropDeformedMaster();
    // Reached only with a deforming chain, since NeedsDeformedCopy is false without a master.
    // GetEffectiveMaster tests for the master first, so this concerns direct callers.
    if (GetInstanciable() == nullptr) RaiseFailure(kFailGeneral, 0);
    // The hook takes ownership of a chain object made for this call. For a master that deforms
    // itself, the node's chain behind it may be null or empty.
    SetDeformedMaster(GetSceneModelHooks().findDeformedCopy(
        GetInstanciable(), this, std::make_unique<TDeformerChain>(chain)));
}

TTreeBase* TSceneInstance::Clone(int16_t mode, CloneMap* cloneMap) {
    auto* instance = new TSceneInstance;
    CopyDataTo(mode, instance, cloneMap, true);
    return instance;
}

// The base goes first because it may resolve the master's name, and only then is there an inner
// scene to look at.
void TSceneInstance::SetScene(TSceneFace* scene) {
    TInstance::SetScene(scene);
    // The inner tree belongs to the inner scene, whatever scene the instance joins.
    auto* inner = dynamic_cast<TSceneFace*>(GetInstanciable());
    if (inner == nullptr || inner->GetUniverse() == nullptr) return;
    // The subtree is taken out of its former scene before it is given the inner one.
    inner->GetUniverse()->SetSceneForSubtree(nullptr);
    inner->GetUniverse()->SetSceneForSubtree(inner);
}

// The new node has no master yet; SetInstanciable gives it one.
TPrimitiveInstance* CreatePrimitiveInstance() {
    return new TPrimitiveInstance;
}
