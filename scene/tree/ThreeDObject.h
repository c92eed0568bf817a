#pragma once
#include <cstdint>

#include "foundation/geometry/FixedBBox.h"
#include "foundation/geometry/FixedVector.h"
#include "hostapi/ShadingRecords.h"
#include "scene/tree/TreeNode.h"

class TRayService;
class TShadingDomain;
class TTransform;

// A place on a node's surface named in its shading mapping's (u, v) space, which picks the
// face itself, with the renderer that casts rays into the scene (none: nothing can be hit).
struct SurfacePosition {
    FixedVector2 uv{};
    TRayService* rayService = nullptr;
    // For instances: whether the master's shading domain is asked for, and the master's
    // face or UV space of the position.
    uint8_t masters = 0;
    int16_t uvSpace = 0;
};

// A node with a bounding box and a surface: groups and instances. It caches its bounds
// (in its own coordinates) and its shading flags, and may have a shading domain of its
// own, the mapping and shading shapes of its surface, which it owns.
class T3DObject : public TTree {
public:
    ~T3DObject() override;

    void Invalidate() override;
    // The own domain; a 3D object never makes one here.
    TShadingDomain* GetShadingDomain(bool create) override;
    // The own domain's shapes add their needs.
    void ComputeShadingFlags(ShadingFlags* flags) override;
    // The surface point at the position, through the own mapping: in world coordinates
    // and in the node's.
    virtual bool RayHit(const SurfacePosition& position, FixedVector3* worldOut,
                        FixedVector3* localOut);
    // The own domain's UV space; nothing without a domain.
    virtual void GetUVSpace(int16_t index, ShadingUVInfo* out, int16_t flag);
    // The bounds from GetBBox when they went dirty (or when forced), handed to the
    // shading domain as its mapping box.
    virtual const FixedBBox3& UpdateBounds(bool force);

    TShadingDomain* GetOwnShadingDomain();
    // Computed from the defaults on first use, then kept until InvalidateShadingCache.
    const ShadingFlags& GetShadingFlags();
    void InvalidateShadingCache();
    // Makes the own domain when there is none, then gives it the domain's settings.
    void SetOwnShadingDomainFrom(TShadingDomain* domain);
    // Casts the ray of the domain's mapping at the position through this node alone:
    // only this node is admitted while the renderer looks, and cooperative threads do not
    // switch meanwhile. The point counts when the mapping finds the face it cast at.
    bool RayHitOwnMapping(TShadingDomain* domain, const SurfacePosition& position,
                          FixedVector3* worldOut, FixedVector3* localOut);
    // The node's data, then a copy of the own domain (or none) and dirty bounds.
    void CopyDataTo(int16_t mode, T3DObject* target);

    void DescribeParams() override;
    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;

    bool AreBoundsDirty() const { return boundsDirty_ != 0; }

protected:
    T3DObject() = default;

    // The box that a domain needing an oriented box maps by: the bounds themselves here
    // (instances of primitives measure their master's facets instead).
    virtual void GetOrientedDomainBox(TShadingDomain* domain, const FixedBBox3& bounds,
                                      FixedBBox3* out);

private:
    // Keeps the given domain (or none) in place of the one held, which it deletes.
    void ReplaceOwnDomain(TShadingDomain* domain);

    uint8_t boundsDirty_ = 1;
    FixedBBox3 bounds_ = EmptyBounds();
    ShadingFlags shadingFlags_ = DefaultShadingFlags();
    uint8_t shadingFlagsValid_ = 0;
    TShadingDomain* ownDomain_ = nullptr;

    static FixedBBox3 EmptyBounds();
    static ShadingFlags DefaultShadingFlags();
};

// The node's shading domain (GetShadingDomain), for the host's callbacks.
TShadingDomain* GetNodeShadingDomain(TTree* node, bool create);
