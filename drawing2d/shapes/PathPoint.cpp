/*
 * Moves, blends and compares path points while keeping a cached view position beside the real one.
 * Changing x, y, z or the mapper leaves that cache stale until UpdateMapped runs, so callers who
 * pass update as false must refresh it themselves.
 */
#include "drawing2d/shapes/PathPoint.h"

#include "foundation/memory/Memory.h"

namespace {

int32_t Between(int32_t a, FixedNumber t, int32_t b) {
    const int32_t difference = WrapSubtract(b, a);
    // The shift rounds down, so a difference of -3 becomes -2.
    if (t == kFixedHalf) return WrapAdd(a, difference >> 1);
    return WrapAdd(a, FixedProduct(difference, t));
}

bool Near(int32_t a, int32_t b) {
    // Taken in 64 bits so that far apart values can't wrap round and look close. A difference of 3
    // passes, 4 does not.
    const int64_t d = int64_t{a} - b;
    return d > -4 && d < 4;
}

}  // namespace

void* PathPoint::operator new(size_t size) {
    return AllocateZeroed(size);
}

void PathPoint::operator delete(void* address) {
    FreeObjectMemory(address);
}

void PathPoint::CopyPosition(const PathPoint* other, bool update) {
    x = other->x;
    y = other->y;
    if (update) UpdateMapped();
}

void PathPoint::SetMapper(TPointMapper* newMapper, bool update) {
    mapper = newMapper;
    if (update) UpdateMapped();
}

void PathPoint::UpdateMapped() {
    const FixedVector2 view = MapThrough(mapper, x, y, z);
    mappedX = view.x;
    mappedY = view.y;
}

void PathPoint::Transform(const TTransform2D* transform, bool update) {
    const FixedVector2 position = Position();
    const FixedVector2 moved = ApplyTransform2D(transform, &position);
    x = moved.x;
    y = moved.y;
    if (update) UpdateMapped();
}

PathPoint* PathPoint::Interpolate(const PathPoint* a, FixedNumber t, const PathPoint* b) {
    PathPoint* point = a->Clone();
    point->x = Between(a->x, t, b->x);
    point->y = Between(a->y, t, b->y);
    point->z = Between(a->z, t, b->z);
    // The cached positions are blended too, not mapped again, so a nonlinear mapper could put the
    // point elsewhere.
    point->mappedX = Between(a->mappedX, t, b->mappedX);
    point->mappedY = Between(a->mappedY, t, b->mappedY);
    return point;
}

bool PathPoint::Coincides(const PathPoint* other) const {
    return Near(x, other->x) && Near(y, other->y) && Near(z, other->z);
}

FixedVector2 MapThrough(TPointMapper* mapper, FixedNumber x, FixedNumber y, FixedNumber depth) {
    if (mapper == nullptr) return {x, y};
    FixedVector2 view;
    mapper->MapToView(FixedVector3{x, y, depth}, view);
    return view;
}
