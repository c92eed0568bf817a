#pragma once
#include <cstdint>

#include "foundation/containers/PointerList.h"
#include "scene/primitives/PrimBase.h"

class TPatchMesh;

// One part of a free-form object: the surface one outline of the cross sections sweeps
// along the whole path, one patch mesh per section interval, in path order. The part is
// keyed by its shape number within the sections' drawings and its path index within that
// shape; it never stands in a file of its own. Its geometry is its meshes', in order; its
// one UV space is the box of the meshes' knot ranges, made by RefreshUVBox.
class TCompoundPrim final : public TPrimBase {
public:
    TCompoundPrim(int32_t shapeNumber, int32_t pathIndex);
    ~TCompoundPrim() override;

    int16_t GetIconID() override { return 0; }
    TInstanciableBase* Clone(int32_t mode) override;
    // The primitive master's copy, the closed flags, and a clone of every part.
    void CopyTo(int32_t mode, TCompoundPrim* target);

    // Any index: the UV box and its wraps, flat clear; the other fields are left alone.
    void GetUVSpace(int32_t index, ShadingUVInfo* out) override;
    // Both corners of every part's box; axes it does not reach are 0..0.
    void GetBB(FixedBBox3* box) override;
    bool IsPatchBased() override { return true; }
    void ForEachFacette(KVFacetProc callback, void* data) override;
    // Without the rendered flag, the parts' facettes.
    void ForEachFacet(KVFacetProc callback, void* data, bool rendered,
                      FixedNumber tolerance) override;
    void ForEachPatch(KVPatchProc callback, void* data) override;

    // A new mesh of rows x columns cells (SetGrid), closed in v or not, appended; nothing is
    // appended when it fails.
    TPatchMesh* AddPart(int32_t rows, int32_t columns, bool closedInV);
    // One open interval keeps the outlines open for good.
    void SetClosedFlags(bool pathClosed, bool outlinesClosed);
    // The box of every part's UV space 0 (all zero without parts), wrapping in u where the
    // path is closed and in v where the outlines are.
    void RefreshUVBox();

    int32_t GetShapeNumber() const { return shapeNumber_; }
    int32_t GetPathIndex() const { return pathIndex_; }
    int32_t GetNbParts() const { return parts_.Count(); }
    // 1-based.
    TPatchMesh* GetPart(int32_t index) const { return static_cast<TPatchMesh*>(parts_.At(index)); }
    bool IsPathClosed() const { return pathClosed_ != 0; }
    bool AreOutlinesClosed() const { return outlinesClosed_ != 0; }

private:
    void Append(TPatchMesh* part);

    int32_t shapeNumber_;
    int32_t pathIndex_;
    PointerList parts_;
    uint8_t pathClosed_ = 0;
    uint8_t outlinesClosed_ = 1;
    FixedVector2 uvMin_{};
    FixedVector2 uvMax_{};
    uint8_t wrapU_ = 0;
    uint8_t wrapV_ = 0;
};
