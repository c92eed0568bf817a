#pragma once
#include "foundation/geometry/FixedBezier.h"

// Lengths along a curve, measured over its flattened pieces: the curve is halved at its
// parameter midpoint until a piece's control box is below 5 units on both sides or the
// piece is nearly straight, and each piece counts as its chord. Each call keeps its
// running sums to itself.

FixedNumber FlattenedLength(const FixedBezier& curve);
// The parameter where the running length reaches distance, interpolated within its piece;
// 0 when no piece holds it (distance negative, or at or beyond the whole length).
FixedNumber FlattenedParameterAtLength(const FixedBezier& curve, FixedNumber distance);
