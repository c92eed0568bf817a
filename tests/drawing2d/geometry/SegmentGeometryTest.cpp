// Lengths along curves, crossings of segments and the root searches under them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "drawing2d/geometry/BezierIntersection.h"
#include "drawing2d/geometry/BezierRoots.h"
#include "drawing2d/shapes/PathGeometry.h"
#include "tests/support/drawing2d/ShapeTestSupport.h"

using test_support::P;

namespace {

// Dividing a raw FixedNumber by this gives its real value, so a raw 32768 reads as 0.5.
constexpr double kUnit = 65536.0;
// The handle length, as a share of the radius, at which one cubic closely follows a quarter
// circle. At radius 10 the handles are about 5.52 long.
constexpr double kKappa = 0.5522847498;

// A path of one segment: a line (two points), a quadratic (three) or a cubic (four).
std::unique_ptr<T2DPath> Segment(std::initializer_list<FixedVector2> points) {
    auto path = std::make_unique<T2DPath>();
    // The first point is read unconditionally, so the list may not be empty. A count other than
    // two, three or four appends nothing, and Only would then have no drawn segment to return.
    const FixedVector2* p = points.begin();
    path->BeginPath(p[0]);
    if (points.size() == 2) path->AppendLine(p[1]);
    if (points.size() == 3) path->AppendQuadratic(p[1], p[2]);
    if (points.size() == 4) path->AppendCubic(p[1], p[2], p[3]);
    path->FinishPath();
    return path;
}

// The reference is taken out of the path, so callers keep the owning pointer in a local or a table
// row while they use it.
const T2DSegment& Only(const std::unique_ptr<T2DPath>& path) {
    return *path->SegmentAtIndex(1);
}

FixedNumber LengthOf(const T2DSegment& segment) {
    FixedNumber length;
    segment.Length(&length);
    return length;
}

FixedNumber ParameterAt(const T2DSegment& segment, FixedNumber distance) {
    FixedNumber t;
    segment.ParameterAtLength(&t, distance);
    return t;
}

}  // namespace

