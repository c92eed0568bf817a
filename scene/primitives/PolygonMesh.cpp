/*
 * Holds a grid of quadrilaterals whose points carry normals, and delivers it as triangles, as
 * bilinear surface points and as tagged fields. ComputeNormals fills the normals per vertex or per
 * cell; the flags it sets later decide which normal ForEachFacette hands out and how many values
 * ReadPoint and WritePoint use for a point. After positions change, computed normals have to be
 * made again through ComputeNormals. Rendered facets are left to the primitive renderer.
 */
#include "scene/primitives/PolygonMesh.h"

#include <memory>

#include "foundation/geometry/FixedStreams.h"
#include "foundation/text/TaggedText.h"
#include "platform/icons/IconEntry.h"
#include "platform/icons/IconHooks.h"
#include "scene/mesh/MeshVectors.h"
#include "scene/primitives/UVSpaceRecord.h"

namespace {

// unit(du x dv), both edges scaled into the unit range first so that the cross product
// neither overflows nor vanishes.
FixedVector3 UnitCross(FixedVector3 du, FixedVector3 dv) {
    // Scaling changes the length of the cross product but not its direction, and normalizing drops
    // the length anyway.
    ScaleIntoUnitRange(&du);
    ScaleIntoUnitRange(&dv);
    FixedVector3 normal;
    FixedVector3Cross(&normal, &du, &dv);
    NormalizeVector(&normal);
    return normal;
}

FixedVector3 Difference(const FixedVector3& to, const FixedVector3& from) {
    FixedVector3 d;
    return *FixedVector3Subtract(&d, &to, &from);
}

// The neighbours of grid index k of 0..n: across the seam when closed, else k itself.
int32_t Before(int32_t k, int32_t n, bool closed) {
    // On a closed grid, indices 0 and n are the same place, so stepping back from 0 passes over n
    // and lands on n - 1. With n = 4, Before(0) is 3 and After(4) is 1. On an open grid the edge
    // index comes back unchanged, which makes the caller's difference one-sided.
    if (k > 0) return k - 1;
    return closed && n > 0 ? n - 1 : k;
}

int32_t After(int32_t k, int32_t n, bool closed) {
    if (k < n) return k + 1;
    return closed && n > 0 ? 1 : k;
}

// The cell of 0..n - 1 whose knots enclose the value, by bisection; n > 0.
int32_t CellOf(FixedNumber value, int32_t n, const FixedNumber* knots) {
    int32_t lo = 0;
    int32_t hi = n;
    // The cell stays within lo..hi until the two are adjacent. With knots 0, 0.25, 0.5, 0.75, 1
    // and value 0.6, mid 2 raises lo to 2, mid 3 lowers hi to 3, and the answer is cell 2. A value
    // on an inner knot goes to the cell above it. The two end knots are never compared, so values
    // beyond them fall into the first or last cell.
    while (lo < hi - 1) {
        const int32_t mid = (lo + hi) / 2;
        if (value >= knots[mid])
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

// Where the value lies between the two knots, 0 when they are equal.
FixedNumber Fraction(FixedNumber value, FixedNumber low, FixedNumber high) {
    // Equal knots would otherwise divide by zero. Value 0.5 between knots 0.25 and 0.75 gives 0.25
    // / 0.5 = 0.5.
    const int32_t span = WrapSubtract(high, low);
    return span == 0 ? kFixedZero : FixedQuotient(WrapSubtract(value, low), span);
}

}  // namespace

TPolygonMesh::TPolygonMesh() : TGridMeshBase(1, sizeof(PolygonMeshPoint)) {
    AddIconToSharedCache(kIconID, kIconPlain | kIconDarkened);
}

TInstanciableBase* NewPolygonMesh(uint32_t) {
    return new TPolygonMesh;
}

TInstanciableBase* TPolygonMesh::Clone(int32_t mode) {
    // The unique_ptr frees the unfinished copy if CopyGridTo throws.
    auto copy = std::make_unique<TPolygonMesh>();
    CopyGridTo(mode, copy.get());
    copy->smooth_ = smooth_;
    return copy.release();
}

void TPolygonMesh::ComputeNormals(bool smooth) {
    // Both flags are set before the test for points, so a mesh without points still remembers the
    // choice.
    smooth_ = smooth ? 1 : 0;
    SetComputedNormals(true);
    if (!HasPoints()) return;
    const int32_t nu = GetCellsU();
    const int32_t nv = GetCellsV();
    if (smooth) {
        for (int32_t j = 0; j <= nv; ++j) {
            for (int32_t i = 0; i <= nu; ++i) {
                // Only positions are read and only normals are written, so the points can be
                // updated in place in any order.
                const FixedVector3 du = Difference(Vertex(After(i, nu, IsClosedU()), j)->position,
                                                   Vertex(Before(i, nu, IsClosedU()), j)->position);
                const FixedVector3 dv = Difference(Vertex(i, After(j, nv, IsClosedV()))->position,
                                                   Vertex(i, Before(j, nv, IsClosedV()))->position);
                Vertex(i, j)->normal = UnitCross(du, dv);
            }
        }
        return;
    }
    // The last row and column start no cell, so their normals keep their old values; flat facets
    // never use them.
    for (int32_t i = 0; i < nu; ++i) {
        for (int32_t j = 0; j < nv; ++j) {
            const FixedVector3& corner = Vertex(i, j)->position;
            Vertex(i, j)->normal = UnitCross(Difference(Vertex(i + 1, j)->position, corner),
                                             Difference(Vertex(i, j + 1)->position, corner));
        }
    }
}

bool TPolygonMesh::UV2XYZ(const FixedVector2& uv, int16_t uvSpace, FixedVector3* point) {
    if (!HasPoints() || GetCellsU() == 0 || GetCellsV() == 0) return false;
    ShadingUVInfo shading{};
    GetUVSpace(uvSpace, &shading);
    const UVSpaceInfo space = ToUVSpaceInfo(shading);
    // Both ends of the box count as inside. A u equal to the last knot falls into the last cell
    // with fraction 1, so corner i + 1 still exists. A false return leaves the caller's point
    // untouched.
    if (uv.x < space.min.x || uv.x > space.max.x || uv.y < space.min.y || uv.y > space.max.y)
        return false;
    const FixedNumber* uKnots = UKnots();
    const FixedNumber* vKnots = VKnots();
    const int32_t i = CellOf(uv.x, GetCellsU(), uKnots);
    const int32_t j = CellOf(uv.y, GetCellsV(), vKnots);
    const FixedNumber fu = Fraction(uv.x, uKnots[i], uKnots[i + 1]);
    const FixedNumber fv = Fraction(uv.y, vKnots[j], vKnots[j + 1]);
    const FixedNumber notU = WrapSubtract(kFixedOne, fu);
    const FixedNumber notV = WrapSubtract(kFixedOne, fv);
    // Each corner is weighted by its nearness in u times its nearness in v. With fu = 0.25 and fv
    // = 0.5 the weights are 0.375, 0.125, 0.375 and 0.125, which add up to 1.
    const struct {
        int32_t i, j;
        FixedNumber weight;
    } corners[4] = {{i, j, FixedProductUnchecked(notU, notV)},
                    {i + 1, j, FixedProductUnchecked(fu, notV)},
                    {i, j + 1, FixedProductUnchecked(notU, fv)},
                    {i + 1, j + 1, FixedProductUnchecked(fu, fv)}};
    FixedVector3 sum{};
    for (const auto& corner : corners) {
        FixedVector3 term;
        Vertex(corner.i, corner.j)->position.Scaled(&term, &corner.weight);
        sum.AddInPlace(&term);
    }
    *point = sum;
    return true;
}

FacetVertex TPolygonMesh::FacetCorner(int32_t i, int32_t j, const FixedVector3* cellNormal) const {
    const PolygonMeshPoint* corner = Vertex(i, j);
    FacetVertex vertex;
    vertex.position = corner->position;
    vertex.normal = cellNormal != nullptr ? *cellNormal : corner->normal;
    vertex.u = UKnots()[i];
    vertex.v = VKnots()[j];
    return vertex;
}

void TPolygonMesh::ForEachFacette(KVFacetProc callback, void* data) {
    if (!HasPoints()) return;
    // Comes before any corner is copied, so the facets take their positions and normals from the
    // closed grid.
    CloseSeams();
    // Stored and smooth normals belong to the points; only flat computed ones belong to a cell. A
    // null cell pointer makes FacetCorner take each corner's own normal.
    const bool perVertex = !HasComputedNormals() || smooth_ != 0;
    for (int32_t i = 0; i < GetCellsU(); ++i) {
        for (int32_t j = 0; j < GetCellsV(); ++j) {
            const FixedVector3* cell = perVertex ? nullptr : &Vertex(i, j)->normal;
            FacetRecord facet;
            facet.vertices[0] = FacetCorner(i, j, cell);
            facet.vertices[1] = FacetCorner(i + 1, j, cell);
            facet.vertices[2] = FacetCorner(i + 1, j + 1, cell);
            callback(&facet, data);
            // Vertex 0 stays and the far end of the diagonal moves to slot 1, so both facets of
            // the cell turn the same way round.
            facet.vertices[1] = facet.vertices[2];
            facet.vertices[2] = FacetCorner(i, j + 1, cell);
            callback(&facet, data);
        }
    }
}

void TPolygonMesh::ForEachFacet(KVFacetProc callback, void* data, bool rendered,
                                FixedNumber tolerance) {
    if (rendered) return TPrimBase::ForEachFacet(callback, data, rendered, tolerance);
    ForEachFacette(callback, data);
}

void TPolygonMesh::ReadPoint(RStream& stream, FixedVector3* point) {
    // The cast relies on the position being the first member and on the constructor having given
    // the grid elements of sizeof(PolygonMeshPoint).
    auto* meshPoint = reinterpret_cast<PolygonMeshPoint*>(point);
    FixedVector3& p = meshPoint->position;
    // The flag must be settled before the first point is read, because it fixes the number of
    // values; the grid's WriteFields puts it ahead of the mesh.
    if (HasComputedNormals()) return ReadFixedTriple(stream, &p.x, &p.y, &p.z);
    FixedNumber values[6];
    ReadFixedArray(stream, 6, values);
    p.Set(values[0], values[1], values[2]);
    meshPoint->normal.Set(values[3], values[4], values[5]);
}

void TPolygonMesh::WritePoint(RStream& stream, const FixedVector3* point) {
    const auto* meshPoint = reinterpret_cast<const PolygonMeshPoint*>(point);
    const FixedVector3& p = meshPoint->position;
    if (HasComputedNormals()) return WriteTaggedFixedTriple(stream, kPointTag, p.x, p.y, p.z);
    const FixedVector3& n = meshPoint->normal;
    const FixedNumber values[6] = {p.x, p.y, p.z, n.x, n.y, n.z};
    WriteTaggedFixedArray(stream, kPointTag, 6, values);
}

void TPolygonMesh::ReadTag(uint32_t tag, RStream& stream) {
    if (tag == kSmoothTag) {
        smooth_ = TaggedText::GetBoolean(stream) ? 1 : 0;
        return;
    }
    TGridMeshBase::ReadTag(tag, stream);
    // Computed normals are not in the block, so they are rebuilt once all positions are in.
    if (tag == kMeshTag && HasComputedNormals()) ComputeNormals(smooth_ != 0);
}

void TPolygonMesh::WriteFields(RStream& stream) {
    // Goes ahead of the grid so that smooth_ is already known when reading the mesh triggers
    // ComputeNormals.
    TaggedText::PutTokenBoolean(stream, kSmoothTag, smooth_ != 0);
    TGridMeshBase::WriteFields(stream);
}
