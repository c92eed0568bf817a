/*
 * Exercises 3x3 fixed-point matrices and affine transforms: element layout, products, determinants
 * and inverses. Values are raw 16.16 numbers, with k1 standing for 1.0, so results are compared
 * bit for bit. Many cases pair a plain operation with a checked one, or a singular matrix with an
 * overflowing one, because the two report trouble differently. Output goes through pointers that
 * the calls also return, which is why tests chain on the result.
 */
#include <gtest/gtest.h>

#include "foundation/geometry/FixedMatrix.h"
#include "tests/support/foundation/FixedTestSupport.h"

namespace {

// Entries fill the matrix row by row: the fourth lands in m[1][0]. Pass no more than nine, since a
// tenth would index a fourth row.
FixedMatrix3 Rows(std::initializer_list<int32_t> entries) {
    FixedMatrix3 m;
    int32_t i = 0;
    for (int32_t e : entries) {
        m.m[i / 3][i % 3] = e;
        ++i;
    }
    return m;
}

}  // namespace

TEST(Matrix, ColumnsIdentityAndComparisons) {
    FixedMatrix3 m;
    FixedVector3 c0 = V3(1, 2, 3), c1 = V3(4, 5, 6), c2 = V3(7, 8, 9);
    m.SetColumns(&c0, &c1, &c2);
    // The first index is the row and the second the column, so the top of column 1 is m[0][1] and
    // the bottom of column 0 is m[2][0].
    EXPECT_EQ(m.m[0][1].raw, 4);
    EXPECT_EQ(m.m[2][0].raw, 3);
    FixedVector3 a, b, c;
    m.GetColumns(&a, &b, &c);
    EXPECT_TRUE(a.Equal(&c0) && b.Equal(&c1) && c.Equal(&c2));
    EXPECT_TRUE(m.GetColumn2(&a)->Equal(&c2));
    m.SetColumn0(&c2)->SetColumn1(&c0)->SetColumn2(&c1);
    EXPECT_TRUE(m.GetColumn0(&a)->Equal(&c2));
    EXPECT_TRUE(m.GetColumn1(&a)->Equal(&c0));

    FixedMatrix3 identity;
    EXPECT_TRUE(identity.SetIdentity()->IsIdentity());
    FixedMatrix3 diagonal;
    // One raw unit off is enough to fail, as the identity test has no tolerance.
    diagonal.SetDiagonal(k1, k1, k1 + 1);
    EXPECT_FALSE(diagonal.IsIdentity());
    EXPECT_TRUE(diagonal.NotEqual(&identity));
    EXPECT_TRUE(identity.IsEqualTo(&identity));
}

TEST(Matrix, ProductsTruncateOrCheck) {
    FixedMatrix3 a = Rows({k1, 2 * k1, 0, 0, k1, 0, 0, 0, 0x8000});
    FixedMatrix3 b = Rows({k1, 0, 0, k1, k1, 0, 0, 0, 2 * k1});
    FixedMatrix3 ab;
    FixedMatrix3Multiply(&ab, &a, &b);
    // Equal takes a pointer, so b is overwritten to hold the expected product; its old value is
    // gone from here on.
    EXPECT_TRUE(ab.Equal(&(b = Rows({3 * k1, 2 * k1, 0, k1, k1, 0, 0, 0, k1}))));

    FixedVector3 v = V3(k1, k1, -3), out;
    FixedMatrix3MultiplyVector(&out, &a, &v);
    EXPECT_EQ(out.x.raw, 3 * k1);
    EXPECT_EQ(out.z.raw, -2);  // floor of -1.5 raw

    FixedMatrix3 big;
    // 0x40000000 is 16384.0, and times 4.0 it gives 65536.0, beyond the 16.16 range. The plain
    // product raises nothing and its value is not checked; only the checked one reports the
    // overflow.
    big.SetDiagonal(0x40000000, k1, k1);
    FixedVector3 four = V3(4 * k1, 0, 0);
    EXPECT_EQ(RaisedCode([&] { FixedMatrix3MultiplyVector(&out, &big, &four); }), 0);
    EXPECT_EQ(RaisedCode([&] { big.MultiplyVectorChecked(&four, &out); }), kFailFixedOverflow);
    FixedMatrix3 product;
    EXPECT_EQ(RaisedCode([&] { FixedMatrix3Multiply(&product, &big, &big); }), 0);
    EXPECT_EQ(RaisedCode([&] { FixedMatrix3MultiplyChecked(&product, &big, &big); }),
              kFailFixedOverflow);
    FixedMatrix3MultiplyChecked(&product, &a, &a);
    EXPECT_EQ(product.m[0][1].raw, 4 * k1);
}

TEST(Matrix, DeterminantOfRows) {
    FixedVector3 r0 = V3(2 * k1, 0, 0), r1 = V3(0, 3 * k1, 0), r2 = V3(0, 0, -k1);
    FixedNumber det;
    EXPECT_EQ(FixedMatrix3Determinant(&det, &r0, &r1, &r2)->raw, -6 * k1);
    FixedVector3 s0 = V3(k1, 2 * k1, 3 * k1), s1 = V3(4 * k1, 5 * k1, 6 * k1),
                 s2 = V3(7 * k1, 8 * k1, 10 * k1);
    EXPECT_EQ(FixedMatrix3Determinant(&det, &s0, &s1, &s2)->raw, -3 * k1);
    // 32767 * 32767 * -1 is far out of range, and the determinant has no silent variant here: it
    // raises.
    FixedVector3 huge = V3(0x7FFF0000, 0, 0), unit = V3(0, 0x7FFF0000, 0);
    EXPECT_EQ(RaisedCode([&] { FixedMatrix3Determinant(&det, &huge, &unit, &r2); }),
              kFailFixedOverflow);
}

