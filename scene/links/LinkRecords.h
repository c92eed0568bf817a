/*
 * Component-by-component copies between fixed-point vectors and matrices and the link records; the
 * values pass unscaled, so a matrix taken there and back is unchanged.
 */
#pragma once

#include "foundation/geometry/FixedMatrix.h"
#include "hostapi/LinkEntries.h"

// Conversions between the program's matrices (rows) and the transforms extensions see
// (columns, then origin).

inline KVLinkVector ToLinkVector(const FixedVector3& v) {
    return {v.x, v.y, v.z};
}

inline FixedVector3 FromLinkVector(const KVLinkVector& v) {
    FixedVector3 out;
    out.Set(v.x, v.y, v.z);
    return out;
}

// Column c gathers m[0][c], m[1][c] and m[2][c]: a value at m[2][0] ends up in columns[0].z.
inline void ToLinkColumns(const FixedMatrix3& matrix, KVLinkVector columns[3]) {
    for (int c = 0; c < 3; ++c) columns[c] = {matrix.m[0][c], matrix.m[1][c], matrix.m[2][c]};
}

inline void FromLinkColumns(const KVLinkVector columns[3], FixedMatrix3* matrix) {
    for (int c = 0; c < 3; ++c) {
        matrix->m[0][c] = columns[c].x;
        matrix->m[1][c] = columns[c].y;
        matrix->m[2][c] = columns[c].z;
    }
}

inline FixedMatrix3 ZeroMatrix() {
    FixedMatrix3 zero;
    zero.SetDiagonal(0, 0, 0);
    return zero;
}
