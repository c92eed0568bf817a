/*
 * Builds, compares, multiplies and inverts 3x3 fixed-point matrices, and pairs them with a
 * translation to form affine transforms. The product helpers take the multiply routine as an
 * argument, so the checked and unchecked forms differ only in what they pass; the sums wrap in
 * both. Matrix inversion goes through double, and the transform's inverse then uses its result and
 * ok flag to derive the new translation.
 */
#include "foundation/geometry/FixedMatrix.h"

namespace {

using Product = FixedNumber (*)(int32_t, int32_t);

FixedNumber RowTimesVector(const FixedNumber* row, const FixedVector3* v, Product multiply) {
    int32_t sum = WrapAdd(multiply(row[0], v->x), multiply(row[1], v->y));
    return WrapAdd(sum, multiply(row[2], v->z));
}

FixedVector3* MultiplyVector(FixedVector3* out, const FixedMatrix3* m, const FixedVector3* v,
                             Product multiply) {
    FixedVector3 result;
    result.Set(RowTimesVector(m->m[0], v, multiply), RowTimesVector(m->m[1], v, multiply),
               RowTimesVector(m->m[2], v, multiply));
    *out = result;
    return out;
}

FixedMatrix3* Multiply(FixedMatrix3* out, const FixedMatrix3* a, const FixedMatrix3* b,
                       Product multiply) {
    // out may be a or b. Writing into it directly would overwrite entries that later sums still
    // have to read.
    FixedMatrix3 result;
    for (int32_t r = 0; r < 3; ++r) {
        for (int32_t c = 0; c < 3; ++c) {
            int32_t sum = 0;
            for (int32_t k = 0; k < 3; ++k) sum = WrapAdd(sum, multiply(a->m[r][k], b->m[k][c]));
            result.m[r][c] = sum;
        }
    }
    *out = result;
    return out;
}

FixedVector3 Column(const FixedMatrix3* m, int32_t c) {
    FixedVector3 v;
    v.Set(m->m[0][c], m->m[1][c], m->m[2][c]);
    return v;
}

void SetColumn(FixedMatrix3* m, int32_t c, const FixedVector3* v) {
    m->m[0][c] = v->x;
    m->m[1][c] = v->y;
    m->m[2][c] = v->z;
}

// a * b must fit the number range by itself, even when c would bring the result back: 200 * 200 *
// 0.001 raises 32000 because 40000 is beyond 32767, though the full product is about 40.
FixedNumber TripleProduct(FixedNumber a, FixedNumber b, FixedNumber c) {
    return FixedProduct(FixedProduct(a, b), c);
}

}  // namespace

FixedMatrix3* FixedMatrix3::SetIdentity() {
    return SetDiagonal(kFixedOne, kFixedOne, kFixedOne);
}

FixedMatrix3* FixedMatrix3::SetDiagonal(FixedNumber a, FixedNumber b, FixedNumber c) {
    for (auto& row : m)
        for (auto& entry : row) entry = kFixedZero;
    m[0][0] = a;
    m[1][1] = b;
    m[2][2] = c;
    return this;
}

bool FixedMatrix3::IsIdentity() const {
    FixedMatrix3 identity;
    identity.SetIdentity();
    return Equal(&identity);
}

bool FixedMatrix3::Equal(const FixedMatrix3* other) const {
    // Raw values are compared without tolerance, so a single entry off by one raw unit through
    // rounding makes the matrices unequal. IsIdentity inherits this.
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 3; ++c)
            if (m[r][c].raw != other->m[r][c].raw) return false;
    return true;
}

bool FixedMatrix3::IsEqualTo(const FixedMatrix3* other) const {
    return Equal(other);
}
bool FixedMatrix3::NotEqual(const FixedMatrix3* other) const {
    return !Equal(other);
}

FixedMatrix3* FixedMatrix3::SetColumns(const FixedVector3* c0, const FixedVector3* c1,
                                       const FixedVector3* c2) {
    SetColumn(this, 0, c0);
    SetColumn(this, 1, c1);
    SetColumn(this, 2, c2);
    return this;
}

void FixedMatrix3::GetColumns(FixedVector3* c0, FixedVector3* c1, FixedVector3* c2) const {
    *c0 = Column(this, 0);
    *c1 = Column(this, 1);
    *c2 = Column(this, 2);
}

FixedVector3* FixedMatrix3::GetColumn0(FixedVector3* out) const {
    return &(*out = Column(this, 0));
}
FixedVector3* FixedMatrix3::GetColumn1(FixedVector3* out) const {
    return &(*out = Column(this, 1));
}
FixedVector3* FixedMatrix3::GetColumn2(FixedVector3* out) const {
    return &(*out = Column(this, 2));
}

FixedMatrix3* FixedMatrix3::SetColumn0(const FixedVector3* v) {
    SetColumn(this, 0, v);
    return this;
}
FixedMatrix3* FixedMatrix3::SetColumn1(const FixedVector3* v) {
    SetColumn(this, 1, v);
    return this;
}
FixedMatrix3* FixedMatrix3::SetColumn2(const FixedVector3* v) {
    SetColumn(this, 2, v);
    return this;
}

FixedVector3* FixedMatrix3::MultiplyVectorChecked(const FixedVector3* v, FixedVector3* out) const {
    return MultiplyVector(out, this, v, FixedProduct);
}

