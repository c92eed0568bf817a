#pragma once

#include <algorithm>
#include <bit>

#include "foundation/geometry/FixedVector.h"

namespace mesh_vectors {

inline bool AllWithin(const FixedVector3& v, int32_t low, int32_t high) {
    return v.x >= low && v.x <= high && v.y >= low && v.y <= high && v.z >= low && v.z <= high;
}

inline uint32_t Magnitude(int32_t v) {
    return v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
}

// Arithmetic shifts, 0 < n < 32.
inline void ShiftRight(FixedVector3* v, int32_t n) {
    v->x = v->x >> n;
    v->y = v->y >> n;
    v->z = v->z >> n;
}

}  // namespace mesh_vectors

// Halves the vector (an arithmetic shift of every component) until every component lies
// within [-1.0, 1.0]; then, unless it is zero, doubles it while every component lies
// strictly within (-0.25, 0.25). Mesh edges scaled so keep their cross products from
// overflowing or vanishing. Inline: the tessellator's corner tests call it in their inner
// loop. The shift counts come from the bit length of the largest part, as one-step loops
// would reach them (an arithmetic shift by k is k shifts by 1).
inline void ScaleIntoUnitRange(FixedVector3* vector) {
    using mesh_vectors::AllWithin;
    using mesh_vectors::Magnitude;
    using mesh_vectors::ShiftRight;
    const uint32_t largest =
        std::max({Magnitude(vector->x), Magnitude(vector->y), Magnitude(vector->z)});
    if (largest == 0) return;
    const int32_t bits = std::bit_width(largest);
    if (!AllWithin(*vector, kFixedMinusOne, kFixedOne)) {
        // Shifting the largest part by bits - 17 leaves it at 1.0 or more: no step too many.
        if (bits > 17) ShiftRight(vector, bits - 17);
        while (!AllWithin(*vector, kFixedMinusOne, kFixedOne)) ShiftRight(vector, 1);
        return;
    }
    // Strictly inside (-0.25, 0.25) is at most 0x3FFF raw: double until the largest part
    // reaches 0x4000.
    if (bits < 15) {
        vector->x = WrapShiftLeft(vector->x, 15 - bits);
        vector->y = WrapShiftLeft(vector->y, 15 - bits);
        vector->z = WrapShiftLeft(vector->z, 15 - bits);
    }
}

// Scales the vector by 1.0 / its length; a zero vector stays as it is.
void NormalizeVector(FixedVector3* vector);
