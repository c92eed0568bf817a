/*
 * Checks how a patch becomes flat triangles: its four edge curves are flattened into an outline of
 * points, and the outline is cut into facets. Helpers rebuild that outline through FlattenCurve
 * and measure lengths and areas in doubles, so results are judged by geometry and not by stored
 * lists. The tests go from straight squares through texture coordinates, curve splitting and
 * patches without a normal to random patches from fixed seeds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "scene/mesh/PatchTessellation.h"
#include "tests/scene/mesh/PatchTessellationTestSupport.h"

namespace {

using namespace tessellation_test;

// 0x1000 is 1/16 of a unit. An outline is comparable with a tessellation only if both use the same
// tolerance.
constexpr FixedNumber kTolerance{0x1000};

// The last two triples are u and v, and the normal noted beside each row is the direction of u x
// v. In the tilted frame u and v aren't perpendicular (their dot product is -0.25), so areas can't
// be taken as the product of the two lengths.
const Frame kFrames[] = {
    {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},        // normal +z
    {{1, 2, 3}, {0, 1, 0}, {1, 0, 0}},        // -z
    {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}},        // +x
    {{-5, 0, 0}, {0, 0, 1}, {0, 1, 0}},       // -x
    {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}},        // +y
    {{0, 7, 0}, {1, 0, 0}, {0, 0, 1}},        // -y
    {{3, -4, 2}, {1, 0, 0.5}, {0, 1, -0.5}},  // tilted
};

FixedVector3 V(double x, double y, double z) {
    return {FixedFromDoubleUnchecked(x), FixedFromDoubleUnchecked(y), FixedFromDoubleUnchecked(z)};
}

double Dot(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

std::array<double, 3> BezierPoint(const FixedVector3* const c[4], double t) {
    std::array<double, 3> point{};
    // The cubic Bernstein weights, which add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
    const double w[4] = {(1 - t) * (1 - t) * (1 - t), 3 * t * (1 - t) * (1 - t),
                         3 * t * t * (1 - t), t * t * t};
    for (int32_t k = 0; k < 4; ++k) {
        const std::array<double, 3> p = ToDoubles(*c[k]);
        for (int32_t i = 0; i < 3; ++i) point[i] += w[k] * p[i];
    }
    return point;
}

double DistanceToSegment(const std::array<double, 3>& p, const std::array<double, 3>& a,
                         const std::array<double, 3>& b) {
    std::array<double, 3> ab, ap;
    for (int32_t i = 0; i < 3; ++i) ab[i] = b[i] - a[i], ap[i] = p[i] - a[i];
    const double length = Dot(ab, ab);
    // Clamping measures a point beyond either end to that end and not to the endless line. A
    // segment of length zero counts as its point a, which avoids dividing by zero.
    const double t = length == 0 ? 0 : std::clamp(Dot(ap, ab) / length, 0.0, 1.0);
    double d = 0;
    for (int32_t i = 0; i < 3; ++i) d += (ap[i] - t * ab[i]) * (ap[i] - t * ab[i]);
    return std::sqrt(d);
}

// The result doesn't contain the start point c[0], so callers that need the whole polyline put it
// in front themselves.
std::vector<FixedVector3> Flattened(const FixedVector3* const c[4], FixedNumber tolerance,
                                    int32_t depth) {
    ElementArray outline(sizeof(FixedVector3));
    FlattenCurve(*c[0], *c[1], *c[2], *c[3], &outline, tolerance, depth);
    std::vector<FixedVector3> points;
    // The array counts its elements from 1.
    for (int32_t i = 1; i <= outline.Count(); ++i)
        points.push_back(*static_cast<const FixedVector3*>(outline.At(i)));
    return points;
}

// The patch's outline as the tessellator flattens it, P0 first.
std::vector<std::array<double, 3>> Outline(const PatchRecord& patch, FixedNumber tolerance) {
    const FixedVector3* p = patch.points;
    // The walk goes round the corners P0, P12, P15, P3 and back to P0. Each curve starts where the
    // one before it ended, so a corner shared by two curves enters the outline once.
    const FixedVector3* curves[4][4] = {{&p[0], &p[4], &p[8], &p[12]},
                                        {&p[12], &p[13], &p[14], &p[15]},
                                        {&p[15], &p[11], &p[7], &p[3]},
                                        {&p[3], &p[2], &p[1], &p[0]}};
    std::vector<std::array<double, 3>> outline{ToDoubles(p[0])};
    for (const auto& curve : curves)
        for (const FixedVector3& point : Flattened(curve, tolerance, kCurveDepthLimit))
            outline.push_back(ToDoubles(point));
    // The last curve ends on P0, which already stands first. This counts on that curve having
    // delivered its end point.
    outline.pop_back();
    return outline;
}

// Twice the polygon's area seen from the side of n (Newell's sum).
double TwiceOutlineArea(const std::vector<std::array<double, 3>>& outline,
                        const std::array<double, 3>& n) {
    // For a flat polygon the sum is its normal scaled to twice the area, so n must have unit
    // length. A unit square run counterclockwise in the xy plane gives (0, 0, 2).
    std::array<double, 3> sum{};
    for (size_t k = 0; k < outline.size(); ++k) {
        const auto& a = outline[k];
        const auto& b = outline[(k + 1) % outline.size()];
        sum[0] += (a[1] - b[1]) * (a[2] + b[2]);
        sum[1] += (a[2] - b[2]) * (a[0] + b[0]);
        sum[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
    return Dot(sum, n);
}

TEST(PatchTessellation, StraightSquareGivesTwoTrianglesOnItsCornersInEveryPlane) {
    for (const Frame& frame : kFrames) {
        SCOPED_TRACE(testing::Message() << frame.u[0] << frame.u[1] << frame.u[2] << " "
                                        << frame.v[0] << frame.v[1] << frame.v[2]);
        const PatchRecord square = StraightSquare(frame);
        TUVSpaceMaster master;
        const std::vector<FacetRecord> triangles = Tessellate(square, kTolerance, master);
        ASSERT_EQ(triangles.size(), 2u);
        // The corners in outline order. Vertices are compared with them exactly, since a straight
        // edge should pass its ends on unrounded.
        const FixedVector3 corners[4] = {square.points[0], square.points[12], square.points[15],
                                         square.points[3]};
        for (const FacetRecord& triangle : triangles) {
            for (const FacetVertex& vertex : triangle.vertices) {
                EXPECT_TRUE(
                    std::any_of(std::begin(corners), std::end(corners),
                                [&](const FixedVector3& c) { return c.Equal(&vertex.position); }));
                EXPECT_NEAR(Dot(ToDoubles(vertex.normal), frame.Normal()), 1.0, 1e-3);
            }
            // The square runs from -1 to 1 along u and v, so its area is 4 |u x v| and each half
            // has twice its own area equal to that. |u x v| comes from the lengths and the dot
            // product: in the tilted frame sqrt(1.25 * 1.25 - 0.0625) is about 1.225, which gives
            // about 4.9.
            EXPECT_NEAR(TwiceSignedArea(triangle, frame.Normal()),
                        4.0 * std::sqrt(Dot(frame.u, frame.u) * Dot(frame.v, frame.v) -
                                        Dot(frame.u, frame.v) * Dot(frame.u, frame.v)),
                        1e-3);
        }
    }
}

TEST(PatchTessellation, RecordCarriesTheUVSpaceIndexAndZeroStateBytes) {
    PatchRecord square = StraightSquare(kFrames[0]);
    square.uvSpace = 7;
    TUVSpaceMaster master;
    const std::vector<FacetRecord> triangles = Tessellate(square, kTolerance, master);
    ASSERT_EQ(triangles.size(), 2u);
    // The master notes each index it is asked for, so two entries mean one request for each
    // triangle.
    EXPECT_EQ(master.asked, (std::vector<int32_t>{7, 7}));
    for (const FacetRecord& triangle : triangles) {
        // Looks at raw bytes to pin the record's layout as well as its values: the index lies at
        // offset 96, low byte first, followed by two zero bytes.
        uint8_t bytes[sizeof(FacetRecord)];
        std::memcpy(bytes, &triangle, sizeof bytes);
        EXPECT_EQ(bytes[96] | bytes[97] << 8, 7);
        EXPECT_EQ(bytes[98], 0);
        EXPECT_EQ(bytes[99], 0);
    }
}

TEST(PatchTessellation, UVComesFromALinearSpaceAndIsZeroOtherwise) {
    ShadingUVInfo linear{};
    linear.linear = 1;
    linear.uOffset = 0x8000;  // u = 0.5 + x
    linear.uCoefficients[0] = 0x10000;
    linear.vOffset = -0x10000;  // v = -1 + 2y + z / 2
    linear.vCoefficients[1] = 0x20000;
    linear.vCoefficients[2] = 0x8000;
    // Keeps the offsets and coefficients, so zero coordinates can only come from the cleared flag.
    ShadingUVInfo notLinear = linear;
    notLinear.linear = 0;
    // In the tilted frame z changes over the square, so the z coefficient of v is put to use as
    // well.
    const Frame tilted = kFrames[6];
    for (const ShadingUVInfo& space : {linear, notLinear}) {
        TUVSpaceMaster master;
        master.space = space;
        const std::vector<FacetRecord> triangles =
            Tessellate(StraightSquare(tilted), kTolerance, master);
        ASSERT_EQ(triangles.size(), 2u);
        for (const FacetRecord& triangle : triangles) {
            for (const FacetVertex& vertex : triangle.vertices) {
                const std::array<double, 3> p = ToDoubles(vertex.position);
                const double u = space.linear ? 0.5 + p[0] : 0;
                const double v = space.linear ? -1 + 2 * p[1] + p[2] / 2 : 0;
                // One raw unit is about 1.5e-5, so the result may be off by a single unit at most.
                EXPECT_NEAR(vertex.u / 65536.0, u, 2e-5);
                EXPECT_NEAR(vertex.v / 65536.0, v, 2e-5);
            }
        }
    }
}

TEST(PatchTessellation, BulgingCurveIsSplitUntilEachPieceIsWithinTheTolerance) {
    // The inner control points lie on opposite sides in z, so the curve doesn't stay in one plane
    // and flatness has to be judged in all three coordinates.
    const FixedVector3 p0 = V(0, 0, 0), c1 = V(1, 3, 1), c2 = V(2, 3, -1), p3 = V(3, 0, 0);
    const FixedVector3* curve[4] = {&p0, &c1, &c2, &p3};
    size_t previousCount = 0;
    for (const FixedNumber tolerance :
         {FixedNumber(0x8000), FixedNumber(0x1000), FixedNumber(0x100), FixedNumber(16)}) {
        SCOPED_TRACE(tolerance.raw);
        const std::vector<FixedVector3> points = Flattened(curve, tolerance, kCurveDepthLimit);
        // Each tolerance is smaller than the one before and must cost more points, so a tolerance
        // that was ignored would fail here.
        EXPECT_GT(points.size(), previousCount);
        previousCount = points.size();
        ASSERT_TRUE(points.back().Equal(&p3));
        // Every point of the curve lies within the tolerance of the polyline from p0.
        std::vector<std::array<double, 3>> line{ToDoubles(p0)};
        for (const FixedVector3& point : points) line.push_back(ToDoubles(point));
        for (int32_t k = 0; k <= 1000; ++k) {
            const std::array<double, 3> point = BezierPoint(curve, k / 1000.0);
            double nearest = 1e9;
            for (size_t i = 1; i < line.size(); ++i)
                nearest = std::min(nearest, DistanceToSegment(point, line[i - 1], line[i]));
            // The extra 1e-4, some six raw units, leaves room for rounding at the split points.
            EXPECT_LE(nearest, tolerance / 65536.0 + 1e-4) << "t " << k / 1000.0;
        }
    }
}

TEST(PatchTessellation, CurveSplitsNoDeeperThanTheDepthAllows) {
    // The curve is so large against the least tolerance that no piece is flat within the depths
    // tried, so only the depth stops the splitting.
    const FixedVector3 p0 = V(0, 0, 0), c1 = V(0, 30, 0), c2 = V(30, 30, 0), p3 = V(30, 0, 0);
    const FixedVector3* curve[4] = {&p0, &c1, &c2, &p3};
    for (const int32_t depth : {0, 1, 3, 6}) {
        const std::vector<FixedVector3> points =
            Flattened(curve, kLeastTessellationTolerance, depth);
        // Each level doubles the pieces and each piece adds its end point: depth 0 gives 1 point,
        // depth 3 gives 8 and depth 6 gives 64.
        EXPECT_EQ(points.size(), size_t{1} << depth) << depth;
        EXPECT_TRUE(points.back().Equal(&p3));
    }
    // A straight edge with its controls on its ends is flat at once.
    const FixedVector3* straight[4] = {&p0, &p0, &p3, &p3};
    EXPECT_EQ(Flattened(straight, kLeastTessellationTolerance, kCurveDepthLimit).size(), 1u);
}

// The last edge, flat within the tolerance, has its first control on P0, so it leaves its
// end point out: the outline must keep the corner before it.
TEST(PatchTessellation, LastEdgeEndingOnItsControlKeepsTheCorners) {
    // The last edge runs P3, P2, P1, P0, so this puts both of its inner control points on its end.
    PatchRecord square = StraightSquare(kFrames[0]);
    square.points[2] = square.points[0];
    square.points[1] = square.points[0];
    TUVSpaceMaster master;
    // A tolerance of 4.0 is wider than the square's side of 2.0, so the edges are flat without a
    // split.
    const std::vector<FacetRecord> triangles = Tessellate(square, FixedNumber(0x40000), master);
    ASSERT_EQ(triangles.size(), 2u);
    double area = 0;
    for (const FacetRecord& triangle : triangles)
        area += TwiceSignedArea(triangle, kFrames[0].Normal());
    // Twice the area of the 2 x 2 square. Losing a corner would leave one triangle and a sum of 4.
    EXPECT_NEAR(area, 8.0, 1e-9);
}

TEST(PatchTessellation, PatchWithoutANormalGivesNoTriangle) {
    // Two ways to have no normal: all sixteen points in one place, or all of them on one line.
    const FixedVector3 point = V(1.5, -2, 3);
    PatchRecord collapsed{};
    std::fill(std::begin(collapsed.points), std::end(collapsed.points), point);
    PatchRecord onALine{};
    for (int32_t k = 0; k < 16; ++k) onALine.points[k] = V(k, 2 * k, 0);
    for (const PatchRecord& patch : {collapsed, onALine}) {
        TUVSpaceMaster master;
        EXPECT_TRUE(Tessellate(patch, kTolerance, master).empty());
        // No UV space may be asked for either when there is no triangle to fill.
        EXPECT_TRUE(master.asked.empty());
    }
}

// Twisted patches with control points anywhere make outlines that cross themselves and
// fold back: the clipping still ends, with fewer triangles than points, each cut from the
// outline's own points.
TEST(PatchTessellation, ArbitraryPatchesEndWithTrianglesOfTheirOutline) {
    std::mt19937 random(7);
    // Raw units, so the coordinates lie between -8.0 and 8.0.
    std::uniform_int_distribution<int32_t> coordinate(-8 << 16, 8 << 16);
    for (int32_t trial = 0; trial < 300; ++trial) {
        PatchRecord patch{};
        for (FixedVector3& point : patch.points)
            point = {coordinate(random), coordinate(random), coordinate(random)};
        const std::vector<std::array<double, 3>> outline = Outline(patch, kTolerance);
        TUVSpaceMaster master;
        const std::vector<FacetRecord> triangles = Tessellate(patch, kTolerance, master);
        // Cutting n points gives at most n - 2 triangles. The 2 is added on the left because an
        // unsigned subtraction would wrap for a very short outline, and the maximum lets such an
        // outline pass with no triangles.
        EXPECT_LE(triangles.size() + 2, std::max<size_t>(outline.size(), 2)) << trial;
        // Exact comparison works because a 32-bit fixed-point value converts to double without
        // loss.
        for (const FacetRecord& triangle : triangles)
            for (const FacetVertex& vertex : triangle.vertices)
                EXPECT_NE(std::find(outline.begin(), outline.end(), ToDoubles(vertex.position)),
                          outline.end());
    }
}

TEST(PatchTessellation, ToleranceBelowTheLeastCountsAsTheLeast) {
    std::mt19937 random(5);
    const PatchRecord patch = RandomPlanarPatch(random, kFrames[6]);
    TUVSpaceMaster master;
    const std::vector<FacetRecord> least = Tessellate(patch, kLeastTessellationTolerance, master);
    // Zero, a value just above it and a negative one must all act as the least tolerance.
    for (const FixedNumber tolerance : {FixedNumber(0), FixedNumber(1), FixedNumber(-0x10000)}) {
        const std::vector<FacetRecord> triangles = Tessellate(patch, tolerance, master);
        // The sizes must match before the byte comparison, which reads least.size() records from
        // both lists. Comparing bytes covers normals, texture coordinates and flags along with the
        // positions.
        ASSERT_EQ(triangles.size(), least.size()) << tolerance.raw;
        EXPECT_EQ(std::memcmp(triangles.data(), least.data(), least.size() * sizeof(FacetRecord)),
                  0);
    }
}

TEST(PatchTessellation, RandomConcavePatchesAreCoveredWithoutOverlap) {
    std::mt19937 random(53);
    int32_t concave = 0;
    for (const Frame& frame : kFrames) {
        const std::array<double, 3> n = frame.Normal();
        for (int32_t trial = 0; trial < 60; ++trial) {
            const PatchRecord patch = RandomPlanarPatch(random, frame);
            const std::vector<std::array<double, 3>> outline = Outline(patch, kTolerance);
            TUVSpaceMaster master;
            const std::vector<FacetRecord> triangles = Tessellate(patch, kTolerance, master);
            // Two sums are needed. The signed one shows that the outline's area is covered, but a
            // reversed triangle could cancel an overlap in it: areas 5 and -1 add up to 4, while
            // their magnitudes add up to 6. Only when both equal the outline's area is neither
            // possible.
            double sum = 0, magnitudes = 0;
            for (const FacetRecord& triangle : triangles) {
                const double area = TwiceSignedArea(triangle, n);
                sum += area;
                magnitudes += std::abs(area);
                // A dot product above 0.99 keeps the normal within about 8 degrees of the frame's,
                // and on the same side.
                EXPECT_GT(Dot(ToDoubles(triangle.vertices[0].normal), n), 0.99);
            }
            const double expected = TwiceOutlineArea(outline, n);
            EXPECT_NEAR(sum, expected, 1e-6 * expected) << "trial " << trial;
            EXPECT_NEAR(magnitudes, expected, 1e-6 * expected) << "trial " << trial;
            // A reflex corner somewhere: the outline is concave.
            for (size_t k = 0; k < outline.size(); ++k) {
                // Adding the size before subtracting 1 keeps the unsigned index from wrapping at k
                // = 0.
                const auto& a = outline[(k + outline.size() - 1) % outline.size()];
                const auto& b = outline[k];
                const auto& c = outline[(k + 1) % outline.size()];
                std::array<double, 3> ab, bc;
                for (int32_t i = 0; i < 3; ++i) ab[i] = b[i] - a[i], bc[i] = c[i] - b[i];
                // The cross product of the two edges meeting at b. It points against n where the
                // outline turns inward.
                const std::array<double, 3> turn = {ab[1] * bc[2] - ab[2] * bc[1],
                                                    ab[2] * bc[0] - ab[0] * bc[2],
                                                    ab[0] * bc[1] - ab[1] * bc[0]};
                // The small margin keeps straight runs with rounding noise from counting as inward
                // turns. The break counts each patch once, however many such corners it has.
                if (Dot(turn, n) < -1e-9) {
                    ++concave;
                    break;
                }
            }
        }
    }
    // Of the 7 x 60 = 420 patches more than 100 must be concave; otherwise the checks above would
    // say little about concave outlines.
    EXPECT_GT(concave, 100);
}

}  // namespace
