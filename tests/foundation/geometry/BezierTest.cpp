/*
 * Checks splitting, bounds, straightness and flattening of fixed-point Bezier curves against raw
 * coordinates worked out by hand. Curve builds the input from a flat list of numbers, and Flatten
 * gathers what FlattenBezier hands to its callback, so that a test can compare plain points in
 * order. The start point is not among the emitted points; the last one is the curve's end point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/geometry/FixedBezier.h"
#include "tests/support/foundation/FixedTestSupport.h"

namespace {

// Even positions fill x and odd ones y, so {0, 0, 4, 8} gives (0, 0) and (4, 8). Points the list
// does not reach stay zero, which the cases with odd degrees rely on.
FixedBezier Curve(int32_t degree, std::initializer_list<int32_t> coordinates) {
    FixedBezier curve{};
    curve.degree = degree;
    int32_t i = 0;
    for (int32_t c : coordinates) {
        if (i % 2 == 0)
            curve.points[i / 2].x = c;
        else
            curve.points[i / 2].y = c;
        ++i;
    }
    return curve;
}

std::vector<FixedVector2> Flatten(const FixedBezier& curve) {
    std::vector<FixedVector2> points;
    // The lambda captures nothing, so the vector has to travel through the context pointer.
    FlattenBezier(
        &curve,
        [](void* context, const FixedNumber* x, const FixedNumber* y) {
            FixedVector2 p;
            static_cast<std::vector<FixedVector2>*>(context)->push_back(*p.Set(*x, *y));
        },
        &points);
    return points;
}

void ExpectPoint(const FixedVector2& p, int32_t x, int32_t y) {
    EXPECT_EQ(p.x.raw, x);
    EXPECT_EQ(p.y.raw, y);
}

}  // namespace

TEST(Bezier, SplittingRoundsMidpointsDown) {
    // Worked level by level with floors, the y values 0, 3, 3, 0 become 1, 3, 1, then 2, 2, then
    // 2.
    FixedBezier cubic = Curve(3, {0, 0, 0, 3, 3, 3, 3, 0}), first, second;
    SplitBezier(&cubic, &first, &second);
    EXPECT_EQ(first.degree, 3);
    ExpectPoint(first.points[3], 1, 2);
    ExpectPoint(second.points[0], 1, 2);
    ExpectPoint(first.points[1], 0, 1);
    ExpectPoint(second.points[3], 3, 0);

    FixedBezier extremes = Curve(1, {-1, 0x7FFFFFFF, -1, 0x7FFFFFFF});
    SplitBezier(&extremes, &first, &second);
    ExpectPoint(first.points[1], -1, 0x7FFFFFFF);  // no overflow
    FixedBezier mixed = Curve(1, {-3, INT32_MIN, 4, INT32_MAX});
    SplitBezier(&mixed, &first, &second);
    ExpectPoint(second.points[0], 0, -1);  // floor(1/2) and floor(-1/2)

    FixedBezier quadratic = Curve(2, {0, 0, 4, 8, 8, 0}), a, b;
    SplitBezier(&quadratic, &a, &b);
    ExpectPoint(a.points[1], 2, 4);
    ExpectPoint(a.points[2], 4, 4);
    ExpectPoint(b.points[1], 6, 4);
    ExpectPoint(b.points[2], 8, 0);

    // Degree 5 is handed on but no point is: c keeps the zeros from Curve instead of 9, 9.
    FixedBezier odd = Curve(5, {9, 9}), c = Curve(0, {}), d = Curve(0, {});
    SplitBezier(&odd, &c, &d);
    EXPECT_EQ(c.degree, 5);
    ExpectPoint(c.points[0], 0, 0);
}

TEST(Bezier, BoundsOfTheControlPoints) {
    FixedNumber minX, maxX, minY, maxY;
    FixedBezier quadratic = Curve(2, {5, -1, -7, 9, 3, 2, 100, 100});
    GetBezierBounds(&quadratic, &minX, &maxX, &minY, &maxY);
    EXPECT_EQ(minX.raw, -7);
    EXPECT_EQ(maxX.raw, 5);
    EXPECT_EQ(minY.raw, -1);
    EXPECT_EQ(maxY.raw, 9);  // the unused fourth point does not count
    // No control point is looked at for degree 4, so the result is an inverted range: minX at the
    // top of the 32-bit range and maxY near its bottom.
    FixedBezier other = Curve(4, {1, 1});
    GetBezierBounds(&other, &minX, &maxX, &minY, &maxY);
    EXPECT_EQ(minX.raw, 0x7FFFFFFF);
    EXPECT_EQ(maxY.raw, static_cast<int32_t>(0x80000001u));
}

TEST(Bezier, StraightnessWithinFiveDegrees) {
    // Puts p1 at 4 * k1 from p0, turned by the given angle away from a chord that lies on the x
    // axis.
    auto at = [](double degrees) {
        double r = degrees * M_PI / 180;
        return Curve(2, {0, 0, static_cast<int32_t>(std::cos(r) * 4 * k1),
                         static_cast<int32_t>(std::sin(r) * 4 * k1), 8 * k1, 0});
    };
    const struct {
        FixedBezier curve;
        bool straight;
    } cases[] = {
        {Curve(2, {0, 0, 4 * k1, 0, 8 * k1, 0}), true},
        {at(10), false},
        {at(4), true},
        {at(6), false},
        {Curve(2, {k1, k1, k1, k1, 8 * k1, 3 * k1}), true},  // p1 = p0
        {Curve(2, {0, 0, -k1, 0, 8 * k1, 0}), false},        // backwards
        {Curve(1, {0, 0, 5, 9}), true},
        {Curve(3, {0, 0, k1, 0, 7 * k1, 0, 8 * k1, 0}), true},
        {Curve(3, {0, 0, k1, 0, 7 * k1, 2 * k1, 8 * k1, 0}), false},
        {Curve(7, {}), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsBezierNearlyStraight(&c.curve), c.straight)
            << c.curve.degree << ": " << c.curve.points[1].x << "," << c.curve.points[1].y;
}

TEST(Bezier, FlatteningHalvesUntilTheBoxIsSmall) {
    // A box of exactly 4 * k1 still counts as small. One raw unit more in width, as in the next
    // curve, forces one split and so two points.
    FixedBezier small = Curve(3, {0, 0, 0, 4 * k1, 4 * k1, 4 * k1, 4 * k1, 0});
    std::vector<FixedVector2> points = Flatten(small);
    ASSERT_EQ(points.size(), 1u);
    ExpectPoint(points[0], 4 * k1, 0);

    FixedBezier wider = Curve(3, {0, 0, 0, 4 * k1, 4 * k1 + 1, 4 * k1, 4 * k1 + 1, 0});
    points = Flatten(wider);
    ASSERT_EQ(points.size(), 2u);
    ExpectPoint(points[1], 4 * k1 + 1, 0);

    // A control point this far out gives no points at all, and so does an unknown degree, so a
    // caller must be ready for an empty result.
    FixedBezier far = Curve(2, {0, 0, 0x30000001, 0, 0, 0});
    EXPECT_TRUE(Flatten(far).empty());
    FixedBezier odd = Curve(9, {});
    EXPECT_TRUE(Flatten(odd).empty());

    // A large arc: every emitted piece is short and the pieces end at the end point.
    FixedBezier arc = Curve(2, {-1000 * k1, 0, 0, 2000 * k1, 1000 * k1, 0});
    points = Flatten(arc);
    ASSERT_GT(points.size(), 100u);
    ExpectPoint(points.back(), 1000 * k1, 0);
    // The first step is measured from the curve itself because its start point is not emitted.
    FixedVector2 previous = arc.points[0];
    for (const FixedVector2& p : points) {
        EXPECT_LE(std::abs(p.x.raw - previous.x.raw), 4 * k1);
        previous = p;
    }
}
