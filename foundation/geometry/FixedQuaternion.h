#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/geometry/FixedAngle.h"
#include "foundation/geometry/FixedVector.h"

// Unit quaternions for animating rotations, and the rotation value of key frames.
//
// Products are checked multiplies (failure 32000 on overflow); every builder clamps its
// components to -1.0 .. +1.0. Matrix columns are those of a FixedMatrix3: c0 is
// (m00, m10, m20). The matrix of a quaternion (w, x, y, z) turns by the opposite angle of
// the usual convention, and the builders from vectors and columns follow the same one.
struct FixedQuaternion {
    FixedQuaternion();

    bool Equal(const FixedQuaternion* other) const;
    // The axis is expected to be of unit length.
    FixedQuaternion* SetAxisAngle(const FixedVector3* axis, const FixedAngle* angle);
    // Half the rotation angle.
    FixedAngle* GetHalfAngle(FixedAngle* result) const;
    FixedVector3* GetAxis(FixedVector3* out) const;
    // The quaternion of half the rotation.
    FixedQuaternion* Halved(FixedQuaternion* result) const;
    // The rotation taking a to b, for vectors taken as given.
    FixedQuaternion* SetFromVectors(const FixedVector3* a, const FixedVector3* b);
    // The rotation taking the direction from to the direction to; for opposite directions,
    // half a turn about fallback.
    FixedQuaternion* SetFromDirections(const FixedVector3* from, const FixedVector3* to,
                                       const FixedVector3* fallback);
    void GetColumns(FixedVector3* c0, FixedVector3* c1, FixedVector3* c2) const;
    FixedQuaternion* SetFromColumns(const FixedVector3* c0, const FixedVector3* c1,
                                    const FixedVector3* c2);
    // Spherical interpolation along the shorter path: t = 0 gives from, 1.0 gives to.
    FixedQuaternion* SetInterpolated(const FixedNumber* t, const FixedQuaternion* from,
                                     const FixedQuaternion* to);

    FixedNumber w;
    FixedNumber x;
    FixedNumber y;
    FixedNumber z;
};

// A rotation as key frames keep it: a quaternion, and the matrix it came from while that
// is still exact. A matrix of negative determinant is stored mirrored: its z row negated
// before conversion, and negated again on the way back.
struct FixedRotation {
    FixedRotation();

    FixedRotation* SetColumns(const FixedVector3* c0, const FixedVector3* c1,
                              const FixedVector3* c2);
    void GetColumns(FixedVector3* c0, FixedVector3* c1, FixedVector3* c2) const;
    bool Equal(const FixedRotation* other) const;
    FixedRotation* SetInterpolated(const FixedNumber* t, const FixedRotation* from,
                                   const FixedRotation* to);

    FixedQuaternion quaternion;
    uint8_t mirrored;
    uint8_t matrixExact;
    FixedVector3 columns[3];
};

// Text forms in the real-number form (FormatFixedReal with the given decimals):
// "w,x,y,z", and for a rotation the quaternion followed by ",1" when mirrored or ",0".
std::string FixedQuaternionText(const FixedQuaternion* q, int32_t decimals);
// The separator after each of the first three numbers is read and not checked.
size_t ParseFixedQuaternionText(std::string_view text, FixedQuaternion* q);
std::string FixedRotationText(const FixedRotation* r, int32_t decimals);
// Older text has no mirrored flag: a character other than "," after the quaternion is
// left unread and mirrored keeps its value.
size_t ParseFixedRotationText(std::string_view text, FixedRotation* r);
