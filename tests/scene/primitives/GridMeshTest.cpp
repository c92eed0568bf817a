#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "foundation/failure/FailureCodes.h"
#include "scene/primitives/UVSpaceRecord.h"
#include "tests/scene/primitives/GridMeshTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace {

using namespace grid_test;

bool Near(const FixedVector3& a, const FixedVector3& b, int32_t tolerance = 4) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance &&
           std::abs(a.z - b.z) <= tolerance;
}

std::string Text(const FixedVector3& v) {
    return std::to_string(v.x / 65536.0) + "," + std::to_string(v.y / 65536.0) + "," +
           std::to_string(v.z / 65536.0);
}

// The point of element number n (from 1) of the block's 'mesh' lists the number as its x:
// the accessors' numbering is the storage order.
TEST_F(GridMeshTest, PointsAreNumberedUFastestThroughCellsAndSubIndexes) {
    TPatchMesh mesh;
    ASSERT_TRUE(mesh.SetGrid(2, 1));
    EXPECT_EQ(mesh.CountPoints(), 7 * 4);
    for (int32_t j = 0; j <= 1; ++j)
        for (int32_t i = 0; i <= 2; ++i)
            for (int32_t b = 0; b < (j < 1 ? 3 : 1); ++b)
                for (int32_t a = 0; a < (i < 2 ? 3 : 1); ++a)
                    mesh.PointAt(i, j, a, b)->x = Fixed((b + j * 3) * (3 * 2 + 1) + i * 3 + a + 1);
    const std::string block = master_test::Written(mesh);
    size_t at = block.find("mesh");
    for (int32_t n = 1; n <= 28; ++n) {
        at = block.find("mv ", at);
        ASSERT_NE(at, std::string::npos) << n;
        at = block.find_first_not_of(' ', at + 3);
        EXPECT_EQ(std::atoi(block.c_str() + at), n) << block.substr(at, 20);
    }
}

// Indexes outside the grid or the step are refused; the grid is left as it was.
TEST_F(GridMeshTest, AccessorsRefuseIndexesOutsideTheGrid) {
    TPatchMesh mesh;
    ASSERT_TRUE(mesh.SetGrid(2, 1));
    const struct {
        int32_t i, j, a, b;
    } outside[] = {{-1, 0, 0, 0}, {3, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 3, 0},
                   {0, 0, 0, -1}, {2, 0, 1, 0}, {0, 1, 0, 1}};
    for (const auto& p : outside) {
        SCOPED_TRACE(std::to_string(p.i) + " " + std::to_string(p.j) + " " + std::to_string(p.a) +
                     " " + std::to_string(p.b));
        EXPECT_EQ(RaisedCode([&] { mesh.PointAt(p.i, p.j, p.a, p.b); }), kFailBadIndex);
    }
    EXPECT_EQ(RaisedCode([&] { mesh.PointAt(2, 1, 0, 0); }), 0);
    for (int32_t index : {-1, 3})
        EXPECT_EQ(RaisedCode([&] { mesh.SetUKnot(index, 1); }), kFailBadIndex);
    EXPECT_EQ(RaisedCode([&] { mesh.GetVKnot(2); }), kFailBadIndex);
    EXPECT_EQ(RaisedCode([&] { mesh.GetPatch(2, 0); }), kFailBadIndex);
    EXPECT_EQ(RaisedCode([&] { mesh.GetPatch(0, 1); }), kFailBadIndex);
    mesh.SetVKnot(1, Fixed(2));
    EXPECT_EQ(mesh.GetVKnot(1), Fixed(2));
}

TEST_F(GridMeshTest, GridSizesOutsideTheLimitsAreRefusedAndKeepTheGrid) {
    TPolygonMesh mesh;
    ASSERT_TRUE(mesh.SetGrid(1, 1));
    mesh.MeshPointAt(1, 1)->position = Vector(1, 2, 3);
    const struct {
        int32_t nu, nv;
    } refused[] = {{-1, 1}, {1, -1}, {4000, 3999}, {15'999'999, 1}, {0x7FFFFFFF, 0x7FFFFFFF}};
    for (const auto& size : refused)
        EXPECT_EQ(RaisedCode([&] { mesh.SetGrid(size.nu, size.nv); }), kFailIO)
            << size.nu << " x " << size.nv;
    EXPECT_EQ(mesh.GetCellsU(), 1);
    EXPECT_TRUE(Near(mesh.MeshPointAt(1, 1)->position, Vector(1, 2, 3), 0));
    ASSERT_TRUE(mesh.SetGrid(0, 0));
    EXPECT_EQ(mesh.CountPoints(), 1);
}