TEST(Matrix, InverseOfSingularAndNearSingularMatrices) {
    // A singular matrix clears ok and raises nothing, while an invertible one whose inverse does
    // not fit raises. With 2 raw units on the diagonal the inverse is 65536 / 2 = 32768.0, one raw
    // unit above the maximum.
    const struct {
        FixedMatrix3 m;
        bool ok;
        int32_t code;
    } cases[] = {
        {Rows({k1, 2 * k1, 3 * k1, k1, 2 * k1, 3 * k1, 0, 0, k1}), false, 0},  // equal rows
        {Rows({0, 0, 0, 0, 0, 0, 0, 0, 0}), false, 0},
        {Rows({1, 0, 0, 0, 1, 0, 0, 0, 1}), true, kFailFixedOverflow},    // entries 65536.0
        {Rows({k1, 0, 0, 0, k1, 0, 0, 0, 2}), true, kFailFixedOverflow},  // 32768.0: just beyond
        {Rows({2 * k1, 0, 0, 0, 4 * k1, 0, 0, 0, 0x8000}), true, 0},
    };
    for (const auto& c : cases) {
        FixedMatrix3 inverse;
        // Neither the diagonal of fives nor the inverted flag below is an expected result, so both
        // must be written by the call to pass.
        inverse.SetDiagonal(5, 5, 5);
        bool ok = !c.ok;
        int32_t code = RaisedCode([&] { c.m.Inverted(&inverse, &ok); });
        EXPECT_EQ(code, c.code);
        // After a raise neither ok nor the inverse is compared, so the true in those rows is never
        // tested.
        if (code != 0) continue;
        EXPECT_EQ(ok, c.ok);
        if (!c.ok) {
            EXPECT_TRUE(inverse.IsIdentity());
        }
    }
    FixedMatrix3 scale = Rows({2 * k1, 0, 0, 0, 4 * k1, 0, 0, 0, 0x8000}), inverse;
    scale.Inverted(&inverse, nullptr);
    FixedMatrix3 expected = Rows({0x8000, 0, 0, 0, 0x4000, 0, 0, 0, 2 * k1});
    EXPECT_TRUE(inverse.Equal(&expected));

    // Near-singular but not singular: the inverse is large and rounded half away from zero.
    FixedMatrix3 near = Rows({k1, k1, 0, k1, k1 + 0x100, 0, 0, 0, k1});
    bool ok = false;
    EXPECT_EQ(RaisedCode([&] { near.Inverted(&inverse, &ok); }), 0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(inverse.m[0][0].raw, 257 * k1);
    EXPECT_EQ(inverse.m[0][1].raw, -256 * k1);
    FixedMatrix3 product;
    FixedMatrix3MultiplyChecked(&product, &near, &inverse);
    EXPECT_TRUE(product.IsIdentity());
}

TEST(Matrix, AffineInverse) {
    FixedAffineTransform transform;
    FixedVector3 c0 = V3(2 * k1, 0, 0), c1 = V3(0, 2 * k1, 0), c2 = V3(0, 0, 2 * k1);
    FixedVector3 t = V3(k1, -k1, 4 * k1);
    transform.Set(&c0, &c1, &c2, &t);
    FixedVector3 p = V3(k1, k1, k1), mapped, back;
    FixedAffineTransformApply(&mapped, &transform, &p);
    // The matrix applies before the translation: 2 * 1 + 4 = 6.
    EXPECT_EQ(mapped.z.raw, 6 * k1);
    FixedAffineTransform inverse;
    bool ok = false;
    transform.Inverted(&inverse, &ok);
    EXPECT_TRUE(ok);
    FixedAffineTransformApply(&back, &inverse, &mapped);
    EXPECT_TRUE(back.Equal(&p));

    FixedVector3 zero = V3(0, 0, 0);
    FixedAffineTransform singular;
    singular.Set(&c0, &zero, &c2, &t);
    singular.Inverted(&inverse, &ok);
    EXPECT_FALSE(ok);
    // With a flag to report through, a singular transform yields a default one. Assigning that
    // default to singular wipes it, hence the second Set below.
    EXPECT_TRUE(inverse.Equal(&(singular = FixedAffineTransform())));
    singular.Set(&c0, &zero, &c2, &t);
    // Without a flag the outcome differs: the matrix still becomes the identity, but the
    // translation is the negated original, here (-1, 1, -4).
    singular.Inverted(&inverse, nullptr);
    EXPECT_TRUE(inverse.m.IsIdentity());
    EXPECT_EQ(inverse.t.x.raw, -k1);
    EXPECT_EQ(inverse.t.y.raw, k1);
    EXPECT_EQ(inverse.t.z.raw, -4 * k1);
}
