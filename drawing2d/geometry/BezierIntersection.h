#pragma once
#include "foundation/geometry/FixedBezier.h"

// Whether two segments of drawings cross, decided in 16.16 fixed point. Boxes of control
// points that merely touch count as overlapping.

// Where line b crosses line a, as a parameter strictly inside a, or kNoParameter. a's
// ends must lie strictly on opposite sides of b's line, and the crossing within b's x
// range or, failing that, its y range.
FixedNumber LinesIntersectAt(const FixedBezier& a, const FixedBezier& b);
// The first crossing the root search finds of a quadratic or cubic with the line. With
// ignoreSharedEnds a crossing near an end (t <= 0.1 or t >= 0.9) does not count when
// the two share an end point.
bool CurveCrossesLine(const FixedBezier& curve, const FixedBezier& line, bool ignoreSharedEnds);
// Halves the curves until their overlapping control boxes are at most 4 units wide.
bool CurvesIntersect(const FixedBezier& a, const FixedBezier& b);
// Two lines that share an end point meet there: they intersect unless ignoreSharedEnds
// is set.
bool BeziersIntersect(const FixedBezier& a, const FixedBezier& b, bool ignoreSharedEnds);