// A 1 x 1 mesh: two facets sharing the diagonal from corner (0, 0) to (1, 1), each corner
// with its position, its stored normal and the knots of its column and row.
TEST_F(GridMeshTest, OneCellGivesTwoFacetsOnTheDiagonal) {
    TPolygonMesh mesh;
    ASSERT_TRUE(mesh.SetGrid(1, 1));
    for (int32_t j = 0; j <= 1; ++j) {
        for (int32_t i = 0; i <= 1; ++i) {
            mesh.MeshPointAt(i, j)->position = Vector(i, j, i * j);
            mesh.MeshPointAt(i, j)->normal = Vector(0, 0, 1 + i + 2 * j);
        }
    }
    mesh.SetUKnot(1, Fixed(4));
    mesh.SetVKnot(0, Fixed(1));
    mesh.SetVKnot(1, Fixed(2));
    const std::vector<FacetRecord> facets = FacetsOf(mesh);
    ASSERT_EQ(facets.size(), 2u);
    const int32_t corners[2][3][2] = {{{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 1}, {0, 1}}};
    for (int32_t f = 0; f < 2; ++f) {
        EXPECT_EQ(facets[f].uvSpace, 0);
        EXPECT_EQ(facets[f].state, 0);
        for (int32_t k = 0; k < 3; ++k) {
            SCOPED_TRACE(std::to_string(f) + " " + std::to_string(k));
            const int32_t i = corners[f][k][0];
            const int32_t j = corners[f][k][1];
            const FacetVertex& vertex = facets[f].vertices[k];
            EXPECT_TRUE(Near(vertex.position, Vector(i, j, i * j), 0));
            EXPECT_TRUE(Near(vertex.normal, Vector(0, 0, 1 + i + 2 * j), 0));
            EXPECT_EQ(vertex.u, Fixed(4 * i));
            EXPECT_EQ(vertex.v, Fixed(1 + j));
        }
    }
}

// Closed in u, the last column takes the first column's positions whatever it held, for the
// facets and for the box; closed in v the same for the last row.
TEST_F(GridMeshTest, ClosedSeamsRepeatTheFirstColumnOrRow) {
    for (bool inU : {true, false}) {
        SCOPED_TRACE(inU ? "u" : "v");
        TPolygonMesh mesh;
        ASSERT_TRUE(mesh.SetGrid(2, 2));
        FillGrid(mesh, [](int32_t c, int32_t r) { return Vector(c, r, 0); });
        mesh.MeshPointAt(inU ? 2 : 1, inU ? 1 : 2)->position = Vector(50, 50, 50);
        mesh.SetClosed(inU, !inU);
        FixedBBox3 box;
        mesh.GetBB(&box);
        EXPECT_EQ(box.max.z, 0) << "the stray point was replaced";
        for (int32_t k = 0; k <= 2; ++k) {
            const FixedVector3& last =
                inU ? mesh.MeshPointAt(2, k)->position : mesh.MeshPointAt(k, 2)->position;
            const FixedVector3& first =
                inU ? mesh.MeshPointAt(0, k)->position : mesh.MeshPointAt(k, 0)->position;
            EXPECT_TRUE(Near(last, first, 0)) << k << ": " << Text(last);
        }
        mesh.MeshPointAt(inU ? 2 : 0, inU ? 0 : 2)->position = Vector(9, 9, 9);
        const std::vector<FacetRecord> facets = FacetsOf(mesh);
        ASSERT_EQ(facets.size(), 8u);
        for (const FacetRecord& facet : facets)
            for (const FacetVertex& vertex : facet.vertices)
                EXPECT_EQ(vertex.position.z, 0) << Text(vertex.position);
    }
}

// A roof: two cells rising to a ridge along the middle column.
void BuildRoof(TPolygonMesh& mesh) {
    ASSERT_TRUE(mesh.SetGrid(2, 1));
    FillGrid(mesh, [](int32_t c, int32_t r) { return Vector(c, r, c == 1 ? 1 : 0); });
}

// The computed forms: smooth gives each corner its own normal (straight up on the ridge);
// flat gives all corners of a cell's facets the cell's normal, stored in its first point.
TEST_F(GridMeshTest, ComputedNormalsPerVertexOrPerCell) {
    const double s = 0.70710678;
    const FixedVector3 left = Vector(-s, 0, s);
    const FixedVector3 right = Vector(s, 0, s);
    const FixedVector3 up = Vector(0, 0, 1);
    for (bool smooth : {true, false}) {
        SCOPED_TRACE(smooth ? "smooth" : "flat");
        TPolygonMesh mesh;
        BuildRoof(mesh);
        mesh.ComputeNormals(smooth);
        EXPECT_TRUE(mesh.HasComputedNormals());
        EXPECT_EQ(mesh.IsSmooth(), smooth);
        const std::vector<FacetRecord> facets = FacetsOf(mesh);
        ASSERT_EQ(facets.size(), 4u);
        for (int32_t f = 0; f < 4; ++f) {
            const FixedVector3& cell = f < 2 ? left : right;
            for (const FacetVertex& vertex : facets[f].vertices) {
                const bool ridge = vertex.position.x == Fixed(1);
                const FixedVector3& expected = !smooth ? cell : ridge ? up : cell;
                EXPECT_TRUE(Near(vertex.normal, expected, 8))
                    << f << " at " << Text(vertex.position) << ": " << Text(vertex.normal);
            }
        }
    }
}

