#pragma once
#include <cstdint>

#include "foundation/containers/ElementArray.h"
#include "hostapi/GeometryRecords.h"
#include "hostapi/PrimitiveEntries.h"

class TInstanciableBase;

// Turns one bicubic patch into triangles: its four boundary curves flattened into a closed
// outline (P0-P4-P8-P12, P12-P13-P14-P15, P15-P11-P7-P3, P3-P2-P1-P0), cut by ear
// clipping in the plane of the patch normal. Every triangle goes to the callback as a
// facet record: each vertex with the patch normal and the (u, v) of the primitive's UV
// space for the patch's index (asked for every triangle; 0 unless the space is linear),
// the patch's UV-space index and a zero state. The triangles run counter-clockwise seen
// from the side the normal points to. A patch without a normal (collapsed to a point or
// a line) gives none.
//
// A tolerance below kLeastTessellationTolerance counts as that: with less, rounding keeps
// the pieces of a curve from ever testing flat, and both halves of every piece would be
// split down to the depth limit.
inline constexpr FixedNumber kLeastTessellationTolerance{16};
inline constexpr int32_t kCurveDepthLimit = 64;

void TessellatePatch(const PatchRecord& patch, KVFacetProc callback, void* data,
                     FixedNumber tolerance, TInstanciableBase& primitive);

// Appends the points that flatten the cubic curve p0-c1-c2-p3 to the outline (an array of
// FixedVector3), p3 last and p0 not at all: halving the curve until each piece is flat
// within the tolerance or the depth runs out. A piece whose controls sit on its ends
// (c1 = p0, c2 = p3) is a straight edge with its controls at the chord's thirds.
void FlattenCurve(const FixedVector3& p0, const FixedVector3& c1, const FixedVector3& c2,
                  const FixedVector3& p3, ElementArray* outline, FixedNumber tolerance,
                  int32_t depth);
