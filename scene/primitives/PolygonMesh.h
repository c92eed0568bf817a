#pragma once
#include <cstdint>

#include "scene/primitives/GridMeshBase.h"

// A grid point of a polygon mesh: its position, then its normal (a cell's normal sits in
// the cell's first point when the normals are computed flat).
struct PolygonMeshPoint {
    FixedVector3 position;
    FixedVector3 normal;
};
static_assert(sizeof(PolygonMeshPoint) == 24);

// A grid of quadrilaterals, one point step per cell, delivered as two facets per cell,
// shaded with stored normals, or with normals computed per vertex (smooth) or per cell.
class TPolygonMesh : public TGridMeshBase {
public:
    static constexpr uint32_t kKind = FourCharCode("po  ");
    static constexpr uint32_t kSmoothTag = FourCharCode("nrsm");
    static constexpr int16_t kIconID = 5011;

    TPolygonMesh();

    uint32_t GetTag() const override { return kKind; }
    int16_t GetIconID() override { return kIconID; }
    TInstanciableBase* Clone(int32_t mode) override;

    // The point at grid corner (i, j), i <= nu, j <= nv; -8 outside, null without points.
    PolygonMeshPoint* MeshPointAt(int32_t i, int32_t j) {
        return reinterpret_cast<PolygonMeshPoint*>(PointAt(i, j, 0, 0));
    }

    bool IsSmooth() const { return smooth_ != 0; }
    // Sets the smooth and computed-normals flags. Smooth: every point's normal from the
    // neighbouring points across it in u and in v (across the seam where closed); flat:
    // each cell's normal from its first corner's two edges, into that corner.
    void ComputeNormals(bool smooth);

    // The bilinear point of the cell the (u, v) falls in by the knots; false outside the UV
    // space's box or without cells.
    bool UV2XYZ(const FixedVector2& uv, int16_t uvSpace, FixedVector3* point) override;
    // The seams closed, then for each cell (i outermost) the facets (i, j), (i + 1, j),
    // (i + 1, j + 1) and (i, j), (i + 1, j + 1), (i, j + 1), with the knots of their corners
    // as (u, v).
    void ForEachFacette(KVFacetProc callback, void* data) override;
    void ForEachFacet(KVFacetProc callback, void* data, bool rendered,
                      FixedNumber tolerance) override;
    void ForEachPatch(KVPatchProc, void*) override {}

    // 'nrsm' first, then the grid's block. A point is three values when the normals are
    // computed, else six (position, normal).
    void ReadPoint(RStream& stream, FixedVector3* point) override;
    void WritePoint(RStream& stream, const FixedVector3* point) override;
    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;

private:
    PolygonMeshPoint* Vertex(int32_t i, int32_t j) const {
        return reinterpret_cast<PolygonMeshPoint*>(Point(i, j));
    }
    // The corner's (u, v), position and either its own normal or the cell's.
    FacetVertex FacetCorner(int32_t i, int32_t j, const FixedVector3* cellNormal) const;

    uint8_t smooth_ = 1;
};

TInstanciableBase* NewPolygonMesh(uint32_t kind);
