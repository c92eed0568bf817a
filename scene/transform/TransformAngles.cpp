// The rotation as three angles, R = Rz(a) Ry(b) Rx(g), and what is built on it. The
// matrix is computed in double; every operation must round as written, so no multiply
// and add may be fused here.
#if defined(__clang__)
#pragma clang fp contract(off)
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

#include <cmath>

#include "scene/transform/Transform.h"

namespace {

// In raw 16.16 units, so about 0.0039: b within roughly 0.22 degrees of a right angle counts as
// degenerate.
constexpr int32_t kDegenerateCosine = 256;

FixedNumber Entry(double value) {
    FixedNumber entry;
    FixedFromDouble(&entry, &value);
    return entry;
}

double Radians(FixedNumber angle) {
    double value = 0;
    FixedToDouble(&angle, &value);
    return value;
}

FixedMatrix3 MatrixFromAngles(FixedNumber a, FixedNumber b, FixedNumber g, bool rightHanded) {
    const double ca = std::cos(Radians(a)), sa = std::sin(Radians(a));
    const double cb = std::cos(Radians(b)), sb = std::sin(Radians(b));
    const double cg = std::cos(Radians(g)), sg = std::sin(Radians(g));
    FixedMatrix3 m;
    m.m[0][0] = Entry(cb * ca);
    m.m[0][1] = Entry(sg * sb * ca - sa * cg);
    m.m[0][2] = Entry(sg * sa + sb * ca * cg);
    m.m[1][0] = Entry(cb * sa);
    m.m[1][1] = Entry(sa * sg * sb + ca * cg);
    m.m[1][2] = Entry(sb * sa * cg - sg * ca);
    m.m[2][0] = Entry(-sb);
    m.m[2][1] = Entry(sg * cb);
    m.m[2][2] = Entry(cb * cg);
    // Negating one row flips the sign of the determinant and so makes the mirror. GetAngles
    // negates the same row before it reads the angles, and the two must stay matched.
    if (!rightHanded)
        for (FixedNumber& entry : m.m[2]) entry = WrapNegate(entry);
    return m;
}

// Into [-pi, pi].
FixedNumber WrapAngle(int32_t angle) {
    while (angle < -kFixedPi.raw) angle += kFixedTwoPi.raw;
    while (angle > kFixedPi.raw) angle -= kFixedTwoPi.raw;
    return angle;
}

FixedNumber Product(FixedNumber a, FixedNumber b) {
    return FixedProductUnchecked(a, b);
}

}  // namespace

void TTransform::SetAngles(FixedNumber a, FixedNumber b, FixedNumber g, bool rightHanded) {
    SetRotation(MatrixFromAngles(a, b, g, rightHanded));
}

// After any mirror is taken off, the first column is (cos b cos a, cos b sin a, -sin b). Its first
// two entries give a, and their hypotenuse c is cos b without a sign, which confines b to a
// quarter turn either way.
void TTransform::GetAngles(FixedNumber& aOut, FixedNumber& bOut, FixedNumber& gOut,
                           bool& rightHandedOut) const {
    rightHandedOut = IsRightHanded();
    FixedMatrix3 m = GetRotation();
    if (!rightHandedOut)
        for (FixedNumber& entry : m.m[2]) entry = WrapNegate(entry);
    FixedNumber c;
    FixedHypotenuse(&c, &m.m[0][0], &m.m[1][0]);
    const FixedNumber minusM20 = WrapNegate(m.m[2][0]);
    int32_t a = FixedAtan2(m.m[1][0], m.m[0][0]);
    int32_t b = FixedAtan2(minusM20, c);
    int32_t g = FixedAtan2(m.m[2][1], m.m[2][2]);
    if (c.raw < kDegenerateCosine) {
        // Looking straight up or down: the whole turn about the vertical goes to g.
        int32_t k = FixedAtan2(WrapNegate(m.m[0][1]), m.m[1][1]);
        // With b at +90 degrees, m[0][1] is sin(g - a) and m[1][1] is cos(g - a), so k = a - g; at
        // -90 degrees k = a + g. Solving for g restores the matrix whatever a came out of the
        // near-zero entries.
        g = minusM20.raw > 0 ? a - k : k - a;
    }
    // This must precede the clamps: an angle just under a full turn is a small negative one and
    // would otherwise be clamped to +90 degrees.
    if (b > kFixedPi.raw) b -= kFixedTwoPi.raw;
    if (b < -kFixedHalfPi.raw) b = -kFixedHalfPi.raw;
    if (b > kFixedHalfPi.raw) b = kFixedHalfPi.raw;
    aOut = WrapAngle(a);
    bOut = b;
    gOut = WrapAngle(g);
}

// Sums the six terms of the determinant, of which only the sign is used: the identity gives 1.0,
// and the identity with its third row negated gives -1.0.
bool TTransform::IsRightHanded() const {
    const auto& m = GetRotation().m;
    int32_t det = Product(Product(m[0][0], m[1][1]), m[2][2]);
    det = WrapAdd(det, Product(Product(m[1][0], m[2][1]), m[0][2]));
    det = WrapAdd(det, Product(Product(m[2][0], m[0][1]), m[1][2]));
    det = WrapSubtract(det, Product(m[0][2], Product(m[1][1], m[2][0])));
    det = WrapSubtract(det, Product(m[1][2], Product(m[0][0], m[2][1])));
    det = WrapSubtract(det, Product(m[2][2], Product(m[1][0], m[0][1])));
    return det > 0;
}

// The round trip through three angles drops any skew or stretch, since the rebuilt matrix depends
// on the angles and handedness alone.
void TTransform::Orthonormalize() {
    FixedNumber a, b, g;
    bool rightHanded = true;
    GetAngles(a, b, g, rightHanded);
    SetAngles(a, b, g, rightHanded);
}

// Reorders the columns to (-z, -x, y), so that a and b describe the viewing direction -z and g the
// roll about it. Rebuilding with g = 0 makes the second column (-sin a, cos a, 0), so local x has
// no component along the parent's z. The reordering keeps the sign of the determinant, so a mirror
// survives.
void TTransform::RemoveRoll() {
    FixedVector3 c0, c1, c2;
    GetRotation().GetColumns(&c0, &c1, &c2);
    FixedVector3 n0, n1;
    c2.Negated(&n0);
    c0.Negated(&n1);
    TTransform scratch;
    FixedMatrix3 turned;
    turned.SetColumns(&n0, &n1, &c1);
    scratch.rotation_ = turned;
    FixedNumber a, b, g;
    bool rightHanded = true;
    scratch.GetAngles(a, b, g, rightHanded);
    FixedMatrix3 rebuilt = MatrixFromAngles(a, b, 0, rightHanded);
    FixedVector3 r0, r1, r2;
    rebuilt.GetColumns(&r0, &r1, &r2);
    FixedVector3 first, third;
    r1.Negated(&first);
    r0.Negated(&third);
    FixedMatrix3 level;
    // Undoes the reordering: x is the negated second column, y the third, z the negated first.
    level.SetColumns(&first, &r2, &third);
    SetRotation(level);
}
