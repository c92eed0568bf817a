#pragma once
#include <cstdint>

#include "foundation/geometry/FixedMatrix.h"
#include "scene/shading/BoxFaceLayout.h"

// The frame a cylinder or sphere mapping measures in: its third axis is the mapping's
// axis and the first two follow round it in turn (y, z about x; z, x about y; x, y about
// z). An axis value other than 1, 2 and 4 is the free orientation, whose frame is the
// orientation applied to the object's coordinates. Directions found in the frame go back
// to the object's coordinates, so that they are the directions on the object's surface.
struct MappingFrame {
    explicit MappingFrame(int32_t axisValue)
        : oriented(axisValue != 1 && axisValue != 2 && axisValue != 4),
          axis(axisValue == 1 ? 0 : (axisValue == 2 ? 1 : 2)) {}

    FixedVector3 FromObject(const FixedVector3& v, const FixedMatrix3& orientation) const {
        FixedVector3 out;
        if (oriented) return *FixedMatrix3MultiplyVector(&out, &orientation, &v);
        return {BoxFaces::Component(v, First()), BoxFaces::Component(v, Second()),
                BoxFaces::Component(v, axis)};
    }

    FixedVector3 ToObject(const FixedVector3& f, const FixedMatrix3& inverse) const {
        FixedVector3 out;
        if (oriented) return *FixedMatrix3MultiplyVector(&out, &inverse, &f);
        BoxFaces::Component(out, First()) = f.x;
        BoxFaces::Component(out, Second()) = f.y;
        BoxFaces::Component(out, axis) = f.z;
        return out;
    }

    int32_t First() const { return (axis + 1) % 3; }
    int32_t Second() const { return (axis + 2) % 3; }

    bool oriented;
    int32_t axis;  // 0 x, 1 y, 2 z
};
