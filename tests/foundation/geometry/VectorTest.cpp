/*
 * Checks fixed-point vector arithmetic for two, three and a variable number of components.
 * Components hold raw integers with 16 fraction bits, so 0x10000 stands for 1.0 and the expected
 * values are raw too. Operations write through an output pointer and many also return a pointer,
 * which lets a call sit directly inside an expectation. RaisedCode gives the failure code a call
 * raised, or 0 for none, which separates arithmetic that wraps quietly from arithmetic that fails.
 */
#include <gtest/gtest.h>

#include "foundation/geometry/FixedVector.h"
#include "tests/support/foundation/FixedTestSupport.h"

TEST(Vector, AdditionsAndShiftsWrapWithoutFailing) {
    FixedVector3 a = V3(0x7FFFFFFF, -4, 3), b = V3(1, 1, -5), out;
    EXPECT_EQ(RaisedCode([&] { FixedVector3Add(&out, &a, &b); }), 0);
    ExpectVector(out, INT32_MIN, -3, -2);
    // 1 - 0x7FFFFFFF is -0x7FFFFFFE, whose bit pattern is 0x80000002.
    ExpectVector(*FixedVector3Subtract(&out, &b, &a), static_cast<int32_t>(0x80000002u), 5, -8);
    ExpectVector(*a.Negated(&out), -0x7FFFFFFF, 4, -3);
    ExpectVector(*a.ShiftedRight(&out, 33), 0x3FFFFFFF, -2, 1);  // n modulo 32
    // Only the lowest bit survives a shift by 31. As 1, 1 and -5 are all odd, it lands in the sign
    // bit of each component.
    ExpectVector(*b.ShiftedLeft(&out, 31), INT32_MIN, INT32_MIN, INT32_MIN);
    // a.x wraps to INT32_MIN on the addition and back on the subtraction, so the pair restores a
    // exactly.
    a.AddInPlace(&b)->SubtractInPlace(&b);
    ExpectVector(a, 0x7FFFFFFF, -4, 3);

    FixedVector2 p = V2(-3, 6), q;
    // The shift rounds down: -3 becomes -2, where integer division would give -1.
    p.ShiftRightInPlace(1);
    EXPECT_TRUE(p.Equal(&(q = V2(-2, 3))));
    FixedVector2Add(&q, &p, &p);
    EXPECT_TRUE(q.NotEqual(&p));
}

TEST(Vector, ScalingTruncatesAndDivisionSaturates) {
    FixedNumber half = 0x8000, zero = 0;
    FixedVector2 p = V2(0x30000, -1), result;
    p.ScaleInPlace(&result, &half);
    EXPECT_TRUE(p.Equal(&result));
    EXPECT_EQ(p.x.raw, 0x18000);
    EXPECT_EQ(p.y.raw, -1);  // floor of -0.5 raw
    FixedVector2 q = V2(0x10000, -0x10000), divided;
    // A zero divisor yields a limit for each component: here the positive one gives kFixedMin and
    // the negative one kFixedMax.
    q.DividedBy(&divided, &zero);
    EXPECT_EQ(divided.x.raw, kFixedMin);
    EXPECT_EQ(divided.y.raw, kFixedMax);
    q.DivideInPlace(&result, &half);
    EXPECT_EQ(result.x.raw, 0x20000);

    FixedVector3 v = V3(0x7FFF0000, 2, 0), out;
    FixedNumber two = 0x20000;
    // Scaling wraps where a dot product would raise: 0x7FFF0000 doubled is 0xFFFE0000, which reads
    // as a negative number.
    EXPECT_EQ(RaisedCode([&] { v.Scaled(&out, &two); }), 0);
    ExpectVector(out, static_cast<int32_t>(0xFFFE0000u), 4, 0);
    v.DivideInPlace(&two);
    ExpectVector(v, 0x3FFF8000, 1, 0);
    v.ScaleInPlace(&two);
    ExpectVector(v, 0x7FFF0000, 2, 0);
}

TEST(Vector, DotProductsAreExactSumsAndChecked) {
    FixedVector3 big = V3(0x7FFF0000, 0, 0);
    FixedNumber out;
    EXPECT_EQ(RaisedCode([&] { FixedVector3Dot(&out, &big, &big); }), kFailFixedOverflow);
    FixedVector3 cross;
    EXPECT_EQ(RaisedCode([&] { FixedVector3Cross(&cross, &big, &big); }), 0);
    ExpectVector(cross, 0, 0, 0);

    // Two halves of a raw unit add up before the low bits are dropped.
    FixedVector2 a = V2(1, 1), b = V2(0x8000, 0x8000);
    // Each product is 0x8000, so shifting them one by one would give 0 + 0 instead of 1.
    EXPECT_EQ(FixedVector2Dot(&out, &a, &b)->raw, 1);
    // A sum that cancels stays valid even when one product alone would overflow.
    FixedVector2 c = V2(0x7FFF0000, 0x7FFF0000),
                 d = V2(0x7FFF0000, static_cast<int32_t>(0x80010000u));
    EXPECT_EQ(RaisedCode([&] { FixedVector2Dot(&out, &c, &d); }), 0);
    EXPECT_EQ(out.raw, 0);
    // The whole 64-bit sum overflowing is caught too.
    FixedVector3 e = V3(INT32_MIN, INT32_MIN, INT32_MIN);
    // Each square is 2^62, so two of them already pass the largest signed 64-bit value.
    EXPECT_EQ(RaisedCode([&] { FixedVector3Dot(&out, &e, &e); }), kFailFixedOverflow);

    Integer64 exact;
    FixedVector2Cross(&exact, &c, &d);
    // The result keeps all 64 bits with 32 of them as fraction. With X = 0x7FFF0000 it is -X*X -
    // X*X, which still fits.
    EXPECT_EQ(exact.ToInt64(), -2 * 0x7FFF0000LL * 0x7FFF0000LL);
    FixedVector3 x = V3(0x10000, 0, 0), y = V3(0, 0x10000, 0);
    ExpectVector(*FixedVector3Cross(&cross, &x, &y), 0, 0, 0x10000);
}

