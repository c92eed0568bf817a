#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/containers/SegmentedArray.h"
#include "foundation/memory/LargeBlockCache.h"
#include "foundation/memory/Memory.h"
#include "hostapi/GeometryRecords.h"
#include "scene/mesh/FacetSmoother.h"
#include "scene/mesh/MeshRecords.h"

namespace {

using Triangle = std::array<FixedVector3, 3>;

FixedVector3 P(double x, double y, double z) {
    return FixedVector3{FixedFromDoubleUnchecked(x), FixedFromDoubleUnchecked(y),
                        FixedFromDoubleUnchecked(z)};
}

double D(FixedNumber n) {
    return n.raw / 65536.0;
}

// A facet list as a mesh keeps it. The normals and (u, v) start as junk that smoothing
// must replace.
class Facets {
public:
    explicit Facets(const std::vector<Triangle>& triangles) : array_(sizeof(FacetRecord), 1000) {
        for (const Triangle& t : triangles) {
            FacetRecord facet{};
            for (int32_t i = 0; i < 3; ++i)
                facet.vertices[i] = FacetVertex{t[i], P(9, 9, 9), 0x1234, 0x5678};
            facet.uvSpace = 7;
            array_.Append(&facet);
        }
    }

    SegmentedArray* Array() { return &array_; }
    int32_t Count() const { return array_.Count(); }
    const FacetRecord& operator[](int32_t i) const {
        return *static_cast<const FacetRecord*>(array_.At(i + 1));
    }
    Triangle Positions(int32_t i) const {
        const FacetRecord& f = (*this)[i];
        return {f.vertices[0].position, f.vertices[1].position, f.vertices[2].position};
    }

private:
    SegmentedArray array_;
};

bool Same(const Triangle& a, const Triangle& b) {
    for (int32_t i = 0; i < 3; ++i)
        if (a[i].NotEqual(&b[i])) return false;
    return true;
}

void ExpectNear(const FixedVector3& actual, double x, double y, double z, const char* what) {
    EXPECT_NEAR(D(actual.x), x, 2e-3) << what;
    EXPECT_NEAR(D(actual.y), y, 2e-3) << what;
    EXPECT_NEAR(D(actual.z), z, 2e-3) << what;
}

using Vector = std::array<double, 3>;

Vector ToDoubles(const FixedVector3& p) {
    return {D(p.x), D(p.y), D(p.z)};
}

// The winding normal (B - A) x (C - A) of a facet as it stands.
Vector Winding(const Triangle& t) {
    const Vector a = ToDoubles(t[0]), b = ToDoubles(t[1]), c = ToDoubles(t[2]);
    const Vector e = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const Vector f = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    return {e[1] * f[2] - e[2] * f[1], e[2] * f[0] - e[0] * f[2], e[0] * f[1] - e[1] * f[0]};
}

double Dot(const Vector& a, const Vector& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Two triangles on the edge (0,0,0)-(1,0,0), wound alike along it: the first in the
// plane z = 0 with normal +z, the second turned about the x axis by `degrees`.
std::vector<Triangle> Hinge(double degrees) {
    const double a = degrees * M_PI / 180.0;
    return {{P(0, 0, 0), P(1, 0, 0), P(0.5, 1, 0)},
            {P(1, 0, 0), P(0, 0, 0), P(0.5, -std::cos(a), std::sin(a))}};
}

TEST(FacetSmoother, FacetsShareANormalOnlyWhereTheyMeetBelowTheCreaseAngle) {
    for (const double degrees : {20.0, 40.0}) {
        Facets facets(Hinge(degrees));
        ASSERT_EQ(SmoothFacets(facets.Array(), 1, 30 * 0x10000, nullptr), 0);
        const double a = degrees * M_PI / 180.0;
        // Shared corners: facet 0's vertices 0 and 1, facet 1's vertices 1 and 0.
        const FacetVertex* first = facets[0].vertices;
        const FacetVertex* second = facets[1].vertices;
        if (degrees < 30) {
            for (const FacetVertex* v : {&first[0], &first[1], &second[0], &second[1]})
                ExpectNear(v->normal, 0, std::sin(a / 2), std::cos(a / 2), "averaged");
        } else {
            ExpectNear(first[0].normal, 0, 0, 1, "first keeps its own");
            ExpectNear(second[1].normal, 0, std::sin(a), std::cos(a), "second keeps its own");
        }
        ExpectNear(first[2].normal, 0, 0, 1, "unshared corner");
        ExpectNear(second[2].normal, 0, std::sin(a), std::cos(a), "unshared corner");
        for (int32_t i = 0; i < 2; ++i) {
            for (const FacetVertex& v : facets[i].vertices) {
                EXPECT_EQ(v.u, 0);
                EXPECT_EQ(v.v, 0);
            }
            EXPECT_EQ(facets[i].uvSpace, 7);
        }
    }
}

TEST(FacetSmoother, AFacetWoundAgainstItsNeighbourIsFlippedWhenOrienting) {
    const Triangle up = {P(0, 0, 0), P(1, 0, 0), P(0.5, 1, 0)};
    const Triangle down = {P(0, 0, 0), P(1, 0, 0), P(0.5, -1, 0)};
    // Flipped across the shared edge: its two vertices swap.
    const Triangle downFlipped = {P(1, 0, 0), P(0, 0, 0), P(0.5, -1, 0)};
    struct Case {
        int32_t mode;
        bool flipped;
    };
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}}) {
        Facets facets({up, down});
        ASSERT_EQ(SmoothFacets(facets.Array(), c.mode, 30 * 0x10000, nullptr), 0);
        EXPECT_TRUE(Same(facets.Positions(0), up)) << c.mode;
        EXPECT_TRUE(Same(facets.Positions(1), c.flipped ? downFlipped : down)) << c.mode;
        // Unit normals in every mode: these facets' face normals are 0.894 long.
        for (const FacetVertex& v : facets[0].vertices) ExpectNear(v.normal, 0, 0, 1, "first");
        for (const FacetVertex& v : facets[1].vertices)
            ExpectNear(v.normal, 0, 0, c.flipped ? 1 : -1, "second");
    }
}