// Divides the adjugate by the determinant in double, so only the final entries must fit the
// fixed-point range, not the intermediate products. For the diagonal (2, 4, 0.5) the determinant
// is 4 and the adjugate diagonal is (2, 1, 8), giving (0.5, 0.25, 2).
FixedMatrix3* FixedMatrix3::Inverted(FixedMatrix3* result, bool* ok) const {
    double e[3][3];
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 3; ++c) FixedToDouble(&m[r][c], &e[r][c]);
    double det = e[1][1] * (e[0][0] * e[2][2] - e[0][2] * e[2][0]) +
                 e[0][1] * (e[1][2] * e[2][0] - e[1][0] * e[2][2]) +
                 e[2][1] * (e[1][0] * e[0][2] - e[0][0] * e[1][2]);
    // A tiny determinant that is not exactly zero goes on to the division, where the large
    // quotients can raise 32000.
    if (det == 0.0) {
        if (ok != nullptr) *ok = false;
        return result->SetIdentity();
    }
    // Entry [r][c] is the cofactor of e[c][r]. Without this swap the quotient would be the
    // transpose of the inverse.
    double adjugate[3][3] = {
        {e[1][1] * e[2][2] - e[1][2] * e[2][1], e[0][2] * e[2][1] - e[0][1] * e[2][2],
         e[0][1] * e[1][2] - e[0][2] * e[1][1]},
        {e[1][2] * e[2][0] - e[1][0] * e[2][2], e[0][0] * e[2][2] - e[0][2] * e[2][0],
         e[0][2] * e[1][0] - e[0][0] * e[1][2]},
        {e[1][0] * e[2][1] - e[1][1] * e[2][0], e[0][1] * e[2][0] - e[0][0] * e[2][1],
         e[0][0] * e[1][1] - e[0][1] * e[1][0]},
    };
    // A conversion can raise 32000 partway through the loop; thanks to the local, result has not
    // been touched by then.
    FixedMatrix3 inverse;
    for (int32_t r = 0; r < 3; ++r) {
        for (int32_t c = 0; c < 3; ++c) {
            double entry = adjugate[r][c] / det;
            FixedFromDouble(&inverse.m[r][c], &entry);
        }
    }
    if (ok != nullptr) *ok = true;
    *result = inverse;
    return result;
}

FixedVector3* FixedMatrix3MultiplyVector(FixedVector3* out, const FixedMatrix3* m,
                                         const FixedVector3* v) {
    return MultiplyVector(out, m, v, FixedProductUnchecked);
}

FixedMatrix3* FixedMatrix3Multiply(FixedMatrix3* out, const FixedMatrix3* a,
                                   const FixedMatrix3* b) {
    return Multiply(out, a, b, FixedProductUnchecked);
}

FixedMatrix3* FixedMatrix3MultiplyChecked(FixedMatrix3* out, const FixedMatrix3* a,
                                          const FixedMatrix3* b) {
    return Multiply(out, a, b, FixedProduct);
}

// Adds the three products along the falling diagonals and subtracts the three along the rising
// ones. A matrix and its transpose have the same determinant, which is why rows or columns may be
// passed. Partial sums may wrap as long as the final value fits.
FixedNumber* FixedMatrix3Determinant(FixedNumber* out, const FixedVector3* r0,
                                     const FixedVector3* r1, const FixedVector3* r2) {
    int32_t sum = TripleProduct(r0->x, r1->y, r2->z);
    sum = WrapAdd(sum, TripleProduct(r0->y, r1->z, r2->x));
    sum = WrapAdd(sum, TripleProduct(r0->z, r1->x, r2->y));
    sum = WrapSubtract(sum, TripleProduct(r0->x, r1->z, r2->y));
    sum = WrapSubtract(sum, TripleProduct(r0->y, r1->x, r2->z));
    sum = WrapSubtract(sum, TripleProduct(r0->z, r1->y, r2->x));
    *out = sum;
    return out;
}

FixedAffineTransform::FixedAffineTransform() {
    // Inverted relies on this start: for a singular matrix with ok given, it leaves the
    // translation at zero.
    SetIdentity();
}

FixedAffineTransform* FixedAffineTransform::SetIdentity() {
    m.SetIdentity();
    t.Set(kFixedZero, kFixedZero, kFixedZero);
    return this;
}

FixedAffineTransform* FixedAffineTransform::Set(const FixedVector3* c0, const FixedVector3* c1,
                                                const FixedVector3* c2,
                                                const FixedVector3* translation) {
    m.SetColumns(c0, c1, c2);
    t = *translation;
    return this;
}

bool FixedAffineTransform::Equal(const FixedAffineTransform* other) const {
    return m.Equal(&other->m) && t.Equal(&other->t);
}

// Solving q = m * p + t for p gives inverse(m) * q - inverse(m) * t, so the new translation is the
// old one mapped by the inverse and negated. With m scaling by 2 and t = (6, 0, 0), the inverse
// scales by 0.5 and adds (-3, 0, 0).
FixedAffineTransform* FixedAffineTransform::Inverted(FixedAffineTransform* result, bool* ok) const {
    FixedAffineTransform inverse;
    m.Inverted(&inverse.m, ok);
    // ok has a meaning only after m.Inverted has set it. With ok null the singular case is not
    // told apart, and the result is then the identity matrix with translation -t.
    if (ok == nullptr || *ok) {
        FixedVector3 moved;
        FixedMatrix3MultiplyVector(&moved, &inverse.m, &t);
        moved.Scaled(&inverse.t, &kFixedMinusOne);
    }
    *result = inverse;
    return result;
}

FixedVector3* FixedAffineTransformApply(FixedVector3* out, const FixedAffineTransform* transform,
                                        const FixedVector3* p) {
    FixedVector3 mapped;
    FixedMatrix3MultiplyVector(&mapped, &transform->m, p);
    return FixedVector3Add(out, &mapped, &transform->t);
}
