#pragma once

#include "foundation/geometry/FixedVector.h"

// A plane given by a unit normal and an offset d: the signed distance of p is
// normal . p + d. Distances use the checked multiply (failure 32000 on overflow).
struct FixedPlane {
    // The normal is normalised here; the caller need not pass a unit vector.
    FixedPlane* Set(const FixedVector3* newNormal, const FixedNumber* offset);
    FixedNumber* Distance(FixedNumber* out, const FixedVector3* p) const;
    // Moves the plane along its normal so that it contains p.
    FixedPlane* PassThrough(const FixedVector3* p);
    FixedVector3* Project(const FixedVector3* p, FixedVector3* out) const;
    // The point where the line meets the plane; the origin itself when the line runs
    // parallel to the plane within kFixedEpsilon.
    FixedVector3* IntersectLine(const FixedVector3* origin, const FixedVector3* direction,
                                FixedVector3* out) const;

    FixedVector3 normal;
    FixedNumber d;
};
