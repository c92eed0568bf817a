#pragma once

#include "foundation/geometry/FixedVector.h"

// Halves the vector (an arithmetic shift of every component) until every component lies
// within [-1.0, 1.0]; then, unless it is zero, doubles it while every component lies
// strictly within (-0.25, 0.25). Mesh edges scaled so keep their cross products from
// overflowing or vanishing.
void ScaleIntoUnitRange(FixedVector3* vector);

// Scales the vector by 1.0 / its length; a zero vector stays as it is.
void NormalizeVector(FixedVector3* vector);
