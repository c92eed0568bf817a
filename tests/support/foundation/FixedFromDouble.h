#pragma once
#include <array>
#include <cmath>
#include <cstdint>

#include "foundation/geometry/FixedVector.h"

// Fixed-point values written in tests as decimals, rounded to the nearest raw unit.
namespace fixed_test {

inline int32_t Raw(double value) {
    return static_cast<int32_t>(std::lround(value * 65536));
}
inline FixedVector3 V(double x, double y, double z) {
    return {Raw(x), Raw(y), Raw(z)};
}
// The raw coordinates, for comparisons that print them.
inline std::array<int32_t, 3> XYZ(const FixedVector3& v) {
    return {v.x, v.y, v.z};
}

}  // namespace fixed_test