// Smooth normals across a closed seam take the neighbour on the other side: a closed ring
// of four points around the z axis has outward (or inward) normals at the seam as well.
TEST_F(GridMeshTest, SmoothNormalsReachAcrossAClosedSeam) {
    TPolygonMesh mesh;
    ASSERT_TRUE(mesh.SetGrid(4, 1));
    const double ring[5][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    FillGrid(mesh, [&](int32_t c, int32_t r) { return Vector(ring[c][0], ring[c][1], r); });
    mesh.SetClosed(true, false);
    mesh.ComputeNormals(true);
    for (int32_t i : {0, 4}) {
        const FixedVector3& normal = mesh.MeshPointAt(i, 0)->normal;
        EXPECT_TRUE(Near(normal, Vector(1, 0, 0), 8)) << i << ": " << Text(normal);
    }
}

// Chord-length knots: the straight line of points 1.0 apart gives 0, 3, 6, 9; the longest
// line decides (a zigzag second row, a column bent by it), walked from its first point.
TEST_F(GridMeshTest, NaturalKnotsFollowTheLongestGridLine) {
    TPatchMesh straight;
    ASSERT_TRUE(straight.SetGrid(3, 1));
    FillGrid(straight, [](int32_t c, int32_t) { return Vector(c, 0, 0); });
    straight.ComputeNaturalKnots();
    EXPECT_TRUE(straight.HasNaturalKnots());
    for (int32_t i = 0; i <= 3; ++i) EXPECT_EQ(straight.GetUKnot(i), Fixed(3 * i)) << i;

    TPatchMesh zigzag;
    ASSERT_TRUE(zigzag.SetGrid(3, 1));
    FillGrid(zigzag, [](int32_t c, int32_t r) { return Vector(c, r, r == 1 && c % 2 == 1); });
    zigzag.ComputeNaturalKnots();
    const int32_t diagonal = 92681;  // the length of (1, 0, 1) in raw units, truncated
    for (int32_t i = 0; i <= 3; ++i) EXPECT_EQ(zigzag.GetUKnot(i), 3 * i * diagonal) << i;
    EXPECT_EQ(zigzag.GetVKnot(0), 0);
    EXPECT_EQ(zigzag.GetVKnot(1), 2 * diagonal + Fixed(1)) << "the first bent column";
}

// A 2 x 2 mesh with uneven knots: at the knots the grid points (the last knot gives the
// last column), inside a cell the bilinear blend, outside the UV box nothing.
TEST_F(GridMeshTest, UV2XYZBlendsTheCellOfTheKnots) {
    TPolygonMesh mesh;
    ASSERT_TRUE(mesh.SetGrid(2, 2));
    FillGrid(mesh, [](int32_t c, int32_t r) { return Vector(10 * c, 10 * r, c * r); });
    const double u[3] = {0, 1, 3};
    const double v[3] = {0, 2, 4};
    for (int32_t k = 0; k <= 2; ++k) {
        mesh.SetUKnot(k, Fixed(u[k]));
        mesh.SetVKnot(k, Fixed(v[k]));
    }
    const struct {
        double u, v;
        bool found;
        FixedVector3 point;
    } cases[] = {
        {0, 0, true, Vector(0, 0, 0)},
        {1, 2, true, Vector(10, 10, 1)},
        {3, 4, true, Vector(20, 20, 4)},
        {3, 0, true, Vector(20, 0, 0)},
        {2, 1, true, Vector(15, 5, 0.75)},
        {0.5, 3, true, Vector(5, 15, 0.75)},
        {-0.01, 1, false, {}},
        {3.01, 1, false, {}},
        {1, 4.01, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.u) + ", " + std::to_string(c.v));
        FixedVector2 uv;
        uv.Set(Fixed(c.u), Fixed(c.v));
        FixedVector3 point = Vector(-7, -7, -7);
        ASSERT_EQ(mesh.UV2XYZ(uv, 0, &point), c.found);
        if (c.found) {
            EXPECT_TRUE(Near(point, c.point, 8)) << Text(point);
        }
    }
    ShadingUVInfo shading{};
    shading.ownerTail[0] = 7;
    mesh.SetClosed(false, true);
    mesh.GetUVSpace(0, &shading);
    const UVSpaceInfo space = ToUVSpaceInfo(shading);
    EXPECT_EQ(space.max.x, Fixed(3));
    EXPECT_EQ(space.max.y, Fixed(4));
    EXPECT_EQ(space.wrapU, 0);
    EXPECT_EQ(space.wrapV, 1);
    EXPECT_EQ(shading.ownerTail[0], 7) << "the other fields are the caller's";
}

