/*
 * Builds a displaced copy of a segment by moving each stored point along a combination of unit
 * normals. An end shared with a given neighbour gets its shift from both normals, passed in path
 * order, so offsetting either segment yields the same shift there and the copies stay joined.
 * Controls are shifted by the end normals, and for a cubic by the middle normal too. The source
 * segment is left unchanged.
 */
#include "drawing2d/geometry/SegmentOffset.h"

#include <algorithm>

#include "drawing2d/geometry/Tangents.h"

namespace {

// Keeps the divisor in Miter at 0.5 or more, so opposite normals do not divide by zero.
constexpr FixedNumber kCosineClamp = -kFixedHalf;

FixedNumber Dot(const FixedVector3& a, const FixedVector3& b) {
    FixedNumber dot;
    FixedVector3Dot(&dot, &a, &b);
    return dot;
}

FixedVector2 Scaled(FixedNumber scale, FixedNumber dx, FixedNumber dy) {
    return {FixedProduct(scale, dx), FixedProduct(scale, dy)};
}

// The miter of two normals: distance over (cosine, clamped, + 1) along their sum.
FixedVector2 Miter(const FixedVector3& a, const FixedVector3& b, FixedNumber distance) {
    // Normals (1, 0) and (0, 1) with distance 10 have cosine 0 and give the shift (10, 10), where
    // the two offset lines meet.
    const FixedNumber cosine = std::max(Dot(a, b).raw, kCosineClamp.raw);
    const FixedNumber scale = FixedQuotient(distance, WrapAdd(cosine, kFixedOne));
    return Scaled(scale, WrapAdd(a.x, b.x), WrapAdd(a.y, b.y));
}

// A cubic's control between an end normal and the middle normal: along their sum, or
// along their difference when they point apart.
FixedVector2 ControlShift(const FixedVector3& end, const FixedVector3& middle,
                          FixedNumber distance) {
    const FixedNumber dot = Dot(end, middle);
    // Either branch moves the control by exactly distance along the end normal. With end (1, 0),
    // middle (-0.6, 0.8) and distance 10, the scale is 10 / 1.6 = 6.25 and the shift (10, -5).
    // Picking the branch by sign keeps the divisor at 1 or more.
    if (dot >= 0)
        return Scaled(FixedQuotient(distance, WrapAdd(dot, kFixedOne)), WrapAdd(end.x, middle.x),
                      WrapAdd(end.y, middle.y));
    return Scaled(FixedQuotient(distance, WrapSubtract(kFixedOne, dot)),
                  WrapSubtract(end.x, middle.x), WrapSubtract(end.y, middle.y));
}

FixedVector3 NormalOf(const T2DSegment& segment, void (T2DSegment::*tangent)(FixedVector3*) const) {
    FixedVector3 t;
    (segment.*tangent)(&t);
    return LeftNormal(t);
}

}  // namespace

T2DSegment* OffsetSegmentCopy(const T2DSegment& segment, const T2DSegment* previous,
                              const T2DSegment* next, FixedNumber distance) {
    // Every shift first: a product that overflows raises before anything is made.
    const FixedVector3 ns = NormalOf(segment, &T2DSegment::StartTangent);
    const FixedVector3 ne = NormalOf(segment, &T2DSegment::EndTangent);
    FixedVector2 shifts[4];  // in stored order: start, end, controls
    shifts[0] = previous != nullptr
                    ? Miter(NormalOf(*previous, &T2DSegment::EndTangent), ns, distance)
                    : Scaled(distance, ns.x, ns.y);
    shifts[1] = next != nullptr ? Miter(ne, NormalOf(*next, &T2DSegment::StartTangent), distance)
                                : Scaled(distance, ne.x, ne.y);
    if (segment.Kind() == T2DSegment::kQuadratic) {
        shifts[2] = Miter(ns, ne, distance);
    } else if (segment.Kind() == T2DSegment::kCubic) {
        const FixedVector3 nm = NormalOf(segment, &T2DSegment::MiddleTangent);
        shifts[2] = ControlShift(ns, nm, distance);
        shifts[3] = ControlShift(ne, nm, distance);
    }
    T2DSegment* copy = segment.Clone();
    for (int32_t i = 0; i < copy->PointCount(); ++i) {
        PathPoint* point = copy->StoredPoint(i);
        // Shift i belongs to stored point i, so the array order above must match StoredPoint.
        point->x = WrapAdd(point->x, shifts[i].x);
        point->y = WrapAdd(point->y, shifts[i].y);
        point->UpdateMapped();
    }
    return copy;
}
