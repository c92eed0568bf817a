// Turning a transform: about an axis, from one direction to another, towards a target,
// and onto the nearest axis-aligned rotation.

#include <cstdlib>

#include "foundation/geometry/FixedAngle.h"
#include "foundation/geometry/FixedQuaternion.h"
#include "scene/transform/Transform.h"
#include "scene/transform/TransformMath.h"

using namespace TransformMath;

namespace {

FixedMatrix3 MatrixOf(const FixedQuaternion& q) {
    FixedVector3 c0, c1, c2;
    q.GetColumns(&c0, &c1, &c2);
    FixedMatrix3 m;
    m.SetColumns(&c0, &c1, &c2);
    return m;
}

// Widened to 64 bits because the magnitude of the lowest 32-bit value does not fit in 32 bits.
int64_t Magnitude(FixedNumber x) {
    return std::llabs(int64_t{x.raw});
}

// Zero counts as positive, so the result is never 0. SnapToAxes relies on this, as it takes a
// nonzero entry to mean a used row.
FixedNumber Unit(FixedNumber x) {
    return x.raw < 0 ? kFixedMinusOne : kFixedOne;
}

// Rotation and position about the centre with overflow-tested products; the rotation is
// set before the position is computed, and stays set when that fails.
void TurnAbout(TTransform& transform, const FixedVector3& centre, const FixedMatrix3& m,
               const FixedMatrix3& rotation, const FixedVector3& position) {
    FixedMatrix3 turned;
    FixedMatrix3MultiplyChecked(&turned, &m, &rotation);
    transform.SetRotation(turned);
    // Moving the position carries the whole object round the centre, because the hot point lands
    // on it; hot point and scale need no change.
    FixedVector3 offset = Subtract(position, centre);
    FixedVector3 moved;
    m.MultiplyVectorChecked(&offset, &moved);
    transform.SetPosition(Add(centre, moved));
}

}  // namespace

void TTransform::RotateAboutAxis(const FixedVector3& centre, FixedNumber sinValue,
                                 FixedNumber cosValue, const FixedVector3& axis,
                                 FixedNumber stepDegrees) {
    const FixedMatrix3 rotation = rotation_;
    const FixedVector3 position = GetPosition();
    FixedNumber length;
    FixedVector3 unit;
    axis.Normalized(&length, &unit);
    if (stepDegrees.raw != 0) {
        FixedNumber angle;
        angle.SetAtan2Degrees(&sinValue, &cosValue);
        const int64_t step = stepDegrees.raw;
        // Adding half a step before the whole-number division rounds a positive angle to the
        // nearest multiple. With steps of 15 degrees, 23 gives 30.5 / 15 = 2 steps, so 30, while
        // 22 gives 29.5 / 15 = 1 step, so 15.
        const int64_t snapped = step * ((angle.raw + step / 2) / step);
        angle = static_cast<int32_t>(snapped);
        angle.GetSinCosDegrees(&sinValue, &cosValue);
    }
    FixedAngle turn;
    turn.SetSinCos(&sinValue, &cosValue);
    FixedQuaternion q;
    q.SetAxisAngle(&unit, &turn);
    TurnAbout(*this, centre, MatrixOf(q), rotation, position);
}

void TTransform::RotateFromTo(const FixedVector3& centre, const FixedVector3& from,
                              const FixedVector3& to, const FixedVector3& fallbackAxis,
                              FixedNumber step) {
    const FixedMatrix3 rotation = rotation_;
    const FixedVector3 position = GetPosition();
    FixedQuaternion q;
    q.SetFromDirections(&from, &to, &fallbackAxis);
    // A step below one whole degree snaps nothing.
    const int32_t wholeStep = step.raw >> 16;
    if (wholeStep != 0) {
        FixedAngle half;
        q.GetHalfAngle(&half);
        FixedNumber halfDegrees;
        half.GetDegrees(&halfDegrees);
        const int32_t h = halfDegrees.raw >> 16;
        // h is the half angle in whole degrees, so 2 * h is the full turn without the fraction.
        // With a step of 15, h = 11 gives (7 + 22) / 15 = 1 and so 15 degrees; h = 12 gives (7 +
        // 24) / 15 = 2 and so 30.
        const int32_t degrees = wholeStep * ((wholeStep / 2 + 2 * h) / wholeStep);
        FixedVector3 axis;
        q.GetAxis(&axis);
        FixedNumber length;
        FixedVector3 unit;
        axis.Normalized(&length, &unit);
        FixedAngle angle;
        FixedNumber snapped = WrapShiftLeft(degrees, 16);
        angle.SetDegrees(&snapped);
        q.SetAxisAngle(&unit, &angle);
    }
    TurnAbout(*this, centre, MatrixOf(q), rotation, position);
}

// Replaces the rotation instead of adding to it. A target at the position gives no direction, so
// the rotation is then left alone. Turning -z onto the direction leaves the roll open, and
// RemoveRoll settles it.
void TTransform::AimAt(const FixedVector3& target) {
    FixedVector3 d = Subtract(target, GetPosition());
    FixedNumber length;
    FixedVector3 unit;
    d.Normalized(&length, &unit);
    if (length.raw == 0) return;
    FixedVector3 back = Vector(0, 0, kFixedMinusOne);
    FixedQuaternion q;
    q.SetFromVectors(&back, &unit);
    SetRotation(MatrixOf(q));
    RemoveRoll();
}

void TTransform::SnapToAxes() {
    const auto& m = rotation_.m;
    FixedMatrix3 s;
    // Cleared first because the tests below read a zero in s as a row not yet taken.
    s.SetDiagonal(0, 0, 0);
    int row = 2;
    if (Magnitude(m[0][0]) >= Magnitude(m[1][0]) && Magnitude(m[0][0]) >= Magnitude(m[2][0]))
        row = 0;
    else if (Magnitude(m[1][0]) >= Magnitude(m[2][0]))
        row = 1;
    s.m[row][0] = Unit(m[row][0]);

    // The tests on s keep this column out of the row used by the first, even where that row holds
    // its largest entry. Without them two columns could share an axis and the matrix would be
    // singular.
    if (Magnitude(m[0][1]) >= Magnitude(m[1][1]) && Magnitude(m[0][1]) >= Magnitude(m[2][1]) &&
        s.m[0][0].raw == 0)
        row = 0;
    else if ((Magnitude(m[1][1]) >= Magnitude(m[2][1]) && s.m[1][0].raw == 0) ||
             s.m[2][0].raw != 0)
        row = 1;
    else
        row = 2;
    s.m[row][1] = Unit(m[row][1]);

    // The third column gets the one row left over, whatever its entries, and takes only its sign
    // from m.
    if (s.m[0][0].raw == 0 && s.m[0][1].raw == 0)
        row = 0;
    else if (s.m[1][0].raw == 0 && s.m[1][1].raw == 0)
        row = 1;
    else
        row = 2;
    s.m[row][2] = Unit(m[row][2]);
    SetRotation(s);
}
