#pragma once
#include <cstddef>
#include <cstdint>

#include "drawing2d/shapes/ShapeTypes.h"

// A point of a path, shared by the two segments that meet there and owned by them (or by
// the path, for end handles and a lone start point). The mapped position is where the
// point mapper puts it in the view; (x, y) when there is no mapper.
struct PathPoint {
    PathPoint() = default;
    PathPoint(FixedNumber atX, FixedNumber atY) : x(atX), y(atY), mappedX(atX), mappedY(atY) {}

    static void* operator new(size_t size);
    static void operator delete(void* address);

    PathPoint* Clone() const { return new PathPoint(*this); }
    void CopyPosition(const PathPoint* other, bool update);
    void SetMapper(TPointMapper* newMapper, bool update);
    void UpdateMapped();
    void Transform(const TTransform2D* transform, bool update);
    // A copy of a moved towards b by t (mapped position and depth too); for t exactly 0.5
    // the differences are halved by a shift. The flag and the mapper come from a.
    static PathPoint* Interpolate(const PathPoint* a, FixedNumber t, const PathPoint* b);

    FixedVector2 Position() const { return {x, y}; }
    FixedVector2 MappedPosition() const { return {mappedX, mappedY}; }
    // Exactly the same x and y.
    bool SameXY(const PathPoint* other) const { return x == other->x && y == other->y; }
    // Each of x, y and z within 4 units: a control this close to its anchor is no direction.
    bool Coincides(const PathPoint* other) const;

    FixedNumber x = 0, y = 0, z = 0;
    uint8_t selected = 0;
    FixedNumber mappedX = 0, mappedY = 0;
    TPointMapper* mapper = nullptr;
};

// Where a mapper puts (x, y) at the given depth; (x, y) itself without a mapper.
FixedVector2 MapThrough(TPointMapper* mapper, FixedNumber x, FixedNumber y, FixedNumber depth);
