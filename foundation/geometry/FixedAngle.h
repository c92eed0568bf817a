#pragma once
#include <cstdint>

#include "foundation/geometry/FixedMath.h"

// An angle kept as a unit direction (cos, sin) plus a count of whole turns, which counts
// only when the angle is converted to degrees. Products are checked multiplies.
struct FixedAngle {
    FixedAngle();

    void GetSinCos(FixedNumber* sinOut, FixedNumber* cosOut) const;
    // Both leave the turns as they are.
    FixedAngle* SetSinCos(const FixedNumber* newSin, const FixedNumber* newCos);
    FixedAngle* SetDegrees(const FixedNumber* degrees);
    // 0 .. 360 from the direction, plus 360 per turn.
    FixedNumber* GetDegrees(FixedNumber* out) const;
    // Adds other's direction; a pass through 0 or 360 degrees counts a turn up or down.
    // Other's turns are not added.
    FixedAngle* AddInPlace(const FixedAngle* other);
    // Half this angle, with no turns.
    FixedAngle* Halved(FixedAngle* result) const;

    FixedNumber cos;
    FixedNumber sin;
    int32_t turns;
};

FixedAngle* FixedAngleSubtract(FixedAngle* out, const FixedAngle* a, const FixedAngle* b);
