/*
 * Pins points to 32-bit rectangles and offsets, insets, intersects and joins those rectangles.
 * Edge sums are formed in 64 bits and then wrapped back.
 */
#include "foundation/geometry/LongRect.h"

#include <algorithm>

void LongPoint::PinToRect(const LongRect& rect) {
    if (v < rect.top) v = rect.top;
    if (v > rect.bottom) v = rect.bottom;
    if (h < rect.left) h = rect.left;
    if (h > rect.right) h = rect.right;
}

// The new edges are complete before the store, so result may be this, as OffsetInPlace needs.
LongRect* LongRect::Offset(LongRect* result, const LongPoint& delta) const {
    *result = {WrapLong(int64_t{top} + delta.v), WrapLong(int64_t{left} + delta.h),
               WrapLong(int64_t{bottom} + delta.v), WrapLong(int64_t{right} + delta.h)};
    return result;
}

LongRect* LongRect::OffsetNegative(LongRect* result, const LongPoint& delta) const {
    LongPoint negated;
    return Offset(result, *delta.Negated(&negated));
}

void LongRect::InsetInPlace(const LongPoint& d) {
    *this = {WrapLong(int64_t{top} + d.v), WrapLong(int64_t{left} + d.h),
             WrapLong(int64_t{bottom} - d.v), WrapLong(int64_t{right} - d.h)};
}

LongRect* LongRect::Intersection(LongRect* result, const LongRect& other) const {
    // Disjoint rectangles produce crossed edges: rows 0..10 and 20..30 give top 20 and bottom 10,
    // which IsValid rejects.
    LongRect common{std::max(top, other.top), std::max(left, other.left),
                    std::min(bottom, other.bottom), std::min(right, other.right)};
    *result = common.IsValid() ? common : kZeroLongRect;
    return result;
}

// Empty rectangles are not skipped: joining with an all-zero one extends the result to the origin.
LongRect* LongRect::Union(LongRect* result, const LongRect& other) const {
    *result = {std::min(top, other.top), std::min(left, other.left), std::max(bottom, other.bottom),
               std::max(right, other.right)};
    return result;
}
