/*
 * Supplies the normals, scaled directions and cross products with which path geometry compares
 * tangents.
 */
#include "drawing2d/geometry/Tangents.h"

#include <algorithm>
#include <cstdlib>

FixedVector3 LeftNormal(const FixedVector3& tangent) {
    FixedNumber length;
    FixedVector3 unit;
    tangent.Normalized(&length, &unit);
    return {WrapNegate(unit.y), unit.x, unit.z};
}

FixedVector2 IntoUnitRange(FixedVector2 direction) {
    // Zero would never grow past one half, and the second loop below would not end.
    if (direction.x == 0 && direction.y == 0) return direction;
    auto larger = [&] {
        return std::max(std::abs(int64_t{direction.x}), std::abs(int64_t{direction.y}));
    };
    while (larger() > kFixedOne) direction.ShiftRightInPlace(1);
    while (larger() <= kFixedHalf) direction.ShiftLeftInPlace(1);
    // For example, (3.0, 1.0) is halved twice and becomes (0.75, 0.25).
    return direction;
}

FixedVector2 IntoUnitRange(const FixedVector3& direction) {
    return IntoUnitRange(FixedVector2{direction.x, direction.y});
}

int64_t ExactCross(const FixedVector2& a, const FixedVector2& b) {
    return int64_t{a.x} * b.y - int64_t{a.y} * b.x;
}
