/*
 * Converts rotations between quaternions, axis and angle, vector pairs, matrix columns and text,
 * and interpolates them. Cross products are taken with reversed sign and the column conversions
 * use the matching sign, so the two agree. FixedRotation keeps a quaternion beside the columns it
 * was made from, and returns those unchanged until interpolation or parsing replaces the
 * quaternion and clears matrixExact. Matrices with a negative determinant go through with their z
 * row negated, because a quaternion cannot express a reflection.
 */
#include "foundation/geometry/FixedQuaternion.h"

#include "foundation/geometry/FixedMatrix.h"
#include "foundation/geometry/FixedText.h"

namespace {

// A half-angle cosine at or below this (about 0.002) means nearly a full turn.
constexpr int32_t kSmallestHalfCosine = 128;

FixedNumber ClampToUnit(FixedNumber v) {
    return FixedClamp(v, kFixedMinusOne, kFixedOne);
}

FixedQuaternion* StoreClamped(FixedQuaternion* q, FixedNumber w, FixedNumber x, FixedNumber y,
                              FixedNumber z) {
    q->w = ClampToUnit(w);
    q->x = ClampToUnit(x);
    q->y = ClampToUnit(y);
    q->z = ClampToUnit(z);
    return q;
}

FixedNumber Twice(FixedNumber a, FixedNumber b) {
    return WrapShiftLeft(FixedProduct(a, b), 1);
}

// sqrt(v / 2), the cosine of half the angle whose cosine is v - 1.0.
FixedNumber HalfCosine(FixedNumber onePlusCosine) {
    // A cosine of 0.5 (60 degrees) arrives as 1.5, is halved to 0.75 and gives 0.866, the cosine
    // of 30 degrees.
    FixedNumber half = onePlusCosine >> 1;
    FixedNumber root;
    return *FixedSquareRoot(&root, &half);
}

FixedNumber MinusCrossX(const FixedVector3* a, const FixedVector3* b) {
    return WrapSubtract(FixedProduct(a->z, b->y), FixedProduct(a->y, b->z));
}
FixedNumber MinusCrossY(const FixedVector3* a, const FixedVector3* b) {
    return WrapSubtract(FixedProduct(a->x, b->z), FixedProduct(a->z, b->x));
}
FixedNumber MinusCrossZ(const FixedVector3* a, const FixedVector3* b) {
    return WrapSubtract(FixedProduct(a->y, b->x), FixedProduct(a->x, b->y));
}

FixedVector3 NegatedZ(const FixedVector3* v) {
    FixedVector3 copy = *v;
    copy.z = WrapNegate(copy.z);
    return copy;
}

FixedNumber SineOf(FixedNumber angle) {
    FixedNumber sine;
    FixedNumber cosine;
    angle.GetSinCos(&sine, &cosine);
    return sine;
}

FixedNumber RootClamped(FixedNumber v) {
    FixedNumber root;
    return *FixedSquareRootClamped(&root, &v);
}

}  // namespace

FixedQuaternion::FixedQuaternion() : w(kFixedOne), x(kFixedZero), y(kFixedZero), z(kFixedZero) {}

bool FixedQuaternion::Equal(const FixedQuaternion* other) const {
    return w == other->w && x == other->x && y == other->y && z == other->z;
}

FixedQuaternion* FixedQuaternion::SetAxisAngle(const FixedVector3* axis, const FixedAngle* angle) {
    FixedAngle half;
    angle->Halved(&half);
    return StoreClamped(this, half.cos, FixedProduct(axis->x, half.sin),
                        FixedProduct(axis->y, half.sin), FixedProduct(axis->z, half.sin));
}

FixedAngle* FixedQuaternion::GetHalfAngle(FixedAngle* result) const {
    // Uses sin^2 + cos^2 = 1, so w must lie within -1.0 .. +1.0: w = 0.6 leaves 0.64 and gives a
    // sine of 0.8.
    FixedNumber rest = WrapSubtract(kFixedOne, FixedProduct(w, w));
    result->cos = w;
    FixedSquareRoot(&result->sin, &rest);
    result->turns = 0;
    return result;
}

