#pragma once
#include <cstdint>

#include "foundation/geometry/FixedVector.h"

// Directions as the path geometry compares them.

// The unit vector of the tangent turned a quarter left: (-uy, ux, uz); zero for a zero
// tangent.
FixedVector3 LeftNormal(const FixedVector3& tangent);
// The direction shifted by powers of two until its larger component lies in
// 0.5 .. 1.0 (a zero vector stays zero), so that products of two stay exact and small.
FixedVector2 IntoUnitRange(FixedVector2 direction);
FixedVector2 IntoUnitRange(const FixedVector3& direction);
// a.x b.y - a.y b.x, exactly, in units of 1/2^32: positive when b lies left of a.
int64_t ExactCross(const FixedVector2& a, const FixedVector2& b);
