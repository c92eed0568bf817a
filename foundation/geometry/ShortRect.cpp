/*
 * Does arithmetic on rectangles with 16-bit edges: intersection, union, moving, insetting, scaling
 * from one frame to another and snapping to a neighbour. Methods that write through a result
 * pointer work out the new edges before storing them, so the result may be the rectangle itself.
 * Moves, insets and sizes are computed in int and brought back to 16 bits through WrapShort.
 */
#include "foundation/geometry/ShortRect.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace {

// Maps one axis. The products need more than 32 bits for large frames, so they are formed
// in 64; a frame of no extent maps both edges onto the target's leading edge.
void MapAxis(int16_t* lead, int16_t* trail, int16_t fromLead, int16_t fromTrail, int16_t toLead,
             int16_t toTrail) {
    int64_t fromLength = int64_t{fromTrail} - fromLead;
    int64_t toLength = int64_t{toTrail} - toLead;
    if (fromLength == 0) {
        *lead = toLead;
        *trail = toLead;
        return;
    }
    // The leading edge is rounded down and the trailing edge up for positions inside the frame, so
    // a thin rectangle does not vanish when scaled down. From 0 to 10 onto 0 to 25, edges 3 and 5
    // give 75 / 10 = 7 and (125 + 9) / 10 = 13.
    int64_t newLead = toLead + (int64_t{*lead} - fromLead) * toLength / fromLength;
    int64_t newTrail =
        toLead + ((int64_t{*trail} - fromLead) * toLength + fromLength - 1) / fromLength;
    *lead = static_cast<int16_t>(newLead);
    *trail = static_cast<int16_t>(newTrail);
}

// The first vertical move among the candidates that lies within the tolerance.
bool PickClose(int32_t tolerance, std::initializer_list<int32_t> candidates, int32_t* chosen) {
    // The order of the candidates decides, not which is nearest. The comparison is strict, so a
    // tolerance of 0 picks nothing.
    for (int32_t candidate : candidates) {
        if (std::abs(candidate) < tolerance) {
            *chosen = candidate;
            return true;
        }
    }
    return false;
}

}  // namespace

ShortRect* ShortRect::Intersection(ShortRect* result, const ShortRect& other) const {
    // Rectangles that only touch take the other branch; the maxima and minima would give them an
    // empty rectangle with non-zero edges.
    if (other.left < right && left < other.right && other.top < bottom && top < other.bottom) {
        *result = {std::max(top, other.top), std::max(left, other.left),
                   std::min(bottom, other.bottom), std::min(right, other.right)};
    } else {
        *result = kZeroShortRect;
    }
    return result;
}

ShortRect* ShortRect::Union(ShortRect* result, const ShortRect& other) const {
    // Without these tests an all-zero operand would pull the union to the origin: 0 to 0 with 10
    // to 20 would give 0 to 20.
    if (IsZero()) {
        *result = other;
        return result;
    }
    if (other.IsZero()) {
        *result = *this;
        return result;
    }
    return UnionAll(result, other);
}

ShortRect* ShortRect::UnionAll(ShortRect* result, const ShortRect& other) const {
    *result = {std::min(top, other.top), std::min(left, other.left), std::max(bottom, other.bottom),
               std::max(right, other.right)};
    return result;
}

// Right and bottom move to the point itself, not one past it.
ShortRect* ShortRect::UnionPoint(ShortRect* result, const ShortPoint& point) const {
    *result = {std::min(top, point.v), std::min(left, point.h), std::max(bottom, point.v),
               std::max(right, point.h)};
    return result;
}

ShortRect* ShortRect::Offset(ShortRect* result, const ShortPoint& delta) const {
    *result = {WrapShort(top + delta.v), WrapShort(left + delta.h), WrapShort(bottom + delta.v),
               WrapShort(right + delta.h)};
    return result;
}

ShortRect* ShortRect::OffsetNegative(ShortRect* result, const ShortPoint& delta) const {
    *result = {WrapShort(top - delta.v), WrapShort(left - delta.h), WrapShort(bottom - delta.v),
               WrapShort(right - delta.h)};
    return result;
}

ShortRect* ShortRect::OffsetInPlace(ShortRect* result, int16_t dh, int16_t dv) {
    Offset(this, ShortPoint{dh, dv});
    // result is optional; SnapToEdges passes null.
    if (result != nullptr) *result = *this;
    return result;
}

// The edges are not kept from crossing: 10 to 14 inset by 3 becomes 13 to 11.
void ShortRect::Inset(const ShortPoint& d) {
    left = WrapShort(left + d.h);
    right = WrapShort(right - d.h);
    top = WrapShort(top + d.v);
    bottom = WrapShort(bottom - d.v);
}

ShortPoint* ShortRect::GetSize(ShortPoint* size) const {
    *size = {WrapShort(right - left), WrapShort(bottom - top)};
    return size;
}

ShortRect* ShortRect::MapBetween(ShortRect* result, const ShortRect& from,
                                 const ShortRect& to) const {
    // Working on a copy lets result also be from or to, which are still read for the second axis.
    ShortRect mapped = *this;
    MapAxis(&mapped.left, &mapped.right, from.left, from.right, to.left, to.right);
    MapAxis(&mapped.top, &mapped.bottom, from.top, from.bottom, to.top, to.bottom);
    *result = mapped;
    return result;
}

// Moves the rectangle without resizing it. The first horizontal distance within reach is final: if
// no vertical candidate fits it, nothing moves and the later cases are not tried. With tolerance 8
// and other spanning 0 to 100 both ways, a rectangle with left 103 and top 4 moves by -3 and -4.
bool ShortRect::SnapToEdges(const ShortRect& other, int16_t tolerance) {
    bool inner = tolerance < 0;
    // Widened first, since the magnitude of -32768 does not fit in 16 bits.
    int32_t reach = std::abs(int32_t{tolerance});
    auto close = [reach](int32_t distance) { return std::abs(distance) < reach; };
    // Beside the other (edge to opposite edge): align tops, else bottoms.
    auto beside = [&](int32_t* dy) {
        return PickClose(reach, {other.top - top, other.bottom - bottom}, dy);
    };
    // Same side as the other: align inside, or stack below or above it.
    auto aligned = [&](int32_t* dy) {
        if (inner) return PickClose(reach, {other.top - top, other.bottom - bottom}, dy);
        return PickClose(reach, {other.bottom - top, other.top - bottom}, dy);
    };

    int32_t dx = 0;
    int32_t dy = 0;
    bool snapped = false;
    // Each condition overwrites dx, so the move below uses the distance of the case that matched.
    if (dx = other.right - left; close(dx)) {
        snapped = beside(&dy);
    } else if (dx = other.left - left; close(dx)) {
        snapped = aligned(&dy);
    } else if (dx = other.left - right; close(dx)) {
        snapped = beside(&dy);
    } else if (dx = other.right - right; close(dx)) {
        snapped = aligned(&dy);
    }
    if (!snapped) return false;
    OffsetInPlace(nullptr, WrapShort(dx), WrapShort(dy));
    return true;
}