FixedVector3* FixedQuaternion::GetAxis(FixedVector3* out) const {
    return out->Set(x, y, z);
}

// The new w is the cosine of half the stored half angle. Since sin(a) = 2 sin(a/2) cos(a/2),
// dividing x, y and z by twice the new w turns their sine factor into that of the halved angle: w
// = 0, x = 1 gives w = x = 0.7071.
FixedQuaternion* FixedQuaternion::Halved(FixedQuaternion* result) const {
    FixedNumber halfW = HalfCosine(WrapAdd(kFixedOne, ClampToUnit(w)));
    // Near a full turn x, y and z vanish along with the divisor, so no axis can be recovered; half
    // a turn about z is returned.
    if (halfW <= kSmallestHalfCosine)
        return StoreClamped(result, kFixedZero, kFixedZero, kFixedZero, kFixedMinusOne);
    FixedNumber divisor = WrapShiftLeft(halfW, 1);
    return StoreClamped(result, halfW, FixedQuotient(x, divisor), FixedQuotient(y, divisor),
                        FixedQuotient(z, divisor));
}

FixedQuaternion* FixedQuaternion::SetFromVectors(const FixedVector3* a, const FixedVector3* b) {
    // For unit vectors, the dot product and the negated cross product form the quaternion of twice
    // the wanted rotation, which Halved then reduces in place.
    FixedVector3Dot(&w, a, b);
    x = MinusCrossX(a, b);
    y = MinusCrossY(a, b);
    z = MinusCrossZ(a, b);
    return Halved(this);
}

FixedQuaternion* FixedQuaternion::SetFromDirections(const FixedVector3* from,
                                                    const FixedVector3* to,
                                                    const FixedVector3* fallback) {
    FixedNumber length;
    FixedVector3 f, t, axis;
    from->Normalized(&length, &f);
    to->Normalized(&length, &t);
    fallback->Normalized(&length, &axis);
    FixedNumber cosine;
    FixedVector3Dot(&cosine, &f, &t);
    FixedNumber halfW = HalfCosine(WrapAdd(ClampToUnit(cosine), kFixedOne));
    // For opposite directions the cross product is near zero and gives no axis. fallback must be
    // perpendicular to from, or the half turn will not take from to to.
    if (halfW <= kSmallestHalfCosine) return StoreClamped(this, kFixedZero, axis.x, axis.y, axis.z);
    FixedNumber divisor = WrapShiftLeft(halfW, 1);
    FixedNumber newX = MinusCrossX(&f, &t);
    FixedNumber newY = MinusCrossY(&f, &t);
    FixedNumber newZ = MinusCrossZ(&f, &t);
    newX.DivideBy(&divisor);
    newY.DivideBy(&divisor);
    newZ.DivideBy(&divisor);
    return StoreClamped(this, halfW, newX, newY, newZ);
}

void FixedQuaternion::GetColumns(FixedVector3* c0, FixedVector3* c1, FixedVector3* c2) const {
    FixedNumber xx = Twice(x, x), yy = Twice(y, y), zz = Twice(z, z);
    FixedNumber xy = Twice(x, y), xz = Twice(x, z), yz = Twice(y, z);
    FixedNumber wx = Twice(w, x), wy = Twice(w, y), wz = Twice(w, z);
    c0->Set(WrapSubtract(WrapSubtract(kFixedOne, zz), yy), WrapSubtract(xy, wz), WrapAdd(wy, xz));
    c1->Set(WrapAdd(wz, xy), WrapSubtract(WrapSubtract(kFixedOne, zz), xx), WrapSubtract(yz, wx));
    c2->Set(WrapSubtract(xz, wy), WrapAdd(wx, yz), WrapSubtract(WrapSubtract(kFixedOne, yy), xx));
}