// An octahedron about the origin, every face wound outward.
std::vector<Triangle> Octahedron() {
    const FixedVector3 x = P(1, 0, 0), nx = P(-1, 0, 0), y = P(0, 1, 0), ny = P(0, -1, 0),
                       z = P(0, 0, 1), nz = P(0, 0, -1);
    return {{x, y, z},  {y, nx, z},  {nx, ny, z},  {ny, x, z},
            {y, x, nz}, {nx, y, nz}, {ny, nx, nz}, {x, ny, nz}};
}

Vector Centre(const Triangle& t) {
    const Vector a = ToDoubles(t[0]), b = ToDoubles(t[1]), c = ToDoubles(t[2]);
    return {a[0] + b[0] + c[0], a[1] + b[1] + c[1], a[2] + b[2] + c[2]};
}

TEST(FacetSmoother, EveryPieceTakesTheWindingOfItsFirstFacet) {
    // A closed piece with faces 2, 4, 5 and 7 wound inward, and a second piece, shifted
    // away, whose first face is wound inward: it turns wholly inward.
    std::vector<Triangle> mesh = Octahedron();
    for (int32_t i : {2, 4, 5, 7}) std::swap(mesh[i][0], mesh[i][1]);
    std::vector<Triangle> second = Octahedron();
    std::swap(second[0][1], second[0][2]);
    for (Triangle& t : second)
        for (FixedVector3& p : t) p.x = p.x + 8 * 0x10000;
    mesh.insert(mesh.end(), second.begin(), second.end());

    Facets facets(mesh);
    ASSERT_EQ(SmoothFacets(facets.Array(), 0, 30 * 0x10000, nullptr), 0);
    ASSERT_EQ(facets.Count(), 16);
    for (int32_t i = 0; i < 16; ++i) {
        Triangle t = facets.Positions(i);
        if (i >= 8)
            for (FixedVector3& p : t) p.x = p.x - 8 * 0x10000;
        const Vector winding = Winding(t);
        EXPECT_EQ(Dot(winding, Centre(t)) > 0, i < 8) << "facet " << i;
        for (const FacetVertex& v : facets[i].vertices)
            EXPECT_GT(Dot(ToDoubles(v.normal), winding), 0) << "facet " << i << " normal";
    }
}

