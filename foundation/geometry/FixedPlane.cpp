/*
 * Measures signed distances from points to a plane, and uses them to move the plane and project
 * points; lines are intersected by the same normal and offset. Distances are true lengths only
 * while the stored normal is a unit vector.
 */
#include "foundation/geometry/FixedPlane.h"

#include <cstdlib>

FixedPlane* FixedPlane::Set(const FixedVector3* newNormal, const FixedNumber* offset) {
    FixedNumber length;
    newNormal->Normalized(&length, &normal);
    // The offset is stored as given, not divided by the old length: normal (0, 0, 2) with offset 3
    // gives the plane z + 3 = 0.
    d = *offset;
    return this;
}

FixedNumber* FixedPlane::Distance(FixedNumber* out, const FixedVector3* p) const {
    int32_t sum = WrapAdd(FixedProduct(p->x, normal.x), FixedProduct(p->y, normal.y));
    sum = WrapAdd(sum, FixedProduct(p->z, normal.z));
    *out = WrapAdd(sum, d);
    return out;
}

FixedPlane* FixedPlane::PassThrough(const FixedVector3* p) {
    FixedNumber distance;
    Distance(&distance, p);
    d = WrapSubtract(d, distance);
    return this;
}

FixedVector3* FixedPlane::Project(const FixedVector3* p, FixedVector3* out) const {
    FixedNumber distance;
    Distance(&distance, p);
    FixedNumber back = WrapNegate(distance);
    FixedVector3 offset;
    normal.Scaled(&offset, &back);
    return FixedVector3Add(out, p, &offset);
}

FixedVector3* FixedPlane::IntersectLine(const FixedVector3* origin, const FixedVector3* direction,
                                        FixedVector3* out) const {
    FixedNumber c;
    FixedVector3Dot(&c, direction, &normal);
    if (std::llabs(c.raw) <= kFixedEpsilon) {
        *out = *origin;
        return out;
    }
    FixedNumber s;
    FixedVector3Dot(&s, origin, &normal);
    s = WrapAdd(s, d);
    FixedNumber t;
    // The point is origin - t * direction. For the plane z = 5, origin z = 8 and direction (0, 0,
    // -2), t = 3 / -2 = -1.5 and the result has z = 8 - 3 = 5.
    FixedDivide(&t, &s, &c);
    FixedVector3 step;
    direction->Scaled(&step, &t);
    return FixedVector3Subtract(out, origin, &step);
}
