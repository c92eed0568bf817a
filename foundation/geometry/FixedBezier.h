#pragma once
#include <cstdint>

#include "foundation/geometry/FixedMath.h"
#include "foundation/geometry/FixedVector.h"

// Line, quadratic and cubic segments of 2D drawings and glyph outlines. The first
// degree + 1 points are the control points p0 .. p_degree. Splitting is exact: the
// midpoint of two coordinates is the floor of their mean, computed without overflow.
struct FixedBezier {
    int32_t degree;  // 1 line, 2 quadratic, 3 cubic
    FixedVector2 points[4];
};

// Split at the parameter midpoint; both halves get the degree. A degree other than 1, 2
// or 3 gives halves with only the degree set.
void SplitBezier(const FixedBezier* in, FixedBezier* first, FixedBezier* second);
void SplitBezierLine(const FixedBezier* in, FixedBezier* first, FixedBezier* second);
void SplitBezierQuadratic(const FixedBezier* in, FixedBezier* first, FixedBezier* second);
void SplitBezierCubic(const FixedBezier* in, FixedBezier* first, FixedBezier* second);

// The box of the control points; for another degree the start values min 0x7FFFFFFF and
// max 0x80000001 come back.
void GetBezierBounds(const FixedBezier* curve, FixedNumber* minX, FixedNumber* maxX,
                     FixedNumber* minY, FixedNumber* maxY);
// Whether the directions p1 - p0 and p2 - p0 agree within about 5 degrees; a zero-length
// direction agrees with any.
bool BezierPointsAligned(FixedNumber x0, FixedNumber y0, FixedNumber x1, FixedNumber y1,
                         FixedNumber x2, FixedNumber y2);
bool IsBezierNearlyStraight(const FixedBezier* curve);

// Receives the end points of the pieces of a flattened segment, in order.
using BezierEmit = void (*)(void* context, const FixedNumber* x, const FixedNumber* y);
// Halves the segment until its control box is at most 4.0 on each side and emits the end
// point of each piece; the start point is the caller's. A segment reaching beyond
// +-12288.0, or of another degree than 1, 2 or 3, gives no points.
void FlattenBezier(const FixedBezier* curve, BezierEmit emit, void* context);
