/*
 * Gives a tree node cached bounds and shading flags and a shading domain that it owns. Invalidate
 * marks the bounds dirty; UpdateBounds recomputes them and passes them to the domain's mapping,
 * which RayHitOwnMapping uses to turn a (u, v) position into a ray. The owned pointer changes only
 * through ReplaceOwnDomain, which keeps the animation data in step, so cloning, reading and
 * destruction go through it.
 */
#include "scene/tree/ThreeDObject.h"

#include <memory>

#include "components/AnimationModule.h"
#include "foundation/failure/Failure.h"
#include "foundation/text/TaggedText.h"
#include "foundation/threads/CoThreads.h"
#include "scene/RayService.h"
#include "scene/SceneModelContext.h"
#include "scene/shading/ShadingDomain.h"
#include "scene/transform/Transform.h"

namespace {

constexpr uint32_t kDomainTag = FourCharCode("sh  ");
constexpr uint32_t kDomainGroupID = FourCharCode("ISDE");
constexpr int16_t kDomainGroupName = 12;

}  // namespace

FixedBBox3 T3DObject::EmptyBounds() {
    FixedBBox3 box;
    box.SetEmpty();
    return box;
}

ShadingFlags T3DObject::DefaultShadingFlags() {
    ShadingFlags flags{};
    flags.constant = 1;
    return flags;
}

T3DObject::~T3DObject() {
    ReplaceOwnDomain(nullptr);
}

void T3DObject::Invalidate() {
    TTree::Invalidate();
    boundsDirty_ = 1;
}

TShadingDomain* T3DObject::GetShadingDomain(bool) {
    return ownDomain_;
}

void T3DObject::ComputeShadingFlags(ShadingFlags* flags) {
    if (ownDomain_ != nullptr) ownDomain_->GetShadingFlags(flags);
}

TShadingDomain* T3DObject::GetOwnShadingDomain() {
    // A true answer drops the cached flags, so the next GetShadingFlags computes them afresh.
    if (GetTimeBased().CheckParamForRead(GetSceneModelContext().nodeParams.shadingDomain))
        InvalidateShadingCache();
    return ownDomain_;
}

const ShadingFlags& T3DObject::GetShadingFlags() {
    if (shadingFlagsValid_ == 0) {
        // Starting from the defaults keeps the needs of an earlier computation from surviving in
        // the new flags.
        shadingFlags_ = DefaultShadingFlags();
        ComputeShadingFlags(&shadingFlags_);
        shadingFlagsValid_ = 1;
    }
    return shadingFlags_;
}

void T3DObject::InvalidateShadingCache() {
    shadingFlagsValid_ = 0;
}

// Takes ownership of the domain, which must not be the one already held, since that one is deleted
// at the end.
void T3DObject::ReplaceOwnDomain(TShadingDomain* domain) {
    // The animation data let go of the old domain before it goes.
    TShadingDomain* old = ownDomain_;
    ownDomain_ = domain;
    GetTimeBased().ChangeParamGroup(domain, GetSceneModelContext().nodeParams.shadingDomain);
    delete old;
}

void T3DObject::SetOwnShadingDomainFrom(TShadingDomain* domain) {
    if (ownDomain_ == nullptr) ReplaceOwnDomain(new TShadingDomain);
    ownDomain_->TakeSettingsFrom(domain);
}

void T3DObject::GetUVSpace(int16_t, ShadingUVInfo* out, int16_t) {
    if (ownDomain_ != nullptr) ownDomain_->GetMapping().GetUVSpace(out);
}

void T3DObject::GetOrientedDomainBox(TShadingDomain*, const FixedBBox3& bounds, FixedBBox3* out) {
    *out = bounds;
}

const FixedBBox3& T3DObject::UpdateBounds(bool force) {
    if (boundsDirty_ == 0 && !force) return bounds_;
    GetBBox(bounds_, 0);
    if (TShadingDomain* domain = GetShadingDomain(false)) {
        // The mapping gets a copy, so nothing done to box reaches the cached bounds.
        FixedBBox3 box = bounds_;
        if (domain->GetMapping().IsOrientedOrUnfolded())
            GetOrientedDomainBox(domain, bounds_, &box);
        domain->GetMapping().SetMappingBox(&box);
    }
    boundsDirty_ = 0;
    return bounds_;
}

