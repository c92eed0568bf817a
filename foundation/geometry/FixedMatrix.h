#pragma once
#include <cstdint>

#include "foundation/geometry/FixedMath.h"
#include "foundation/geometry/FixedVector.h"

// A 3x3 fixed-point matrix stored by rows, m[row][column]; applied to a column vector it
// multiplies the rows by the vector. Its 36 bytes are the whole record of the rotation
// parameter value. Plain products use the unchecked multiply and wrap; the Checked forms
// and the determinant raise 32000 on overflow.
struct FixedMatrix3 {
    FixedMatrix3* SetIdentity();
    FixedMatrix3* SetDiagonal(FixedNumber a, FixedNumber b, FixedNumber c);
    bool IsIdentity() const;
    bool Equal(const FixedMatrix3* other) const;
    bool IsEqualTo(const FixedMatrix3* other) const;
    bool NotEqual(const FixedMatrix3* other) const;

    FixedMatrix3* SetColumns(const FixedVector3* c0, const FixedVector3* c1,
                             const FixedVector3* c2);
    void GetColumns(FixedVector3* c0, FixedVector3* c1, FixedVector3* c2) const;
    FixedVector3* GetColumn0(FixedVector3* out) const;
    FixedVector3* GetColumn1(FixedVector3* out) const;
    FixedVector3* GetColumn2(FixedVector3* out) const;
    FixedMatrix3* SetColumn0(const FixedVector3* v);
    FixedMatrix3* SetColumn1(const FixedVector3* v);
    FixedMatrix3* SetColumn2(const FixedVector3* v);

    FixedVector3* MultiplyVectorChecked(const FixedVector3* v, FixedVector3* out) const;
    // The inverse, computed in double. A singular matrix (determinant exactly 0) gives the
    // identity and *ok = false; otherwise *ok = true, and an entry beyond +-32767 raises 32000.
    FixedMatrix3* Inverted(FixedMatrix3* result, bool* ok) const;

    FixedNumber m[3][3];
};

static_assert(sizeof(FixedMatrix3) == 36);

FixedVector3* FixedMatrix3MultiplyVector(FixedVector3* out, const FixedMatrix3* m,
                                         const FixedVector3* v);
FixedMatrix3* FixedMatrix3Multiply(FixedMatrix3* out, const FixedMatrix3* a, const FixedMatrix3* b);
FixedMatrix3* FixedMatrix3MultiplyChecked(FixedMatrix3* out, const FixedMatrix3* a,
                                          const FixedMatrix3* b);
// The determinant of the matrix whose rows (or columns) are r0, r1, r2.
FixedNumber* FixedMatrix3Determinant(FixedNumber* out, const FixedVector3* r0,
                                     const FixedVector3* r1, const FixedVector3* r2);

// Maps p to m * p + t.
struct FixedAffineTransform {
    FixedAffineTransform();
    FixedAffineTransform* SetIdentity();
    FixedAffineTransform* Set(const FixedVector3* c0, const FixedVector3* c1,
                              const FixedVector3* c2, const FixedVector3* translation);
    bool Equal(const FixedAffineTransform* other) const;
    // With ok given, a singular matrix gives the identity transform.
    FixedAffineTransform* Inverted(FixedAffineTransform* result, bool* ok) const;

    FixedMatrix3 m;
    FixedVector3 t;
};

FixedVector3* FixedAffineTransformApply(FixedVector3* out, const FixedAffineTransform* transform,
                                        const FixedVector3* p);