TEST(Vector, LengthsAndNormalising) {
    FixedVector3 v = V3(0x30000, 0x40000, 0), unit;
    FixedNumber length;
    EXPECT_EQ(v.Normalized(&length, &unit)->raw, 0x50000);
    // 3/5 * 65536 is 39321.6 and 4/5 * 65536 is 52428.8; both lose their fraction.
    ExpectVector(unit, 39321, 52428, 0);
    EXPECT_EQ(v.Length(&length)->raw, 0x50000);
    Integer64 squared;
    EXPECT_EQ(v.LengthSquared(&squared)->ToInt64(), 25LL << 32);

    FixedVector3 zero = V3(0, 0, 0);
    // Stale values show that normalising a zero vector writes zeros to the output instead of
    // leaving it untouched.
    unit = V3(5, 5, 5);
    EXPECT_EQ(zero.Normalized(&length, &unit)->raw, 0);
    ExpectVector(unit, 0, 0, 0);
    zero.NormalizeInPlace();
    ExpectVector(zero, 0, 0, 0);
    v.NormalizeInPlace();
    ExpectVector(v, 39321, 52428, 0);

    FixedVector2 p = V2(0, -0x70000), unit2;
    EXPECT_EQ(p.Normalized(&length, &unit2)->raw, 0x70000);
    EXPECT_EQ(unit2.y.raw, -0x10000);
    FixedVector2 far = V2(INT32_MIN, INT32_MIN);
    EXPECT_EQ(far.Length(&length)->raw, INT32_MAX);  // saturated, not undefined
}

TEST(Vector, NormalisingRoundsThroughSinglePrecision) {
    // The length is a single-precision float; each unit component is truncated from the
    // float quotient scaled by 65536.
    const struct {
        int32_t x, y, z, length, ux, uy, uz;
    } cases[] = {
        {0x10000, 0x20000, 0x30000, 245213, 17515, 35030, 52545},
        {0x12345, -0x6789, 1, 79135, 61750, -21950, 0},
        {7, 0, 0, 7, 0x10000, 0, 0},
        {-0x7FFF0000, 0x10000, 3, 0x7FFF0000, -0x10000, 2, 0},
        {0x1FFFF, 0x1FFFF, 0x1FFFF, 227021, 37837, 37837, 37837},
    };
    for (const auto& c : cases) {
        FixedVector3 v = V3(c.x, c.y, c.z), unit;
        FixedNumber length;
        // The second case shows that truncation goes toward zero: its length 79135.67 becomes
        // 79135, and its y of about -21950.05 becomes -21950, where rounding down would give
        // -21951.
        EXPECT_EQ(v.Normalized(&length, &unit)->raw, c.length) << c.x << "," << c.y << "," << c.z;
        ExpectVector(unit, c.ux, c.uy, c.uz);
        ExpectVector(*v.NormalizeInPlace(), c.ux, c.uy, c.uz);
    }
    FixedVector2 flat = V2(0x30000, -0x50000), unit;
    FixedNumber length;
    EXPECT_EQ(flat.Normalized(&length, &unit)->raw, 382137);
    EXPECT_EQ(unit.x.raw, 33717);
    EXPECT_EQ(unit.y.raw, -56196);
    FixedVector2 far = V2(0x7FFF0000, 0x7FFF0000);
    EXPECT_EQ(far.Normalized(&length, &unit)->raw, INT32_MAX);  // 3036907776 does not fit
    // The quotient uses the length before saturation: 0.70711 * 65536 is 46340.95. Dividing by
    // INT32_MAX would give about 65534.
    EXPECT_EQ(unit.x.raw, 46340);
}

TEST(Vector, VariableLengthVectorsOwnTheirStorage) {
    FixedVectorN small(3), large(6);
    for (int32_t i = 0; i < 6; ++i) large.At(i) = (i + 1) << 16;
    for (int32_t i = 0; i < 3; ++i) small.At(i) = 0x10000;
    FixedVectorN copy(large);
    copy.At(0) = 0;
    EXPECT_EQ(large.At(0).raw, 0x10000);
    EXPECT_EQ(copy.At(5).raw, 6 << 16);

    FixedVectorN difference(6);
    FixedVectorNSubtract(&difference, &large, &copy);
    EXPECT_EQ(difference.At(0).raw, 0x10000);
    EXPECT_EQ(difference.At(5).raw, 0);

    Integer64 dot;
    FixedVectorNDot(&dot, &large, &large);
    EXPECT_EQ(dot.ToInt64(), 91LL << 32);   // 1 + 4 + ... + 36
    FixedVectorNDot(&dot, &large, &small);  // only the components both have
    EXPECT_EQ(dot.ToInt64(), 6LL << 32);

    // The shorter vector bounds the copy in both directions, so small takes 1, 2 and 3 and keeps
    // its size.
    small.CopyFrom(&large);
    EXPECT_EQ(small.At(2).raw, 3 << 16);
    large.CopyFrom(&small);  // copies the three the other has
    EXPECT_EQ(large.At(3).raw, 4 << 16);
    // A negative count makes an empty vector.
    FixedVectorN empty(-2);
    EXPECT_EQ(empty.Count(), 0);
}
