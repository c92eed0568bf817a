#pragma once
#include <cstdint>

#include "drawing2d/ports/TDrawingPort.h"

// Standard shapes sent into a port as one path each, every point mapped through the
// transform before it is sent. Curved parts are cubics of the quarter-ellipse
// approximation with kappa = 0.5522847498307935 (the fixed-point 0x8D63).

// One cubic from `from` to `to` (nothing when the two are equal). Vertical-first leaves
// `from` along the v axis and reaches `to` along the h axis; otherwise the other way.
void BezierQuarterArc(TDrawingPort& port, const FixedVector2& from, const FixedVector2& to,
                      uint8_t verticalFirst, const TTransform2D& transform);
// A closed path of four lines from the minimum corner, up the minimum h side first.
void BezierRectangle(TDrawingPort& port, const FixedVector2& minimum, const FixedVector2& maximum,
                     const TPaintStyle& style, const TTransform2D& transform);
// Corners rounded with the radii (rh, rv); a coordinate that a radius would push past the
// middle of the box is the middle, so large radii give round ends.
void BezierRoundRect(TDrawingPort& port, const FixedVector2& minimum, const FixedVector2& maximum,
                     const FixedVector2& radius, const TPaintStyle& style,
                     const TTransform2D& transform);
// Four quarter arcs from the middle of the minimum h side, counter-clockwise (v up).
void BezierOval(TDrawingPort& port, const FixedVector2& minimum, const FixedVector2& maximum,
                const TPaintStyle& style, const TTransform2D& transform);
// An elliptical arc in the box of the two corners, angles in radians counter-clockwise
// from the positive h axis when corner 1 is the minimum. Closed through the centre when pie
// is set, else by a chord. A sweep of 0 or less sends nothing.
void BezierArc(TDrawingPort& port, const FixedVector2& corner1, const FixedVector2& corner2,
               FixedNumber startAngle, FixedNumber sweepAngle, uint8_t pie,
               const TPaintStyle& style, const TTransform2D& transform);
// The piece of the quarter arc from -> to that starts at startAngle and spans pieceAngle
// (both within 0 .. pi/2, mapped linearly to the cubic's parameter): its start point and
// the three points of its cubic.
void BezierArcPiece(const FixedVector2& from, const FixedVector2& to, FixedNumber startAngle,
                    FixedNumber pieceAngle, uint8_t verticalFirst, FixedVector2 points[4]);
