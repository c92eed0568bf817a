/*
 * Exercises a 64-bit integer made of a signed high and an unsigned low word by comparing it with
 * int64_t. Of and ToInt64 carry values in and out, while hi and lo are read directly where a carry
 * or borrow must show. The later tests cover the way back to 16.16 numbers through roots, the high
 * word and ratios, where results that do not fit saturate.
 */
#include <gtest/gtest.h>

#include "foundation/geometry/Integer64.h"

namespace {

Integer64 Of(int64_t v) {
    return Integer64::FromInt64(v);
}

}  // namespace

TEST(Integer64, WordsCarryAndBorrow) {
    Integer64 a = Of(0xFFFFFFFFLL), one = Of(1), out;
    a.Plus(&out, &one);
    EXPECT_EQ(out.hi, 1);
    EXPECT_EQ(out.lo, 0u);
    Integer64 zero = kInteger64Zero;
    zero.Minus(&out, &one);
    EXPECT_EQ(out.hi, -1);
    EXPECT_EQ(out.lo, 0xFFFFFFFFu);
    kInteger64One.Negated(&out);
    EXPECT_EQ(out.ToInt64(), kInteger64MinusOne.ToInt64());

    // 2^31 added twice gives 2^32, the words (1, 0). Subtracting kInteger64One then leaves zero,
    // so that constant is 2^32, or 1.0 in 32.32 form, and not the integer 1 that Of(1) gives.
    Integer64 sum = kInteger64Zero;
    sum.AddInPlace(&kInteger64TwoTo31)->AddInPlace(&kInteger64TwoTo31);
    EXPECT_TRUE(sum.Equal(1, 0));
    sum.SubtractInPlace(&kInteger64One)->NegateInPlace();
    EXPECT_TRUE(sum.Equal(0, 0));
    EXPECT_EQ(kInteger64Smallest.ToInt64(), -0x7FFFFFFE00000001LL);
}

TEST(Integer64, ComparisonsTakeTheHighWordSignedAndTheLowWordUnsigned) {
    Integer64 v = Of(-1);  // hi -1, lo 0xFFFFFFFF
    EXPECT_TRUE(v.LessThan(0, 0));
    // The high words are equal, so the low words decide; 0xFFFFFFFF is above 0 only as an unsigned
    // number.
    EXPECT_TRUE(v.GreaterThan(-1, 0));
    EXPECT_TRUE(v.GreaterOrEqual(-1, 0xFFFFFFFFu));
    EXPECT_TRUE(v.LessOrEqual(-1, 0xFFFFFFFFu));
    EXPECT_TRUE(Of(0x80000000LL).GreaterThan(0, 0x7FFFFFFFu));
    EXPECT_TRUE(v.NotEqual(0, 0xFFFFFFFFu));
    EXPECT_EQ(v.Sign(), -1);
    EXPECT_EQ(kInteger64Zero.Sign(), 0);
    EXPECT_EQ(Of(1).Sign(), 1);
    Integer64 set;
    EXPECT_EQ(Integer64::SetWords(&set, -2, 5)->ToInt64(), -2 * (1LL << 32) + 5);
}

TEST(Integer64, ShiftsAreArithmeticAcrossBothWords) {
    // From 32 places on, the result comes from the high word alone: 2^40 holds 256 there, and 256
    // >> 4 is 16. Negative values round down, so -5 >> 1 is -3.
    const struct {
        int64_t value;
        int32_t n;
        int64_t expected;
    } cases[] = {
        {1LL << 32, 30, 4},
        {-(1LL << 32), 1, -(1LL << 31)},
        {0x123456789ALL, 8, 0x123456789ALL >> 8},
        {-5, 1, -3},
        {1LL << 40, 36, 16},
        {-(1LL << 40), 36, -16},
        {7, 0, 7},
        {-1, 63, -1},
    };
    for (const auto& c : cases) {
        Integer64 v = Of(c.value), out;
        EXPECT_EQ(v.ShiftedRight(&out, c.n)->ToInt64(), c.expected) << c.value << " >> " << c.n;
        EXPECT_EQ(v.ShiftRightInPlace(c.n)->ToInt64(), c.expected);
    }
}

TEST(Integer64, ExactProductsSumsAndRoots) {
    FixedNumber a = 0x7FFF0000, b = static_cast<int32_t>(0x80010000u);
    Integer64 p;
    MultiplyToInteger64(&p, &a, &b);
    EXPECT_EQ(p.ToInt64(), static_cast<int64_t>(0x7FFF0000) * -0x7FFF0000LL);

    // Squares of raw 16.16 values are in 32.32 form, so the root is a raw 16.16 value again
    // without any shift.
    FixedNumber values[] = {0x30000, 0x40000, -0x7FFF0000};
    SumOfSquares(&p, 2, values);
    EXPECT_EQ(p.ToInt64(), 25LL << 32);  // 25.0 as 32.32
    FixedNumber root;
    EXPECT_EQ(Integer64SquareRoot(&root, &p)->raw, 0x50000);
    SumOfSquares(&p, 3, values);
    EXPECT_EQ(p.ToInt64(), (25LL << 32) + 0x7FFF0000LL * 0x7FFF0000LL);
    EXPECT_EQ(Of(-4).SquareRoot(), 0);
    EXPECT_EQ(kInteger64Largest.SquareRoot(), INT32_MAX);  // 3.04e9 does not fit
}

TEST(Integer64, HighWordIsTheFloor) {
    Integer64 v = Of((5LL << 32) + 7);
    EXPECT_EQ(Integer64HighWord(&v), 5);
    // In words this is hi -6 and lo 2^32 - 7, since the low word counts upward from the floor.
    v = Of(-(5LL << 32) - 7);  // -5.000...
    EXPECT_EQ(Integer64HighWord(&v), -6);
    v = Of(-(5LL << 32));
    EXPECT_EQ(Integer64HighWord(&v), -5);
}

TEST(Integer64, RatioSaturatesOutsideTheFixedRange) {
    // With a zero divisor the sign of a picks the limit, and 0 / 0 is 0. FixedDivide picks the
    // opposite limit for a zero divisor, so the two cannot be swapped.
    const struct {
        int64_t a, b;
        int32_t expected;
    } cases[] = {
        {1, 2, 0x8000},
        {-3, 2, -0x18000},
        {32767, 1, kFixedMax},
        {32768, 1, kFixedMax},
        {-40000, 1, kFixedMin},
        {1, 0, kFixedMax},
        {-1, 0, kFixedMin},
        {0, 0, 0},
        {1LL << 40, 1LL << 41, 0x8000},
    };
    for (const auto& c : cases) {
        Integer64 a = Of(c.a), b = Of(c.b);
        FixedNumber out;
        EXPECT_EQ(Integer64Ratio(&out, &a, &b)->raw, c.expected) << c.a << " / " << c.b;
    }
}
