#pragma once

#include "foundation/geometry/FixedVector.h"
#include "foundation/geometry/Integer64.h"

// Two 2D segments, p0-p1 and p3-p2 (only x and y of the points count), and the exact
// test whether they meet. The caller fills the points; Intersects leaves its three
// 32.32 cross products in the record: the denominator cross(p1 - p0, p2 - p3) and the
// numerators cross(p2 - p0, p2 - p3) and cross(p1 - p0, p2 - p0).
struct FixedSegmentPair {
    FixedSegmentPair() {}
    // True when both segment parameters lie in 0..1, end points included. Parallel or
    // degenerate segments (zero denominator) never meet, even when they overlap.
    bool Intersects();

    FixedVector3 p0;
    FixedVector3 p1;
    FixedVector3 p2;
    FixedVector3 p3;
    Integer64 denominator;
    Integer64 numerator1;
    Integer64 numerator2;
};