// Patches run i outermost, each with its 16 grid points, knot box and zero flags; their
// interiors can be rebuilt from the borders.
TEST_F(GridMeshTest, PatchesAreTheGridCellsAndInteriorsComeFromBorders) {
    TPatchMesh mesh;
    ASSERT_TRUE(mesh.SetGrid(2, 1));
    FillGrid(mesh, [](int32_t c, int32_t r) { return Vector(c, r, (c % 3) * (r % 3) * 5); });
    for (int32_t k = 0; k <= 2; ++k) mesh.SetUKnot(k, Fixed(k * 2));
    mesh.SetVKnot(1, Fixed(1));
    std::vector<PatchRecord> patches = PatchesOf(mesh);
    ASSERT_EQ(patches.size(), 2u);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(patches[i].ua, Fixed(2 * i));
        EXPECT_EQ(patches[i].ub, Fixed(2 * i + 2));
        EXPECT_EQ(patches[i].vb, Fixed(1));
        EXPECT_EQ(patches[i].uvSpace, 0);
        EXPECT_EQ(patches[i].planar, 0);
        EXPECT_TRUE(Near(patches[i].points[4 * 3 + 1], Vector(3 * i + 3, 1, 0), 0));
        EXPECT_TRUE(Near(patches[i].points[4 * 1 + 2], Vector(3 * i + 1, 2, 10), 0));
    }
    mesh.FillInteriors();
    patches = PatchesOf(mesh);
    for (const PatchRecord& patch : patches)
        for (int32_t k : {5, 6, 9, 10}) EXPECT_EQ(patch.points[k].z, 0) << k;
    EXPECT_TRUE(Near(patches[1].points[4 * 2 + 1], Vector(5, 1, 0), 16))
        << Text(patches[1].points[4 * 2 + 1]);
}

// A copy has the grid, every knot, the flags and the class's own flag.
TEST_F(GridMeshTest, ClonesCopyTheWholeGrid) {
    TPolygonMesh mesh;
    BuildRoof(mesh);
    mesh.SetUKnot(2, Fixed(7));
    mesh.SetVKnot(1, Fixed(5));
    mesh.SetClosed(false, true);
    mesh.ComputeNormals(false);
    std::unique_ptr<TInstanciableBase> copy(mesh.Clone(0));
    EXPECT_EQ(master_test::Written(*copy), master_test::Written(mesh));
    auto* polygon = dynamic_cast<TPolygonMesh*>(copy.get());
    ASSERT_NE(polygon, nullptr);
    EXPECT_FALSE(polygon->IsSmooth());
    EXPECT_EQ(polygon->GetUKnot(2), Fixed(7));
    EXPECT_EQ(polygon->GetVKnot(1), Fixed(5));

    TPatchMesh patch;
    ASSERT_TRUE(patch.SetGrid(1, 2));
    patch.SetFillsInteriors(true);
    patch.SetVKnot(2, Fixed(3));
    std::unique_ptr<TInstanciableBase> patchCopy(patch.Clone(0));
    EXPECT_EQ(master_test::Written(*patchCopy), master_test::Written(patch));
}

// Without points a mesh delivers nothing and its box is 0..0.
TEST_F(GridMeshTest, AMeshWithoutPointsDeliversNothing) {
    TPolygonMesh polygon;
    EXPECT_FALSE(polygon.HasPoints());
    EXPECT_TRUE(FacetsOf(polygon).empty());
    FixedVector2 uv{};
    FixedVector3 point{};
    EXPECT_FALSE(polygon.UV2XYZ(uv, 0, &point));
    FixedBBox3 box;
    polygon.GetBB(&box);
    EXPECT_TRUE(Near(box.min, {}, 0) && Near(box.max, {}, 0));
    EXPECT_EQ(polygon.PointAt(0, 0, 0, 0), nullptr);
    TPatchMesh patch;
    EXPECT_TRUE(PatchesOf(patch).empty());
    EXPECT_TRUE(patch.IsPatchBased());
    EXPECT_FALSE(polygon.IsPatchBased());
}

}  // namespace