FixedQuaternion* FixedQuaternion::SetFromColumns(const FixedVector3* c0, const FixedVector3* c1,
                                                 const FixedVector3* c2) {
    FixedMatrix3 matrix;
    matrix.SetColumns(c0, c1, c2);
    auto m = [&matrix](int32_t r, int32_t c) { return matrix.m[r][c].raw; };
    // The diagonal yields the squares: for a rotation matrix 1 + m00 + m11 + m22 is 4w^2, and w^2
    // - (m11 + m22) / 2 is x^2. A quarter turn about z has the diagonal (0, 0, 1), so tw = tz =
    // 0.5 and tx = ty = 0.
    int32_t trace = WrapAdd(WrapAdd(WrapAdd(kFixedOne, m(0, 0)), m(1, 1)), m(2, 2));
    int32_t tw = trace >> 2;
    int32_t tx = WrapSubtract(tw, WrapAdd(m(1, 1), m(2, 2)) >> 1);
    int32_t ty = WrapSubtract(tw, WrapAdd(m(2, 2), m(0, 0)) >> 1);
    int32_t tz = WrapSubtract(tw, WrapAdd(m(1, 1), m(0, 0)) >> 1);

    // w is taken as non-negative, so m12 - m21 = 4wx has the sign of x. When w is 0 either sign
    // will do, as q and -q are the same rotation.
    bool sx = WrapSubtract(m(1, 2), m(2, 1)) < 0;
    // With w small, 4wy can be lost in rounding, so once x^2 reaches w^2 the sum m10 + m01 = 4xy
    // gives the sign of y relative to x. The sign of z is likewise taken against the largest of w,
    // x and y.
    bool sy = tx < tw ? WrapSubtract(m(2, 0), m(0, 2)) < 0 : (WrapAdd(m(1, 0), m(0, 1)) < 0) != sx;
    bool sz;
    if (tx < tw && ty < tw)
        sz = WrapSubtract(m(0, 1), m(1, 0)) < 0;
    else if (ty < tx)
        sz = (WrapAdd(m(2, 0), m(0, 2)) < 0) != sx;
    else
        sz = (WrapAdd(m(1, 2), m(2, 1)) < 0) != sy;

    auto signed_root = [](int32_t square, bool negative) {
        FixedNumber root = RootClamped(square);
        return negative ? FixedNumber(-root) : root;
    };
    return StoreClamped(this, RootClamped(tw), signed_root(tx, sx), signed_root(ty, sy),
                        signed_root(tz, sz));
}

FixedQuaternion* FixedQuaternion::SetInterpolated(const FixedNumber* t, const FixedQuaternion* from,
                                                  const FixedQuaternion* to) {
    int32_t d = WrapAdd(WrapAdd(FixedProduct(from->w, to->w), FixedProduct(from->x, to->x)),
                        WrapAdd(FixedProduct(from->y, to->y), FixedProduct(from->z, to->z)));
    bool shorterPath = d < 0;
    // q and -q are the same rotation, so an obtuse angle can be made acute by negating one end;
    // blend does that by subtracting the second term.
    if (shorterPath) d = WrapNegate(d);
    // When both ends agree s would be zero, and the weights below divide by it.
    if (d >= kFixedOne) {
        *this = *from;
        return this;
    }
    FixedNumber rest = WrapSubtract(kFixedOne, FixedProduct(d, d));
    FixedNumber s;
    rest.SquareRoot(&s);
    FixedNumber a = FixedAtan2(s, d);
    // The weights are sin((1 - t)a) / sin(a) and sin(ta) / sin(a). With d = 0.5 and t = 0.5, a is
    // 60 degrees and both are 0.5 / 0.866 = 0.577.
    FixedNumber k1 = FixedQuotient(SineOf(FixedProduct(WrapSubtract(kFixedOne, *t), a)), s);
    FixedNumber k2 = FixedQuotient(SineOf(FixedProduct(*t, a)), s);
    auto blend = [k1, k2, shorterPath](FixedNumber p, FixedNumber q) {
        FixedNumber first = FixedProduct(k1, p);
        FixedNumber second = FixedProduct(k2, q);
        return FixedNumber(shorterPath ? WrapSubtract(first, second) : WrapAdd(first, second));
    };
    FixedQuaternion start = *from;
    FixedQuaternion end = *to;
    return StoreClamped(this, blend(start.w, end.w), blend(start.x, end.x), blend(start.y, end.y),
                        blend(start.z, end.z));
}

