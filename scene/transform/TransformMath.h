/*
 * Supplies the vector and matrix steps from which the transform's mappings are put together.
 * Helpers return new values and leave their operands alone, so a result can be stored over an
 * input. Turn with Scale goes forward, and TurnBack with DivideByScale goes back, apart from bits
 * lost to truncation.
 */
#pragma once

#include "foundation/geometry/FixedMatrix.h"
#include "foundation/geometry/FixedVector.h"

// The transform's arithmetic: truncated products summed with wrap-around, and the
// division by the scale, which saturates where the scale is 0 or the quotient leaves
// 32 bits.
namespace TransformMath {

inline FixedVector3 Vector(FixedNumber x, FixedNumber y, FixedNumber z) {
    FixedVector3 v;
    v.Set(x, y, z);
    return v;
}

inline FixedVector3 Add(const FixedVector3& a, const FixedVector3& b) {
    return Vector(WrapAdd(a.x, b.x), WrapAdd(a.y, b.y), WrapAdd(a.z, b.z));
}

inline FixedVector3 Subtract(const FixedVector3& a, const FixedVector3& b) {
    return Vector(WrapSubtract(a.x, b.x), WrapSubtract(a.y, b.y), WrapSubtract(a.z, b.z));
}

inline FixedVector3 Scale(const FixedVector3& v, FixedNumber s) {
    return Vector(FixedProductUnchecked(v.x, s), FixedProductUnchecked(v.y, s),
                  FixedProductUnchecked(v.z, s));
}

// Cannot restore what Scale truncated: raw 1 times 0.5 becomes raw 0, and dividing by 0.5 leaves
// it 0.
inline FixedVector3 DivideByScale(const FixedVector3& v, FixedNumber s) {
    return Vector(FixedQuotient(v.x, s), FixedQuotient(v.y, s), FixedQuotient(v.z, s));
}

// Each product is cut to 16.16 before the sum. Three terms of raw 1 by 0.5 therefore give 0,
// although the exact sum is 1.5 raw units; summing at full width would change results.
inline FixedNumber Dot(FixedNumber a0, FixedNumber a1, FixedNumber a2, const FixedVector3& v) {
    return WrapAdd(WrapAdd(FixedProductUnchecked(a0, v.x), FixedProductUnchecked(a1, v.y)),
                   FixedProductUnchecked(a2, v.z));
}

// R * v.
inline FixedVector3 Turn(const FixedMatrix3& r, const FixedVector3& v) {
    return Vector(Dot(r.m[0][0], r.m[0][1], r.m[0][2], v), Dot(r.m[1][0], r.m[1][1], r.m[1][2], v),
                  Dot(r.m[2][0], r.m[2][1], r.m[2][2], v));
}

// Transposed R * v.
inline FixedVector3 TurnBack(const FixedMatrix3& r, const FixedVector3& v) {
    // Passes the columns of R where Turn passes the rows, which saves building the transposed
    // matrix.
    return Vector(Dot(r.m[0][0], r.m[1][0], r.m[2][0], v), Dot(r.m[0][1], r.m[1][1], r.m[2][1], v),
                  Dot(r.m[0][2], r.m[1][2], r.m[2][2], v));
}

// The right factor acts first: turning by the product matches turning by b and then by a, up to
// truncation.
inline FixedMatrix3 Product(const FixedMatrix3& a, const FixedMatrix3& b) {
    FixedMatrix3 out;
    FixedMatrix3Multiply(&out, &a, &b);
    return out;
}

inline FixedMatrix3 Transposed(const FixedMatrix3& r) {
    FixedMatrix3 out;
    for (int r0 = 0; r0 < 3; ++r0)
        for (int c = 0; c < 3; ++c) out.m[r0][c] = r.m[c][r0];
    return out;
}

}  // namespace TransformMath
