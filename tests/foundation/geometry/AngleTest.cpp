/*
 * Checks an angle kept as a sine, a cosine and a count of whole turns, all in 16.16 fixed point,
 * where k1 stands for 1.0. Degrees are computed from the sine and cosine plus 360 for each turn.
 * The two helpers convert between plain numbers and that form. Exact raw values are compared where
 * the fixed-point result itself matters, and tolerances are used elsewhere because the arithmetic
 * rounds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/geometry/FixedAngle.h"
#include "tests/support/foundation/FixedTestSupport.h"

namespace {

FixedAngle Degrees(int32_t degrees) {
    FixedAngle angle;
    // Whole degrees go into the upper 16 bits: 30 becomes 30 * 65536 = 1966080.
    FixedNumber d = degrees << 16;
    angle.SetDegrees(&d);
    return angle;
}

double DegreesOf(const FixedAngle& angle) {
    FixedNumber out;
    return angle.GetDegrees(&out)->raw / 65536.0;
}

}  // namespace

TEST(Angle, DegreesCountWholeTurns) {
    FixedAngle angle;
    EXPECT_EQ(angle.cos.raw, k1);
    EXPECT_EQ(angle.sin.raw, 0);
    FixedNumber minusOne = -k1, zero = 0, out;
    // The sine comes first: sine -1 and cosine 0 mean 270 degrees. One turn makes that 630, and -2
    // turns make it 270 - 720 = -450.
    angle.SetSinCos(&minusOne, &zero);
    angle.turns = 1;
    EXPECT_EQ(angle.GetDegrees(&out)->raw, 41287671);  // 630 through the fixed constants
    EXPECT_NEAR(out.raw / 65536.0, 630.0, 0.001);
    angle.turns = -2;
    EXPECT_NEAR(DegreesOf(angle), -450.0, 0.001);

    FixedAngle thirty = Degrees(30);
    EXPECT_NEAR(thirty.sin.raw / 65536.0, 0.5, 0.0002);
    EXPECT_NEAR(DegreesOf(thirty), 30.0, 0.02);
    FixedNumber s, c;
    thirty.GetSinCos(&s, &c);
    EXPECT_EQ(s.raw, thirty.sin.raw);
    EXPECT_EQ(c.raw, thirty.cos.raw);
}

TEST(Angle, AddingPastAFullTurnCountsIt) {
    FixedAngle angle = Degrees(150), step = Degrees(60);
    angle.AddInPlace(&step);  // 210: the sine turns negative while both were positive
    EXPECT_EQ(angle.turns, 1);
    EXPECT_NEAR(DegreesOf(angle), 360.0 + 210.0, 0.05);

    FixedAngle back = Degrees(-100), minus = Degrees(-100);
    back.AddInPlace(&minus);  // -200 wraps to +160
    // Two negative sines gave a positive one, which takes a turn off, so the total of 160 - 360 is
    // again -200.
    EXPECT_EQ(back.turns, -1);
    EXPECT_NEAR(DegreesOf(back), 160.0 - 360.0, 0.05);

    FixedAngle small = Degrees(10), other = Degrees(20);
    other.turns = 5;  // other's turns are not added
    small.AddInPlace(&other);
    EXPECT_EQ(small.turns, 0);
    EXPECT_NEAR(DegreesOf(small), 30.0, 0.05);
}

TEST(Angle, SubtractAndHalve) {
    FixedAngle a = Degrees(80), b = Degrees(20), difference;
    a.turns = 3;
    b.turns = 1;
    FixedAngleSubtract(&difference, &a, &b);
    // Unlike AddInPlace, subtraction does combine the turn counts: 3 - 1 = 2.
    EXPECT_EQ(difference.turns, 2);
    EXPECT_NEAR(difference.sin.raw / 65536.0, std::sin(60 * M_PI / 180), 0.0005);

    const struct {
        int32_t cos, sin, halfCos, halfSin;
    } cases[] = {
        {k1, 0, k1, 0},
        {-k1, 0, 0, k1},  // half a turn
        {0, k1, 46340, 46340},
        {0, -k1, 46340, -46340},
        {0x8000, -56756, 56755, -32768},  // -60 degrees
    };
    for (const auto& c : cases) {
        FixedAngle angle, half;
        FixedNumber s = c.sin, co = c.cos;
        // The count is set only to show that the half does not inherit it.
        angle.SetSinCos(&s, &co)->turns = 4;
        angle.Halved(&half);
        EXPECT_EQ(half.cos.raw, c.halfCos) << c.cos << "," << c.sin;
        EXPECT_EQ(half.sin.raw, c.halfSin) << c.cos << "," << c.sin;
        EXPECT_EQ(half.turns, 0);
    }
    FixedAngle beyond;
    FixedNumber s = 0, c = 3 * k1;  // a cosine beyond 1.0 is clamped first
    // The result is written into the angle being halved, so the input must be read before it is
    // overwritten.
    beyond.SetSinCos(&s, &c)->Halved(&beyond);
    EXPECT_EQ(beyond.cos.raw, k1);
    EXPECT_EQ(beyond.sin.raw, 0);
}