// matrixExact starts at 0, so GetColumns derives the columns from the identity quaternion and does
// not hand out the zeroed ones.
FixedRotation::FixedRotation() : quaternion(), mirrored(0), matrixExact(0), columns{} {}

FixedRotation* FixedRotation::SetColumns(const FixedVector3* c0, const FixedVector3* c1,
                                         const FixedVector3* c2) {
    columns[0] = *c0;
    columns[1] = *c1;
    columns[2] = *c2;
    matrixExact = 1;
    FixedNumber determinant;
    FixedMatrix3Determinant(&determinant, c0, c1, c2);
    // A zero determinant counts as not mirrored. The diagonal (1, 1, -1) has determinant -1 and is
    // kept as the identity quaternion with mirrored set.
    mirrored = determinant < 0 ? 1 : 0;
    if (!mirrored) {
        quaternion.SetFromColumns(c0, c1, c2);
        return this;
    }
    FixedVector3 m0 = NegatedZ(c0), m1 = NegatedZ(c1), m2 = NegatedZ(c2);
    quaternion.SetFromColumns(&m0, &m1, &m2);
    return this;
}

void FixedRotation::GetColumns(FixedVector3* c0, FixedVector3* c1, FixedVector3* c2) const {
    if (matrixExact) {
        *c0 = columns[0];
        *c1 = columns[1];
        *c2 = columns[2];
        return;
    }
    quaternion.GetColumns(c0, c1, c2);
    if (!mirrored) return;
    *c0 = NegatedZ(c0);
    *c1 = NegatedZ(c1);
    *c2 = NegatedZ(c2);
}

// The kept columns are ignored, so equal rotations may still return slightly different matrices.
bool FixedRotation::Equal(const FixedRotation* other) const {
    return mirrored == other->mirrored && quaternion.Equal(&other->quaternion);
}

FixedRotation* FixedRotation::SetInterpolated(const FixedNumber* t, const FixedRotation* from,
                                              const FixedRotation* to) {
    uint8_t fromMirrored = from->mirrored;
    quaternion.SetInterpolated(t, &from->quaternion, &to->quaternion);
    matrixExact = 0;
    // Handedness is not interpolated: the result takes the flag of from, whatever to holds.
    mirrored = fromMirrored;
    return this;
}

std::string FixedQuaternionText(const FixedQuaternion* q, int32_t decimals) {
    FixedNumber values[] = {q->w, q->x, q->y, q->z};
    return FormatFixedRealList(values, 4, decimals);
}

size_t ParseFixedQuaternionText(std::string_view text, FixedQuaternion* q) {
    FixedNumber values[4];
    size_t used = ParseFixedRealList(text, 4, values);
    q->w = values[0];
    q->x = values[1];
    q->y = values[2];
    q->z = values[3];
    return used;
}

std::string FixedRotationText(const FixedRotation* r, int32_t decimals) {
    return FixedQuaternionText(&r->quaternion, decimals) + (r->mirrored ? ",1" : ",0");
}

size_t ParseFixedRotationText(std::string_view text, FixedRotation* r) {
    size_t used = ParseFixedQuaternionText(text, &r->quaternion);
    // The columns kept from an earlier matrix no longer belong to this quaternion.
    r->matrixExact = 0;
    // In "1,0,0,0,1" the numbers end at position 7, the comma moves used to 8, the '1' sets
    // mirrored and 9 is returned. Another character in that place clears the flag, while text
    // ending at the comma leaves it as it was.
    if (used >= text.size() || text[used] != ',') return used;
    ++used;
    if (used >= text.size()) return used;
    r->mirrored = text[used] == '1' ? 1 : 0;
    return used + 1;
}