TEST(FacetSmoother, AFacetListedTwiceIsMergedAndTheListShrinksFromItsEnd) {
    const Triangle a = {P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)};
    const Triangle aTurned = {P(1, 0, 0), P(0, 1, 0), P(0, 0, 0)};
    const Triangle b = {P(1, 0, 0), P(1, 1, 0), P(0, 1, 0)};
    Facets facets({a, aTurned, b});
    ASSERT_EQ(SmoothFacets(facets.Array(), 1, 30 * 0x10000, nullptr), 0);
    ASSERT_EQ(facets.Count(), 2);
    EXPECT_TRUE(Same(facets.Positions(0), a));
    EXPECT_TRUE(Same(facets.Positions(1), b));
    EXPECT_EQ(facets[1].uvSpace, 7);
}

TEST(FacetSmoother, FacetsBeyondTwoOnAnEdgeArePairedAlongIt) {
    // Four facets run the same way along the edge (0,0,0)-(1,0,0): the first two share one
    // edge record, the third and fourth another, so each pair is oriented by itself.
    const FixedVector3 from = P(0, 0, 0), to = P(1, 0, 0);
    const FixedVector3 tips[4] = {P(0.5, 1, 0), P(0.5, -1, 0), P(0.5, 0, 1), P(0.5, 0, -1)};
    std::vector<Triangle> fan;
    for (const FixedVector3& tip : tips) fan.push_back({from, to, tip});
    Facets facets(fan);
    ASSERT_EQ(SmoothFacets(facets.Array(), 0, 30 * 0x10000, nullptr), 0);
    for (int32_t i = 0; i < 4; ++i) {
        const bool flipped = i % 2 == 1;
        EXPECT_TRUE(Same(facets.Positions(i),
                         flipped ? Triangle{to, from, tips[i]} : Triangle{from, to, tips[i]}))
            << "facet " << i;
    }
}

TEST(FacetSmoother, DegenerateFacetsKeepZeroNormalsOfTheirOwn) {
    const Triangle up = {P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)};
    const Triangle up2 = {P(0, 0, 0), P(0, 1, 0), P(-1, 0, 0)};
    // Beyond 90 degrees every two directions lie within the crease angle.
    for (const int32_t creaseAngle : {30 * 0x10000, 120 * 0x10000}) {
        for (const Triangle& flat : {Triangle{P(0, 0, 0), P(2, 2, 0), P(4, 4, 0)},
                                     Triangle{P(0, 0, 0), P(0, 0, 0), P(3, 0, 1)},
                                     Triangle{P(0, 0, 0), P(0, 0, 0), P(0, 0, 0)}}) {
            for (const bool flatFirst : {true, false}) {
                Facets facets(flatFirst ? std::vector<Triangle>{flat, up, up2}
                                        : std::vector<Triangle>{up, flat, up2});
                ASSERT_EQ(SmoothFacets(facets.Array(), 1, creaseAngle, nullptr), 0);
                ASSERT_EQ(facets.Count(), 3);
                const int32_t flatIndex = flatFirst ? 0 : 1;
                for (int32_t i = 0; i < 3; ++i)
                    for (const FacetVertex& v : facets[i].vertices)
                        ExpectNear(v.normal, 0, 0, i == flatIndex ? 0 : 1, "corner");
            }
        }
    }
}

