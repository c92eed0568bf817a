/*
 * Sends rectangles, ovals, rounded rectangles and arcs to a recording port and compares the path
 * calls it received with expected ones. The expected curves are built by Quarter from the two end
 * points of a quarter ellipse, in the same fixed-point arithmetic, so most comparisons are exact.
 * Where an arc covers only part of a quadrant, a point computed in doubles and a small tolerance
 * are used instead. The port is cleared after each shape so that the next starts with an empty
 * record.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "drawing2d/ports/BezierShapes.h"
#include "tests/support/drawing2d/RecordingTestPort.h"

using test_support::PortCall;
using test_support::RecordingTestPort;

namespace {

// Coordinates are fixed-point with 16 fraction bits, so 0x10000 is 1.0 and the factor below is
// about 0.5523.
constexpr int32_t kOne = 0x10000;
constexpr int32_t kKappa = 0x8D63;

FixedVector2 P(double x, double y) {
    // The cast drops any remainder, but the whole and half values used here are exact: 0.5 becomes
    // 0x8000.
    return {static_cast<int32_t>(x * kOne), static_cast<int32_t>(y * kOne)};
}

int32_t Kappa(int32_t d) {
    // The product needs 64 bits before the shift. A negative distance rounds down and a positive
    // one towards zero: a distance of 1 unit gives 0, and -1 gives -1.
    return static_cast<int32_t>((int64_t{kKappa} * d) >> 16);
}

// The quarter arc's cubic, from the builders' rule.
PortCall Quarter(FixedVector2 from, FixedVector2 to, bool verticalFirst) {
    // The differences keep their signs, so the same rule serves arcs running in any direction.
    const int32_t dh = Kappa(to.x - from.x), dv = Kappa(to.y - from.y);
    // The flag tells whether the curve leaves its start vertically and arrives horizontally, or
    // the reverse. Each control point therefore shares one coordinate with the end point nearest
    // to it.
    if (verticalFirst) return {"CubicTo", {{from.x, from.y + dv}, {to.x - dh, to.y}, to}};
    return {"CubicTo", {{from.x + dh, from.y}, {to.x, to.y - dv}, to}};
}

PortCall Begin(FixedVector2 p) {
    return {"BeginPath", {p}};
}

PortCall Line(FixedVector2 p) {
    return {"LineTo", {p}};
}

const PortCall kEnd{"EndPath", {}};

// The point at t of the cubic ending a recorded call that starts at from, in doubles.
FixedVector2 CurveAt(FixedVector2 from, const PortCall& cubic, double t) {
    // A recorded cubic holds two controls and its end, so the start has to come from the caller.
    const FixedVector2 p[4] = {from, cubic.points[0], cubic.points[1], cubic.points[2]};
    // These weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
    const double w[4] = {std::pow(1 - t, 3), 3 * t * std::pow(1 - t, 2), 3 * t * t * (1 - t),
                         t * t * t};
    double x = 0, y = 0;
    for (int i = 0; i < 4; ++i) x += w[i] * p[i].x, y += w[i] * p[i].y;
    return {static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))};
}

void ExpectNear(FixedVector2 a, FixedVector2 b, const char* what) {
    // Four units are 4/65536 of a coordinate, room for rounding but not for a misplaced point.
    EXPECT_NEAR(a.x, b.x, 4) << what;
    EXPECT_NEAR(a.y, b.y, 4) << what;
}

class BezierShapes : public ::testing::Test {
protected:
    // An empty list demands that nothing was sent at all. Clearing at the end keeps one shape's
    // calls out of the next comparison.
    void ExpectCalls(const std::vector<PortCall>& expected, const char* name) {
        EXPECT_EQ(port.calls, expected) << name;
        EXPECT_TRUE(port.Faults().empty()) << name << ": " << port.Names();
        port.Clear();
    }

    RecordingTestPort port;
    TPaintStyle style;
    TTransform2D identity;
};

}  // namespace

TEST_F(BezierShapes, RectanglesAndOvals) {
    BezierRectangle(port, P(1, 2), P(5, 7), style, identity);
    // The outline goes along the left side first and returns to its start with an explicit line,
    // so four corners give five points.
    ExpectCalls({Begin(P(1, 2)), Line(P(1, 7)), Line(P(5, 7)), Line(P(5, 2)), Line(P(1, 2)), kEnd},
                "rectangle");

    TTransform2D shifted;
    const FixedVector2 offset = P(10, -1);
    shifted.SetTranslation(&offset);
    BezierRectangle(port, P(0, 0), P(1, 1), style, shifted);
    // Each corner is moved by (10, -1): (0, 0) arrives as (10, -1) and (1, 1) as (11, 0).
    ExpectCalls(
        {Begin(P(10, -1)), Line(P(10, 0)), Line(P(11, 0)), Line(P(11, -1)), Line(P(10, -1)), kEnd},
        "rectangle through a transform");

    BezierOval(port, P(0, 0), P(2, 2), style, identity);
    // The oval starts at the middle of its left side, and the flag alternates because each quarter
    // ends in the direction in which the next begins.
    ExpectCalls({Begin(P(0, 1)), Quarter(P(0, 1), P(1, 2), true), Quarter(P(1, 2), P(2, 1), false),
                 Quarter(P(2, 1), P(1, 0), true), Quarter(P(1, 0), P(0, 1), false), kEnd},
                "oval");
    // The rule above gives the documented first controls (0, 1 + kappa) and (1 - kappa, 2).
    EXPECT_EQ(Quarter(P(0, 1), P(1, 2), true).points[0].y, kOne + kKappa);
    EXPECT_EQ(Quarter(P(0, 1), P(1, 2), true).points[1].x, kOne - kKappa);

    // With equal end points the arc has no extent and must be left out, not sent as a cubic of
    // zero length.
    BezierQuarterArc(port, P(3, 3), P(3, 3), 1, identity);
    ExpectCalls({}, "quarter arc to its own start");
}

TEST_F(BezierShapes, RoundedRectangles) {
    BezierRoundRect(port, P(0, 0), P(4, 2), P(0, 0), style, identity);
    ExpectCalls({Begin(P(0, 0)), Line(P(0, 2)), Line(P(4, 2)), Line(P(4, 0)), Line(P(0, 0)), kEnd},
                "radius 0: the arcs are empty");

    BezierRoundRect(port, P(0, 0), P(4, 2), P(1, 0.5), style, identity);
    // The radius is 1 across and 0.5 down, so the left side runs from 0.5 to 1.5 and the long
    // sides from 1 to 3.
    ExpectCalls(
        {Begin(P(0, 0.5)), Line(P(0, 1.5)), Quarter(P(0, 1.5), P(1, 2), true), Line(P(3, 2)),
         Quarter(P(3, 2), P(4, 1.5), false), Line(P(4, 0.5)), Quarter(P(4, 0.5), P(3, 0), true),
         Line(P(1, 0)), Quarter(P(1, 0), P(0, 0.5), false), kEnd},
        "radius inside the box");

    // Radii beyond half the box stop at its middle: round ends.
    BezierRoundRect(port, P(0, 0), P(4, 2), P(3, 3), style, identity);
    // In a box of 4 by 2 the radius (3, 3) is held to (2, 1). The straight sides shrink to nothing
    // but their lines are still sent, such as the line to (0, 1) directly after beginning there.
    ExpectCalls({Begin(P(0, 1)), Line(P(0, 1)), Quarter(P(0, 1), P(2, 2), true), Line(P(2, 2)),
                 Quarter(P(2, 2), P(4, 1), false), Line(P(4, 1)), Quarter(P(4, 1), P(2, 0), true),
                 Line(P(2, 0)), Quarter(P(2, 0), P(0, 1), false), kEnd},
                "radius beyond half the box");
}

TEST_F(BezierShapes, Arcs) {
    const FixedNumber quarter = kFixedHalfPi, eighth = kFixedQuarterPi;
    // The first two numbers after the box are the start angle and the sweep, not the end angle.
    // With 0 as the next argument, the arc closes straight back to its start.
    BezierArc(port, P(-1, -1), P(1, 1), 0, quarter, 0, style, identity);
    ExpectCalls({Begin(P(1, 0)), Quarter(P(1, 0), P(0, 1), true), Line(P(1, 0)), kEnd},
                "a quarter closed by its chord");

    // With 1 instead of 0 the outline passes through the centre (0, 0) before it returns to the
    // start.
    BezierArc(port, P(-1, -1), P(1, 1), quarter, quarter, 1, style, identity);
    ExpectCalls(
        {Begin(P(0, 1)), Quarter(P(0, 1), P(-1, 0), false), Line(P(0, 0)), Line(P(0, 1)), kEnd},
        "a pie in the second quadrant");

    BezierArc(port, P(-1, -1), P(1, 1), 0, kFixedTwoPi, 0, style, identity);
    // 2 pi (0x6487F) falls a unit short of four quarters (4 x 0x19220): the last piece
    // stops just before its quadrant's end.
    ASSERT_EQ(port.Names(), "BeginPath CubicTo CubicTo CubicTo CubicTo LineTo EndPath");
    // The third quarter is still a full one and must match exactly; only the end of the fourth
    // needs the tolerance.
    EXPECT_EQ(port.calls[3], Quarter(P(-1, 0), P(0, -1), true));
    ExpectNear(port.calls[4].points[2], P(1, 0), "the whole ellipse closes");
    port.Clear();

    // From 45 to 135 degrees: half of quadrant 0, then half of quadrant 1.
    BezierArc(port, P(-1, -1), P(1, 1), eighth, quarter, 0, style, identity);
    ASSERT_EQ(port.Names(), "BeginPath CubicTo CubicTo LineTo EndPath");
    const PortCall q0 = Quarter(P(1, 0), P(0, 1), true), q1 = Quarter(P(0, 1), P(-1, 0), false);
    // A quarter arc is symmetric, so its 45 degree point lies at t = 0.5 of the full cubic.
    ExpectNear(port.calls[0].points[0], CurveAt(P(1, 0), q0, 0.5),
               "starts halfway along quadrant 0");
    // The two pieces must meet exactly on the axis, without tolerance.
    EXPECT_EQ(port.calls[1].points[2], P(0, 1));
    ExpectNear(port.calls[2].points[2], CurveAt(P(0, 1), q1, 0.5), "ends halfway along quadrant 1");
    port.Clear();

    // A negative start is taken in quadrant 3: from -45 to +45 degrees, symmetric in v.
    BezierArc(port, P(-1, -1), P(1, 1), -eighth.raw, quarter, 0, style, identity);
    ASSERT_EQ(port.Names(), "BeginPath CubicTo CubicTo LineTo EndPath");
    const FixedVector2 start = port.calls[0].points[0], end = port.calls[2].points[2];
    // Mirrored about the horizontal axis, start and end have equal x and opposite y.
    EXPECT_NEAR(start.x, end.x, 4);
    EXPECT_NEAR(start.y, -end.y, 4);
    EXPECT_EQ(port.calls[1].points[2], P(1, 0));
    // The signs place the start in the right quadrant, which symmetry alone would not: an arc with
    // both ends on the axis would also pass the checks above.
    EXPECT_GT(start.x, 0);
    EXPECT_LT(start.y, 0);
    port.Clear();

    // The sweep is tried at zero and at -1.0. The closing mode is 1, so the lines through the
    // centre must be missing as well.
    for (int32_t sweep : {0, -kOne}) {
        BezierArc(port, P(-1, -1), P(1, 1), 0, sweep, 1, style, identity);
        ExpectCalls({}, "a sweep of 0 or less sends nothing");
    }
}
