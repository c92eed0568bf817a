#pragma once
#include <cstdint>

#include "foundation/geometry/FixedVector.h"

// Axis-aligned fixed-point boxes, grown point by point from the empty box. The empty box
// is inverted: every minimum is +32767.0 and every maximum -32767.0, so that the first
// point added makes minimum and maximum equal to it. A box counts as empty while
// max <= min on every axis, so a box of one point is still empty.
struct FixedBBox2 {
    FixedBBox2* SetEmpty();
    FixedBBox2* Set(const FixedVector2* newMin, const FixedVector2* newMax);
    FixedVector2* GetCenter(FixedVector2* out) const;
    FixedVector2* GetSize(FixedVector2* out) const;
    FixedNumber* GetLargerSide(FixedNumber* out) const;
    bool IsEmpty() const;
    FixedBBox2* ExtendToPoint(const FixedVector2* point);
    // True when both points lie beyond the same side of the box: a segment between them
    // cannot cross it.
    bool SegmentOutside(const FixedVector2* p, const FixedVector2* q) const;

    FixedVector2 min;
    FixedVector2 max;
};

struct FixedBBox3 {
    FixedBBox3* SetEmpty();
    FixedBBox3* Set(const FixedVector3* newMin, const FixedVector3* newMax);
    // A box centred on the origin reaching half to each side.
    FixedBBox3* SetSymmetric(const FixedVector3* half);
    FixedVector3* GetCenter(FixedVector3* out) const;
    FixedVector3* GetSize(FixedVector3* out) const;
    FixedNumber* GetLargestSide(FixedNumber* out) const;
    bool IsEmpty() const;
    FixedBBox3* ExtendToPoint(const FixedVector3* point);
    // Grows this box to hold other; an empty other changes nothing.
    FixedBBox3* Union(const FixedBBox3* other);
    // Every axis whose max < min becomes 0..0.
    FixedBBox3* ClearInvertedAxes();
    // Bit 0 of the index selects max.x, bit 1 max.z, bit 2 max.y; 8 is the centre and any
    // other index gives (0, 0, 0).
    FixedVector3* GetCorner(FixedVector3* out, int16_t index) const;

    FixedVector3 min;
    FixedVector3 max;
};
