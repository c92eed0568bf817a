#pragma once

#include "foundation/geometry/FixedBBox.h"
#include "foundation/geometry/FixedVector.h"

// The piece of a segment inside a box, as a volumetric light sees it.
struct ClippedPiece {
    FixedVector3 entry;
    FixedVector3 exit;
    // The entry and exit parameters (0 at the segment's start, 1 at its end) summed:
    // pieces are applied largest key first.
    FixedNumber key;
};

// The piece of a to b inside the box (slab method, in double precision), or false when
// the segment misses it or only touches it (exit not beyond entry).
bool ClipSegmentToBox(const FixedVector3& a, const FixedVector3& b, const FixedBBox3& box,
                      ClippedPiece* piece);