TEST(SegmentGeometry, CurveLengthsFollowTheFlattenedPieces) {
    // A quarter circle of radius 10, whose true arc is 10 * pi / 2, about 15.708. The tolerance
    // covers both the cubic's own deviation from the circle and the summing of straight pieces.
    auto quarter = Segment({P(10, 0), P(10, 10 * kKappa), P(10 * kKappa, 10), P(0, 10)});
    const FixedNumber length = LengthOf(Only(quarter));
    EXPECT_NEAR(length / kUnit, 10 * M_PI / 2, 0.01);
    // Evenly spaced points on one line make every flattened piece lie on the chord, so the length
    // must be exactly 3 and no tolerance is given.
    auto straight = Segment({P(0, 0), P(1, 0), P(2, 0), P(3, 0)});
    EXPECT_EQ(LengthOf(Only(straight)), 3 * kFixedOne);

    // Distances outside the curve answer 0 on both sides; one past the end is not clamped to 1.
    // Half the length falls at 0.5 because the quarter circle is symmetric, while the quarter
    // point has only to come near 0.25. A tolerance of 0 demands the exact value.
    struct Case {
        FixedNumber distance;
        double t, tolerance;
    } cases[] = {
        {0, 0, 0},
        {length / 2, 0.5, 0.002},
        {length / 4, 0.25, 0.02},
        {length, 0, 0},  // at the whole length no piece holds it
        {length + kFixedOne, 0, 0},
        {-kFixedOne, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ParameterAt(Only(quarter), c.distance) / kUnit, c.t, c.tolerance)
            << c.distance / kUnit;

    // A line answers d / length.
    auto line = Segment({P(0, 0), P(4, 0)});
    EXPECT_EQ(ParameterAt(Only(line), kFixedOne), kFixedQuarter);
    auto quadratic = Segment({P(0, 0), P(5, 10), P(10, 0)});
    // The true length is about 14.79, between the chord of 10 and the control polygon of about
    // 22.36. The arch is symmetric, so half its length lies at 0.5.
    EXPECT_GT(LengthOf(Only(quadratic)), 14 * kFixedOne);
    EXPECT_NEAR(ParameterAt(Only(quadratic), LengthOf(Only(quadratic)) / 2) / kUnit, 0.5, 0.002);
}

TEST(SegmentGeometry, SegmentsIntersect) {
    struct Case {
        const char* name;
        std::unique_ptr<T2DPath> a, b;
        // The two columns differ just where the segments meet at a common end and nowhere else:
        // plain counts that meeting, the other does not.
        bool plain, ignoringSharedEnds;
    };
    // The arch peaks at 7.5, so the line at 5 cuts it twice and the one at -1 misses it. For the
    // short line, the extended lines would meet at (-6, -6), outside both segments. In the long
    // pairs the offset of 2 is in raw units, 2/65536, and counts as touching, whereas an eighth is
    // 8192 raw units and does not.
    Case cases[] = {
        {"crossing lines", Segment({P(0, 0), P(10, 10)}), Segment({P(0, 10), P(10, 0)}), true,
         true},
        {"lines sharing an end", Segment({P(0, 0), P(10, 0)}), Segment({P(10, 0), P(10, 10)}), true,
         false},
        {"parallel lines", Segment({P(0, 0), P(10, 0)}), Segment({P(0, 1), P(10, 1)}), false,
         false},
        {"a line short of the other", Segment({P(0, 0), P(10, 10)}), Segment({P(6, 0), P(10, 2)}),
         false, false},
        {"collapsed cubics sharing an end", Segment({P(0, 0), P(0, 0), P(5, 5), P(5, 5)}),
         Segment({P(5, 5), P(5, 5), P(9, 0), P(9, 0)}), true, false},
        {"line through an arch", Segment({P(0, 5), P(30, 5)}),
         Segment({P(0, 0), P(10, 10), P(20, 10), P(30, 0)}), true, true},
        {"arch sharing an end with a line", Segment({P(0, 0), P(10, 10), P(20, 10), P(30, 0)}),
         Segment({P(30, 0), P(40, 0)}), true, false},
        {"line under an arch", Segment({P(0, -1), P(30, -1)}),
         Segment({P(0, 0), P(10, 10), P(20, 10), P(30, 0)}), false, false},
        {"line crossing near the arch's end", Segment({P(0, 0), P(10, 10), P(20, 10), P(30, 0)}),
         Segment({P(28, -5), P(29, 5)}), true, true},
        {"two arches", Segment({P(0, 0), P(10, 10), P(20, 10), P(30, 0)}),
         Segment({P(0, 6), P(10, -4), P(20, -4), P(30, 6)}), true, true},
        {"nested arches", Segment({P(0, 0), P(10, 10), P(20, 10), P(30, 0)}),
         Segment({P(5, 0), P(12, 6), P(18, 6), P(25, 0)}), false, false},
        {"long curves side by side, 2 units apart, within the tolerance",
         Segment({P(0, 0), P(10000, 20000), P(20000, 20000), P(30000, 0)}),
         Segment({FixedVector2{0, 2}, FixedVector2{P(10000, 0).x, P(0, 20000).y + 2},
                  FixedVector2{P(20000, 0).x, P(0, 20000).y + 2}, FixedVector2{P(30000, 0).x, 2}}),
         true, true},
        {"long curves side by side, an eighth apart",
         Segment({P(0, 0), P(10000, 20000), P(20000, 20000), P(30000, 0)}),
         Segment({P(0, 0.125), P(10000, 20000.125), P(20000, 20000.125), P(30000, 0.125)}), false,
         false},
        {"quadratic and line", Segment({P(0, 0), P(5, 10), P(10, 0)}), Segment({P(5, -1), P(5, 9)}),
         true, true},
    };
    // The rows hold unique_ptrs and cannot be copied, so the loop must take them by reference.
    for (const Case& c : cases) {
        EXPECT_EQ(SegmentsIntersect(&Only(c.a), &Only(c.b), false), c.plain) << c.name;
        // The operands are swapped here, so the table also exercises the curve and line pairs in
        // the opposite order.
        EXPECT_EQ(SegmentsIntersect(&Only(c.b), &Only(c.a), true), c.ignoringSharedEnds) << c.name;
    }
}

TEST(SegmentGeometry, LinesIntersectAtAParameterStrictlyInside) {
    auto line = [](FixedVector2 a, FixedVector2 b) {
        FixedBezier bezier{};
        // A line is a curve of degree 1 that uses the first two points; the others stay zero from
        // the braces.
        bezier.degree = 1;
        bezier.points[0] = a;
        bezier.points[1] = b;
        return bezier;
    };
    EXPECT_EQ(LinesIntersectAt(line(P(0, 0), P(8, 0)), line(P(2, -1), P(2, 1))), kFixedQuarter);
    // The lines do meet, but at the first line's start, where the parameter would be 0, and an end
    // does not count as inside.
    EXPECT_EQ(LinesIntersectAt(line(P(0, 0), P(8, 0)), line(P(0, -1), P(0, 1))), kNoParameter);
    // Upright and level lines are judged along their own extent.
    EXPECT_EQ(LinesIntersectAt(line(P(0, 0), P(8, 0)), line(P(2, 1), P(2, 3))), kNoParameter);
    // The level line would pass through the middle of the upright one if extended, but its own
    // span of 1 to 3 never reaches h = 0.
    EXPECT_EQ(LinesIntersectAt(line(P(0, -1), P(0, 1)), line(P(1, 0), P(3, 0))), kNoParameter);
    // Far-apart points do not overflow the line equation.
    EXPECT_EQ(LinesIntersectAt(line(P(-30000, 0), P(30000, 0)), line(P(0, -30000), P(0, 30000))),
              kFixedHalf);
}

TEST(SegmentGeometry, RootSearches) {
    const int64_t one = kFixedOne;
    struct Case {
        const char* name;
        // The values of the polynomial at its control points, the first and last being its values
        // at t = 0 and 1. Four equally spaced ones make it linear: from -1/4 to 3/4 it crosses
        // zero at 1/4.
        int64_t w[4];
        int32_t depth;
        double t, tolerance;  // t < 0: no root
    } cubics[] = {
        {"symmetric", {-one, -one, one, one}, kRootSearchDepth, 0.5, 1e-4},
        {"linear at a quarter",
         {-one / 4, one / 12, 5 * one / 12, 3 * one / 4},
         kRootSearchDepth,
         0.25,
         1e-4},
        {"all positive", {1, 5, one, 3}, kRootSearchDepth, -1, 0},
        {"all negative", {-1, -5, -one, -3}, kRootSearchDepth, -1, 0},
        {"within the band", {2, -2, 1, 0}, kRootSearchDepth, 0.5, 0},
        {"no depth", {-one, -one, one, one}, 0, -1, 0},
        {"one deep", {-one, -one, one, one}, 1, -1, 0},
        {"far beyond 16.16",
         {-(one << 14), one << 14, one << 14, one << 14},
         kRootSearchDepth,
         0.2063,
         1e-3},
    };
    // A search that runs out of depth reports no root even when one exists, as the symmetric
    // weights show at depths 0 and 1. In the last row (1 - t)^3 = 1/2 gives t = 0.2063.
    for (const Case& c : cubics) {
        const FixedNumber t = CubicRoot(c.w[0], c.w[1], c.w[2], c.w[3], c.depth);
        if (c.t < 0)
            EXPECT_EQ(t, kNoParameter) << c.name;
        else
            EXPECT_NEAR(t / kUnit, c.t, c.tolerance) << c.name;
    }
    // These rows leave the fourth weight unused. The touching one is (1 - 2t)^2, which is nearly
    // zero well to either side of 0.5, hence its wider tolerance. The early one solves 6t^2 - 8t +
    // 1 = 0, whose other root, about 1.19, lies beyond the curve.
    Case quadratics[] = {
        {"rising", {-one, 0, one}, kRootSearchDepth, 0.5, 1e-4},
        {"touching", {one, -one, one}, kRootSearchDepth, 0.5, 0.01},
        {"early", {-one, 3 * one, one}, kRootSearchDepth, 0.1396, 1e-3},
        {"positive", {one, 1, one}, kRootSearchDepth, -1, 0},
        {"within the band", {1, -1, 0}, kRootSearchDepth, 0.5, 0},
    };
    for (const Case& c : quadratics) {
        const FixedNumber t = QuadraticRoot(c.w[0], c.w[1], c.w[2], c.depth);
        if (c.t < 0)
            EXPECT_EQ(t, kNoParameter) << c.name;
        else
            EXPECT_NEAR(t / kUnit, c.t, c.tolerance) << c.name;
    }
}
