/*
 * Pins down the 16.16 arithmetic: which operations floor, truncate or round, and which raise, wrap
 * or saturate when a result does not fit. The small helpers wrap the pointer-based functions so
 * that tables of raw values can drive them, and RaisedCode reports the failure a call raised, or
 * 0. Multiplication and conversion from double raise on overflow, while division quietly returns a
 * limit. The trigonometry tests compare exact raw results, so a changed constant or rounding shows
 * at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/geometry/FixedMath.h"
#include "tests/support/foundation/FixedTestSupport.h"

namespace {

// Operands and expected are raw values, with 0x10000 for 1.0; code is the failure to be raised, 0
// for none.
struct Case {
    int32_t a, b, expected, code;
};

FixedNumber Multiply(int32_t a, int32_t b) {
    FixedNumber x = a, y = b, out;
    return *FixedMultiply(&out, &x, &y);
}

FixedNumber Divide(int32_t a, int32_t b) {
    FixedNumber x = a, y = b, out;
    return *FixedDivide(&out, &x, &y);
}

FixedNumber FromDouble(double x) {
    FixedNumber out;
    return *FixedFromDouble(&out, &x);
}

}  // namespace

TEST(FixedMath, CheckedMultiplyFloorsAndRaisesWhenTheProductDoesNotFit) {
    // The product is taken in full and its low 16 bits are dropped with a floor: -0x18000 *
    // 0x10001 comes to -0x18001.8 in hexadecimal, hence -0x18002. 0x40000000 times 2.0 would be
    // 2^31, one more than 32 bits can hold, and raises, but -2^31 fits and is returned.
    const Case cases[] = {
        {0x7FFF0000, 0x10000, 0x7FFF0000, 0},
        {0x7FFF0000, 0x20000, 0, kFailFixedOverflow},
        {-0x18000, 0x10001, -0x18002, 0},  // -1.5 * (1 + 2^-16) floors
        {0x8000, 0x8000, 0x4000, 0},
        {-1, 1, -1, 0},  // floor, not truncation
        {0x40000000, 0x20000, 0, kFailFixedOverflow},
        {static_cast<int32_t>(0x80000000u), 0x10000, static_cast<int32_t>(0x80000000u), 0},
    };
    for (const Case& c : cases) {
        FixedNumber result;
        EXPECT_EQ(RaisedCode([&] { result = Multiply(c.a, c.b); }), c.code) << c.a << " * " << c.b;
        // After a raise the assignment inside the lambda is not reached, so there is no result to
        // compare.
        if (c.code == 0) {
            EXPECT_EQ(result.raw, c.expected) << c.a << " * " << c.b;
        }
    }
}

TEST(FixedMath, UncheckedMultiplyWraps) {
    // The full product is 0xFFFE0000; its 32 bits are kept as they are and read as -2.0.
    FixedNumber a = 0x7FFF0000, b = 0x20000, out;
    EXPECT_EQ(RaisedCode([&] { FixedMultiplyUnchecked(&out, &a, &b); }), 0);
    EXPECT_EQ(out.raw, static_cast<int32_t>(0xFFFE0000u));
}

TEST(FixedMath, MultiplyByIntegerIsExactAndChecked) {
    // The factor is a plain integer, not a 16.16 number: 3 * 0x8000 is 0x18000, or 1.5, with no
    // shift. Twice 0x40000000 is 2^31, the first value that no longer fits.
    int16_t three = 3, big = 2;
    FixedNumber half = 0x8000, large = 0x40000000, out;
    EXPECT_EQ(FixedMultiplyByInteger(&out, &three, &half)->raw, 0x18000);
    EXPECT_EQ(RaisedCode([&] { FixedMultiplyByInteger(&out, &big, &large); }), kFailFixedOverflow);
    FixedNumber in = 0x10000;
    // MultiplyBy changes the object itself as well as returning the product.
    EXPECT_EQ(in.MultiplyBy(&half).raw, 0x8000);
    EXPECT_EQ(in.raw, 0x8000);
}

TEST(FixedMath, DivisionSaturatesInsteadOfFailing) {
    // The quotient is a * 65536 / b. For 0x10000 / 2 that is 2^31, which does not fit, but for
    // 0x10000 / -2 it is -2^31, which does, so the two signs do not mirror each other. Unlike the
    // product above, it is cut toward zero: -0x10000 / 0x30000 is -21845.33 and gives -0x5555.
    const Case cases[] = {
        {0x10000, 0, kFixedMin, 0},  // a zero divisor counts as negative
        {-0x10000, 0, kFixedMax, 0},
        {0, 0, 0, 0},
        {0x10000, 2, kFixedMax, 0},  // abs(a) >> 15 equals abs(b)
        {0x10000, 3, 0x55555555, 0},
        {0x7FFF0000, 0x10000, 0x7FFF0000, 0},
        {-0x10000, 3, -0x55555555, 0},
        {-0x10000, -2, kFixedMax, 0},
        {0x10000, -2, INT32_MIN, 0},  // -32768.0 fits
        {0x30000, 0x20000, 0x18000, 0},
        {-0x10000, 0x30000, -0x5555, 0},  // truncated toward zero
        // At the 32-bit edge every quotient that fits is exact; the others saturate.
        {INT32_MIN, 0x10000, INT32_MIN, 0},
        {0x10000, INT32_MIN, -2, 0},
        {INT32_MIN, INT32_MIN, 0x10000, 0},
        {-0x40000000, 0x8000, INT32_MIN, 0},
        {0x40000000, -0x8000, INT32_MIN, 0},
        {0x40000000, 0x8000, kFixedMax, 0},
        {INT32_MIN, -0x10000, kFixedMax, 0},
        {INT32_MIN, 1, kFixedMin, 0},
        {INT32_MIN, 0, kFixedMax, 0},
    };
    for (const Case& c : cases) {
        FixedNumber result;
        EXPECT_EQ(RaisedCode([&] { result = Divide(c.a, c.b); }), 0);
        EXPECT_EQ(result.raw, c.expected) << c.a << " / " << c.b;
    }
    FixedNumber a = 0x30000, out;
    // An integer divisor of zero follows the same rule as a fixed one: a positive dividend gives
    // kFixedMin.
    int16_t two = 2, zero = 0;
    EXPECT_EQ(FixedDivideByInteger(&out, &a, &two)->raw, 0x18000);
    EXPECT_EQ(FixedDivideByInteger(&out, &a, &zero)->raw, kFixedMin);
}

TEST(FixedMath, ConversionFromDoubleRoundsHalvesAwayFromZero) {
    struct DoubleCase {
        double x;
        int32_t expected, code;
    };
    // The accepted range ends at 32767.0 on both sides, although the 32-bit value could hold a
    // little more, so 32767.01 raises. A NaN raises too. One raw unit is 1 / 65536, so half of it
    // is the least amount that rounds away from zero.
    const DoubleCase cases[] = {
        {32767.0, 0x7FFF0000, 0},
        {-32767.0, static_cast<int32_t>(0x80010000u), 0},
        {32767.01, kFixedMax, kFailFixedOverflow},
        {-32767.01, kFixedMin, kFailFixedOverflow},
        {std::numeric_limits<double>::quiet_NaN(), 0, kFailFixedOverflow},
        {0.5 / 65536, 1, 0},
        {-0.5 / 65536, -1, 0},
        {0.49 / 65536, 0, 0},
        {-0.49 / 65536, 0, 0},
        {1.5, 0x18000, 0},
        {0.0, 0, 0},
    };
    for (const DoubleCase& c : cases) {
        FixedNumber result;
        EXPECT_EQ(RaisedCode([&] { result = FromDouble(c.x); }), c.code) << c.x;
        if (c.code == 0) {
            EXPECT_EQ(result.raw, c.expected) << c.x;
        }
    }
    // Without a catch frame the raise returns and the saturated value is stored.
    EXPECT_EQ(FromDouble(1e9).raw, kFixedMax);
    // The unchecked form goes up to the 32-bit limit, past the 32767.0 at which the checked one
    // stops.
    EXPECT_EQ(FixedFromDoubleUnchecked(1e12).raw, INT32_MAX);

    double back;
    FixedNumber x = -0x18000;
    EXPECT_EQ(*FixedToDouble(&x, &back), -1.5);
}

TEST(FixedMath, RootsFloorsAndCeilings) {
    struct RootCase {
        int32_t x, root, clamped;
    };
    // Roots are floored: the root of 2.0 is about 92681.9 raw units and gives 0x16A09, which is
    // 92681. Negative input gives 0 without a raise, and the clamped form stops at 1.0.
    const RootCase cases[] = {
        {0x40000, 0x20000, 0x10000},
        {0x4000, 0x8000, 0x8000},
        {0x20000, 0x16A09, 0x10000},
        {0, 0, 0},
        {-0x10000, 0, 0},
        {0x7FFFFFFF, 0xB504F3, 0x10000},
    };
    for (const RootCase& c : cases) {
        FixedNumber x = c.x, out;
        EXPECT_EQ(FixedSquareRoot(&out, &x)->raw, c.root) << c.x;
        EXPECT_EQ(FixedSquareRootClamped(&out, &x)->raw, c.clamped) << c.x;
        EXPECT_EQ(x.SquareRoot(&out)->raw, c.root) << c.x;
    }
    FixedNumber three = 0x30000, four = 0x40000, out;
    EXPECT_EQ(FixedHypotenuse(&out, &three, &four)->raw, 0x50000);

    // Each row is input, floor, ceiling. A raw -1 lies just below zero, so its floor is -1.0 and
    // its ceiling 0.
    const int32_t floors[][3] = {{0x18000, 0x10000, 0x20000},
                                 {-0x18000, -0x20000, -0x10000},
                                 {0x20000, 0x20000, 0x20000},
                                 {-1, -0x10000, 0}};
    for (const auto& f : floors) {
        FixedNumber x = f[0];
        EXPECT_EQ(FixedFloor(&out, &x)->raw, f[1]) << f[0];
        EXPECT_EQ(FixedCeiling(&out, &x)->raw, f[2]) << f[0];
    }
}

TEST(FixedMath, TrigonometryInDoubleRoundedToNearest) {
    EXPECT_EQ(FixedSin(0).raw, 0);
    EXPECT_EQ(FixedCos(0).raw, 0x10000);
    EXPECT_EQ(FixedSin(0x8000).raw, 0x7ABC);  // sin 0.5
    EXPECT_EQ(FixedSin(kFixedHalfPi).raw, 0x10000);
    EXPECT_EQ(FixedAtan2(-1, 0).raw, 0x4B65F);  // 3 pi / 2, never negative
    EXPECT_EQ(FixedAtan2(0, 0).raw, 0);
    EXPECT_EQ(FixedAtan2(0, -5).raw, kFixedPi);
    EXPECT_EQ(FixedAtan2(-3, 3).raw, 0x57F6F);  // 7 pi / 4 from raw values in any unit

    FixedNumber sine, cosine;
    FixedSinCos(0, &sine, &cosine);
    EXPECT_EQ(sine.raw, 0);
    EXPECT_EQ(cosine.raw, 0x10000);
    // Degrees pass through a rounded factor, so the cosine is compared with that of the rounded
    // product and not with 0.
    FixedNumber ninety = 90 << 16;
    ninety.GetSinCosDegrees(&sine, &cosine);
    EXPECT_EQ(sine.raw, 0x10000);
    EXPECT_EQ(cosine.raw, FixedCos(FixedProductUnchecked(ninety, kFixedRadiansPerDegree)).raw);

    FixedNumber y = -0x10000, x = 0, angle;
    EXPECT_EQ(angle.SetAtan2(&y, &x).raw, 0x4B65F);
    // Exactly 270 degrees would be 17694720; the rounded angle and factor leave it 9 raw units
    // short.
    EXPECT_EQ(angle.SetAtan2Degrees(&y, &x).raw, 17694711);  // 270 through 57.2958 per radian
    FixedNumber degrees;
    EXPECT_EQ(FixedRadiansToDegrees(&degrees, &kFixedPi)->raw, 0xB3FFE7);
    // 90 * 0x478 is 102960, while a quarter turn is about 102944 raw units: the factor's rounding
    // error grows with the angle.
    EXPECT_EQ(FixedDegreesToRadians(&degrees, &ninety)->raw, 90 * 0x478);
}