bool T3DObject::RayHit(const SurfacePosition& position, FixedVector3* worldOut,
                       FixedVector3* localOut) {
    return RayHitOwnMapping(GetShadingDomain(false), position, worldOut, localOut);
}

bool T3DObject::RayHitOwnMapping(TShadingDomain* domain, const SurfacePosition& position,
                                 FixedVector3* worldOut, FixedVector3* localOut) {
    if (domain == nullptr || position.rayService == nullptr) return false;
    // The mapping works from the box set by UpdateBounds, so dirty bounds must be renewed before
    // MapUVToRay.
    UpdateBounds(false);
    const TShadingDomainMapping& mapping = domain->GetMapping();
    // Only the mappings of a box, a cylinder or a sphere turn (u, v) into a line.
    const int32_t kind = mapping.GetMappingKind();
    if (kind != TShadingDomainMapping::kBox && kind != TShadingDomainMapping::kCylindrical &&
        kind != TShadingDomainMapping::kSpherical)
        return false;
    FixedVector3 origin{};
    FixedVector3 inner{};
    const int16_t face = mapping.MapUVToRay(position.uv.x, position.uv.y, &origin, &inner);
    TTransform global;
    global.Assign(GetGlobalTransform());
    const FixedVector3 start = global.MapPoint(origin);
    FixedVector3 direction;
    // The ray runs from origin towards inner: (0, 0, 5) and (0, 0, 0) give the direction (0, 0,
    // -5), which is then mapped as a direction, not as a point.
    FixedVector3Subtract(&direction, &inner, &origin);
    direction = global.MapDirection(direction);

    SceneModelContext& context = GetSceneModelContext();
    FixedVector3 world{};
    bool hit = false;
    BeginNoSwitch();
    // The filter sits in the shared context, so no other cooperative thread may run while it is
    // set. It is cleared before switching is allowed again, also when the cast throws.
    context.rayNodeFilter = this;
    try {
        hit = position.rayService->RayHit(start, direction, &world);
    } catch (...) {
        context.rayNodeFilter = nullptr;
        EndNoSwitch();
        throw;
    }
    context.rayNodeFilter = nullptr;
    EndNoSwitch();
    if (!hit) return false;
    const FixedVector3 local = global.InverseMapPoint(world);
    // A point on another face belongs to a different position: cast for face 2 but found on face
    // 4, it is refused and the outputs stay untouched.
    if (mapping.SelectBoxFace(&local) != face) return false;
    *worldOut = world;
    *localOut = local;
    return true;
}

void T3DObject::CopyDataTo(int16_t mode, T3DObject* target) {
    TTree::CopyDataTo(mode, target);
    // The target needs its own clone because each node deletes the domain it holds.
    target->ReplaceOwnDomain(ownDomain_ != nullptr ? ownDomain_->Clone(mode) : nullptr);
    target->boundsDirty_ = 1;
}

void T3DObject::DescribeParams() {
    TTree::DescribeParams();
    // The module numbers the parameters in their order of declaration.
    NodeParamIndexes& indexes = GetSceneModelContext().nodeParams;
    GetTimeBased().SetParamGroup(ownDomain_, GetParamName(kDomainGroupName).GetBuffer(),
                                 kDomainGroupID);
    // The group declared here comes right after the behaviours parameter: with that at 6, the
    // domain gets 7. A parameter declared in between would break the sum.
    indexes.shadingDomain = static_cast<int16_t>(indexes.behaviours + 1);
}

void T3DObject::ReadTag(uint32_t tag, RStream& stream) {
    if (tag != kDomainTag) {
        TTree::ReadTag(tag, stream);
        return;
    }
    // If ReadFrom throws, the unique_ptr frees the new domain and the node still has its old one.
    auto domain = std::make_unique<TShadingDomain>();
    domain->ReadFrom(stream);
    ReplaceOwnDomain(domain.release());
}

void T3DObject::WriteFields(RStream& stream) {
    TTree::WriteFields(stream);
    // Up to text version 3 a domain is written only when it has a shape or a primer; above that
    // even an empty one is.
    if (ownDomain_ != nullptr && (gTaggedTextVersion > 3 || ownDomain_->GetShapeCount() > 0 ||
                                  ownDomain_->GetPrimer() != nullptr))
        ownDomain_->WriteTagged(stream, kDomainTag);
}

TShadingDomain* GetNodeShadingDomain(TTree* node, bool create) {
    return node->GetShadingDomain(create);
}