TEST(FacetSmoother, ListsOfFewerThanTwoFacetsAreLeftAlone) {
    for (int32_t count : {0, 1}) {
        Facets facets(std::vector<Triangle>(count, {P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)}));
        EXPECT_EQ(SmoothFacets(facets.Array(), 1, 30 * 0x10000, nullptr), 0);
        ASSERT_EQ(facets.Count(), count);
        if (count == 1) {
            EXPECT_EQ(facets[0].vertices[0].u, 0x1234);
        }
    }
}

TEST(FacetSmoother, ASmootherUsedAgainStartsFromNothing) {
    FacetSmoother smoother;
    EXPECT_EQ(smoother.GetCreaseAngle(), 30 * 0x10000);
    Facets first(Hinge(20));
    ASSERT_EQ(SmoothFacets(first.Array(), 1, 10 * 0x10000, &smoother), 0);
    EXPECT_EQ(smoother.GetCreaseAngle(), 10 * 0x10000);
    EXPECT_NEAR(D(smoother.GetCreaseCosine()), std::cos(10 * M_PI / 180), 1e-4);
    // The second list lies where the first did; nothing of the first feeds its normals.
    Facets second({Hinge(20)[0], {P(0, 0, 0), P(0.5, 1, 0), P(-1, 0, 0)}});
    ASSERT_EQ(SmoothFacets(second.Array(), 1, 30 * 0x10000, &smoother), 0);
    for (int32_t i = 0; i < 2; ++i)
        for (const FacetVertex& v : second[i].vertices) ExpectNear(v.normal, 0, 0, 1, "flat");
}

TEST(FacetSmoother, MemoryThatCannotBeHadLeavesTheListUnchanged) {
    // Bucket arrays of a 600-facet list are too large for the pools; the record blocks
    // are 50000 bytes.
    struct Case {
        size_t smallest;
        size_t largest;
        int16_t code;
    };
    std::vector<Triangle> strip;
    for (int32_t i = 0; i < 600; ++i) strip.push_back({P(i, 0, 0), P(i + 1, 0, 0), P(i, 1, 0)});
    for (const Case c : {Case{8000, 40000, -1}, Case{50000, 50100, -108}}) {
        Facets facets(strip);
        ReleaseCachedLargeBlocks();
        static Case current;
        current = c;
        SetAllocationCallback(
            [](void*, size_t size, void*) -> int32_t {
                return size >= current.smallest && size <= current.largest ? 2 : 0;
            },
            nullptr);
        const int16_t code = SmoothFacets(facets.Array(), 1, 30 * 0x10000, nullptr);
        SetAllocationCallback(nullptr, nullptr);
        EXPECT_EQ(code, c.code);
        ASSERT_EQ(facets.Count(), 600);
        EXPECT_EQ(facets[5].vertices[1].normal.x, 9 * 0x10000);
    }
}

TEST(FacetSmoother, VectorHashesShiftNegativePartsInTheirSign) {
    struct Case {
        FixedVector3 v;
        uint32_t hash;
    };
    // (-1.0, 2.0, -3.0): a = 0xFFFF0000 ^ 0x5E8D5E8D = 0xA1725E8D, negative:
    //   a << 16 | a >> 16 = 0x5E8D0000 | 0xFFFFA172 = 0xFFFFA172;
    // b = 0x00020000 ^ 0xFBA7FBA7 = 0xFBA5FBA7, negative:
    //   b << 8 | b >> 24 = 0xA5FBA700 | 0xFFFFFFFB = 0xFFFFFFFB;
    // c = 0xFFFD0000 ^ 0x36BE36BE = 0xC94336BE; c + 0xFFFFFFFB + 0xFFFFA172 = 0xC942D82B.
    // (1.0, -2.0, 3.0): a = 0x5E8C5E8D and b = 0x0459FBA7 are positive, so the shifts
    // rotate: 0x5E8D5E8C and 0x59FBA704; c = 0x36BD36BE; the sum is 0xEF463C4E.
    for (const Case& c : {Case{P(-1, 2, -3), 0xC942D82Bu}, Case{P(1, -2, 3), 0xEF463C4Eu}})
        EXPECT_EQ(HashVector(c.v), c.hash);
}

}  // namespace
