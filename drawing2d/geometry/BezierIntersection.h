#pragma once
#include "foundation/geometry/FixedBezier.h"

// Whether two segments of drawings cross, decided in 16.16 fixed point. Boxes of control
// points that merely touch count as overlapping.

// Where line b crosses line a, as a parameter strictly inside a, or kNoParameter. a's
// ends must lie strictly on opposite sides of b's line, and the crossing within b's
// range along the axis b extends most in.
FixedNumber LinesIntersectAt(const FixedBezier& a, const FixedBezier& b);
// Whether a quadratic or cubic crosses or touches the line segment: the root searches
// look for a crossing of the line's extension that lies on the segment. With
// ignoreSharedEnds a crossing near an end (t <= 0.1 or t >= 0.9) does not count when
// the two share an end point.
bool CurveCrossesLine(const FixedBezier& curve, const FixedBezier& line, bool ignoreSharedEnds);
// Halves the curves, taking turns, until their overlapping control boxes are at most 4
// units wide, or until both pieces lie within 4 units of their chords and the chords
// decide: they meet when they cross or come within 4 units.
bool CurvesIntersect(const FixedBezier& a, const FixedBezier& b);
// Segments that share an end point meet there: they intersect unless ignoreSharedEnds is
// set, and two lines that share one then never do.
bool BeziersIntersect(const FixedBezier& a, const FixedBezier& b, bool ignoreSharedEnds);
