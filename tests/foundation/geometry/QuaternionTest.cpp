/*
 * Tests fixed-point quaternions and the rotations built on them, which add a mirror flag and may
 * keep the columns they were set from. Values travel from quaternion to columns to matrix and
 * back, through half angles and interpolation, and through text. Some tests allow a few raw units
 * around the mathematical value; others demand exact results, which fixes the rounding and the
 * order of steps. In this convention a positive z turns x towards -y, so signs can look reversed.
 */
#include <gtest/gtest.h>

#include "foundation/geometry/FixedMatrix.h"
#include "foundation/geometry/FixedQuaternion.h"
#include "tests/support/foundation/FixedTestSupport.h"

namespace {

// Arguments are raw 16.16 values with w first, the same order as in the text form.
FixedQuaternion Q(int32_t w, int32_t x, int32_t y, int32_t z) {
    FixedQuaternion q;
    q.w = w;
    q.x = x;
    q.y = y;
    q.z = z;
    return q;
}

// The tolerance is in raw units of 1/65536; the default 0 asks for equality.
void ExpectQuaternion(const FixedQuaternion& q, int32_t w, int32_t x, int32_t y, int32_t z,
                      int32_t tolerance = 0) {
    EXPECT_NEAR(q.w.raw, w, tolerance);
    EXPECT_NEAR(q.x.raw, x, tolerance);
    EXPECT_NEAR(q.y.raw, y, tolerance);
    EXPECT_NEAR(q.z.raw, z, tolerance);
}

FixedMatrix3 MatrixOf(const FixedQuaternion& q) {
    FixedVector3 c0, c1, c2;
    q.GetColumns(&c0, &c1, &c2);
    FixedMatrix3 m;
    m.SetColumns(&c0, &c1, &c2);
    return m;
}

// Inverse of MatrixOf up to rounding and overall sign, since q and -q describe the same rotation.
FixedQuaternion FromMatrix(const FixedMatrix3& m) {
    FixedVector3 c0, c1, c2;
    m.GetColumns(&c0, &c1, &c2);
    FixedQuaternion q;
    q.SetFromColumns(&c0, &c1, &c2);
    return q;
}

}  // namespace

TEST(Quaternion, IdentityAndColumns) {
    FixedQuaternion identity;
    ExpectQuaternion(identity, k1, 0, 0, 0);
    EXPECT_TRUE(MatrixOf(identity).IsIdentity());
    FixedMatrix3 m;
    ExpectQuaternion(FromMatrix(*m.SetIdentity()), k1, 0, 0, 0);

    // Half a turn about z.
    FixedMatrix3 flip = MatrixOf(Q(0, 0, 0, k1));
    FixedMatrix3 expected;
    expected.SetDiagonal(-k1, -k1, k1);
    EXPECT_TRUE(flip.Equal(&expected));
}

TEST(Quaternion, MatrixRoundTripsKeepEveryOctant) {
    // Four components of 0.5 have squares that sum to 1, and 2 * acos(0.5) is 120 degrees. 46341
    // is 65536 / sqrt(2), the cosine and sine of 45 degrees used by a quarter turn.
    const int32_t h = 0x8000;  // rotations by 120 degrees about the diagonals, and 90 about axes
    // A matrix cannot tell q from -q, so each case has its first nonzero component positive. One
    // with all signs flipped would come back as its opposite and fail.
    const FixedQuaternion cases[] = {
        Q(h, h, h, h),    Q(h, -h, h, h),        Q(h, h, -h, h),         Q(h, h, h, -h),
        Q(h, -h, -h, -h), Q(46341, 46341, 0, 0), Q(46341, 0, -46341, 0), Q(46341, 0, 0, 46341),
        Q(0, k1, 0, 0),   Q(0, 0, k1, 0),        Q(0, 46341, 46341, 0),  Q(0, 0, 46341, -46341),
    };
    for (const FixedQuaternion& q : cases) {
        FixedQuaternion back = FromMatrix(MatrixOf(q));
        ExpectQuaternion(back, q.w, q.x, q.y, q.z, 2);
    }
}

TEST(Quaternion, AxisAngleAndHalfAngle) {
    FixedAngle ninety;
    FixedNumber one = k1, zero = 0;
    // Sine comes first, so 1 and 0 make 90 degrees; the quaternion then holds the cosine and sine
    // of 45.
    ninety.SetSinCos(&one, &zero);
    FixedVector3 z = V3(0, 0, k1);
    FixedQuaternion q;
    q.SetAxisAngle(&z, &ninety);
    ExpectQuaternion(q, 46341, 0, 0, 46341, 2);
    FixedAngle half;
    q.GetHalfAngle(&half);
    EXPECT_EQ(half.cos.raw, q.w.raw);
    EXPECT_NEAR(half.sin.raw, 46341, 2);
    FixedVector3 axis;
    // The axis is the vector part as stored, not scaled to length 1: here its z is 46341, not
    // 65536.
    EXPECT_EQ(q.GetAxis(&axis)->z.raw, q.z.raw);

    FixedQuaternion halved;
    q.Halved(&halved);  // 45 degrees about z
    ExpectQuaternion(halved, 60547, 0, 0, 25080, 3);
    // The cosine of the half angle is 0 here, which leaves nothing to divide the vector part by,
    // so a fixed result along z is expected.
    Q(-k1, 0, 0, 0).Halved(&halved);  // a full turn: nothing to halve
    ExpectQuaternion(halved, 0, 0, 0, -k1);
}

TEST(Quaternion, RotationsBetweenDirections) {
    FixedVector3 x = V3(k1, 0, 0), minusX = V3(-k1, 0, 0), fallback = V3(0, 0, 2 * k1);
    FixedQuaternion q;
    // Opposite directions leave the axis open, so the fallback supplies it, scaled from length 2
    // to 1, for a half turn.
    q.SetFromDirections(&x, &minusX, &fallback);
    ExpectQuaternion(q, 0, 0, 0, k1);
    // Only the direction counts: a vector seven times as long still gives the identity.
    FixedVector3 longX = V3(7 * k1, 0, 0);
    q.SetFromDirections(&x, &longX, &fallback);
    ExpectQuaternion(q, k1, 0, 0, 0);

    FixedVector3 y = V3(0, k1, 0);
    q.SetFromDirections(&x, &y, &fallback);
    // z is negative because a positive one would take x to -y; the mapped vector below confirms
    // the direction.
    ExpectQuaternion(q, 46341, 0, 0, -46341, 2);
    FixedVector3 mapped;
    FixedMatrix3 m = MatrixOf(q);
    FixedMatrix3MultiplyVector(&mapped, &m, &x);  // its matrix takes from onto to
    EXPECT_NEAR(mapped.x.raw, 0, 4);
    EXPECT_NEAR(mapped.y.raw, k1, 4);

    FixedQuaternion v;
    v.SetFromVectors(&x, &y);
    ExpectQuaternion(v, q.w, q.x, q.y, q.z, 2);
}

TEST(Quaternion, SphericalInterpolation) {
    // A default quaternion is the identity, so this pair spans a half turn about z and its
    // midpoint is a quarter turn.
    FixedQuaternion from, to = Q(0, 0, 0, k1), result;
    FixedNumber zero = 0, half = 0x8000, one = k1;
    result.SetInterpolated(&zero, &from, &to);
    ExpectQuaternion(result, k1, 0, 0, 0, 2);
    result.SetInterpolated(&one, &from, &to);
    ExpectQuaternion(result, 0, 0, 0, k1, 2);
    result.SetInterpolated(&half, &from, &to);
    ExpectQuaternion(result, 46341, 0, 0, 46341, 4);

    FixedQuaternion same = Q(0x8000, 0x8000, 0x8000, 0x8000);
    result.SetInterpolated(&half, &same, &same);
    EXPECT_TRUE(result.Equal(&same));  // d >= 1.0: the first unchanged

    // The shorter path: -to is the same rotation as to.
    FixedQuaternion opposite = Q(0, 0, 0, -k1);
    result.SetInterpolated(&half, &from, &opposite);
    ExpectQuaternion(result, 46341, 0, 0, -46341, 4);
}

TEST(Quaternion, BuildersFollowTheirStepsExactly) {
    // Halving takes w' = sqrt((1 + w) / 2) and divides the vector part by 2w', dropping fractions.
    // For w = 0.5, w' is 0.8660254, or 56755.8 raw, giving 56755; 0.5 / 1.7320508 is 18918.6 raw,
    // giving 18918. Inputs need not have length 1, as the last row shows.
    const struct {
        FixedQuaternion in, halved;
    } halvings[] = {
        {Q(46341, 0, 0, 46341), Q(60547, 0, 0, 25079)},
        {Q(0x8000, 0x8000, 0x8000, 0x8000), Q(56755, 18918, 18918, 18918)},
        {Q(0, k1, 0, 0), Q(46340, 46341, 0, 0)},  // x / (2 w') passes 1.0 before the clamp
        {Q(-0xFFF0, 0x100, 0, 0), Q(724, 11586, 0, 0)},
        {Q(0x4000, 0x1000, -0x2000, 0x3000), Q(51810, 2590, -5181, 7771)},
    };
    for (const auto& c : halvings) {
        FixedQuaternion out;
        c.in.Halved(&out);
        ExpectQuaternion(out, c.halved.w, c.halved.x, c.halved.y, c.halved.z);
    }

    FixedAngle sixty;
    FixedNumber sine = 0xDDB4, cosine = 0x8000;
    sixty.SetSinCos(&sine, &cosine);
    FixedVector3 axis = V3(39321, 52428, 0);
    FixedQuaternion q;
    // The axis is (0.6, 0.8, 0) and the half angle 30 degrees, so x is 0.6 * 0.5 = 0.3, or 19660.8
    // raw, cut to 19660.
    ExpectQuaternion(*q.SetAxisAngle(&axis, &sixty), 56755, 19660, 26214, 0);

    FixedVector3 from = V3(k1, 2 * k1, 3 * k1), to = V3(-2 * k1, k1, 0x8000);
    FixedVector3 x = V3(k1, 0, 0), y = V3(0, k1, 0), z = V3(0, 0, k1);
    // Neither vector has length 1: the cosine is 1.5 / (sqrt(14) * sqrt(5.25)), about 0.175, and w
    // is sqrt(1.175 / 2), about 0.7665.
    ExpectQuaternion(*q.SetFromDirections(&from, &to, &z), 50231, 9973, 32413, -24933);
    ExpectQuaternion(*q.SetFromDirections(&x, &y, &z), 46340, 0, 0, -46341);
    // Sixteen raw units away from exactly opposite still takes the fallback axis.
    FixedVector3 nearlyBack = V3(-k1, 0x10, 0), fallback = V3(0, 0, 2 * k1);
    ExpectQuaternion(*q.SetFromDirections(&x, &nearlyBack, &fallback), 0, 0, 0, k1);
}

TEST(Quaternion, ColumnsAndInterpolationFollowTheirStepsExactly) {
    // The back column records what a round trip loses: the third row returns z as 25078 instead of
    // 25080. These numbers change with any change in rounding, even one the tolerant tests accept.
    const struct {
        FixedQuaternion q;
        FixedVector3 c0, c1, c2;
        FixedQuaternion back;
    } conversions[] = {
        {Q(0x8000, 0x8000, 0x8000, 0x8000), V3(0, 0, k1), V3(k1, 0, 0), V3(0, k1, 0),
         Q(0x8000, 0x8000, 0x8000, 0x8000)},
        {Q(46341, 0, 0, 46341), V3(0, -k1, 0), V3(k1, 0, 0), V3(0, 0, k1), Q(46340, 0, 0, 46340)},
        {Q(60547, 0, 0, 25080), V3(46342, -46340, 0), V3(46340, 46342, 0), V3(0, 0, k1),
         Q(60547, 0, 0, 25078)},
    };
    for (const auto& c : conversions) {
        FixedVector3 c0, c1, c2;
        c.q.GetColumns(&c0, &c1, &c2);
        EXPECT_TRUE(c0.Equal(&c.c0) && c1.Equal(&c.c1) && c2.Equal(&c.c2)) << c.q.w << "," << c.q.z;
        FixedQuaternion back;
        back.SetFromColumns(&c0, &c1, &c2);
        ExpectQuaternion(back, c.back.w, c.back.x, c.back.y, c.back.z);
    }

    // A fraction t of the half turn is 180 * t degrees, and the quaternion holds half of that:
    // 0x5555 is a third, so 60 degrees, with cos 30 as 56756 and sin 30 as 32768.
    const struct {
        int32_t t;
        FixedQuaternion from, to, result;
    } blends[] = {
        {0x8000, Q(k1, 0, 0, 0), Q(0, 0, 0, k1), Q(46341, 0, 0, 46341)},
        {0x4000, Q(k1, 0, 0, 0), Q(0, 0, 0, k1), Q(60547, 0, 0, 25080)},
        {0x5555, Q(k1, 0, 0, 0), Q(0, 0, 0, k1), Q(56756, 0, 0, 32768)},
        {0x8000, Q(k1, 0, 0, 0), Q(0, 0, 0, -k1), Q(46341, 0, 0, -46341)},
        {0x3000, Q(0xB000, 0x4000, -0x6000, 0x2000), Q(46341, 0, 0, 46341),
         Q(48796, 14063, -21096, 17153)},
    };
    for (const auto& c : blends) {
        FixedQuaternion result;
        FixedNumber t = c.t;
        result.SetInterpolated(&t, &c.from, &c.to);
        ExpectQuaternion(result, c.result.w, c.result.x, c.result.y, c.result.z);
    }
}

TEST(Rotation, MirroredMatricesComeBackMirrored) {
    // Negating one axis gives the determinant -1, which a quaternion cannot express. The flag
    // carries the reflection and the quaternion stays the identity.
    FixedVector3 c0 = V3(k1, 0, 0), c1 = V3(0, k1, 0), c2 = V3(0, 0, -k1);
    FixedRotation rotation;
    EXPECT_EQ(rotation.matrixExact, 0);
    rotation.SetColumns(&c0, &c1, &c2);
    EXPECT_EQ(rotation.mirrored, 1);
    EXPECT_EQ(rotation.matrixExact, 1);
    ExpectQuaternion(rotation.quaternion, k1, 0, 0, 0);

    FixedRotation between;
    FixedNumber t = 0x4000;
    between.SetInterpolated(&t, &rotation, &rotation);
    // Interpolation produces only a quaternion and the flag, so no exact columns remain; Equal
    // still holds because it does not compare matrixExact.
    EXPECT_EQ(between.matrixExact, 0);
    EXPECT_EQ(between.mirrored, 1);
    EXPECT_TRUE(between.Equal(&rotation));
    FixedVector3 a, b, c;
    between.GetColumns(&a, &b, &c);
    EXPECT_TRUE(a.Equal(&c0) && b.Equal(&c1) && c.Equal(&c2));

    FixedRotation plain;
    FixedVector3 turned0 = V3(0, k1, 0), turned1 = V3(-k1, 0, 0), turned2 = V3(0, 0, k1);
    plain.SetColumns(&turned0, &turned1, &turned2);
    EXPECT_EQ(plain.mirrored, 0);
    EXPECT_FALSE(plain.Equal(&rotation));
    // Clearing the flag by hand makes GetColumns rebuild from the quaternion instead of returning
    // the stored columns, hence the tolerance below.
    plain.matrixExact = 0;
    plain.GetColumns(&a, &b, &c);
    EXPECT_NEAR(a.y.raw, k1, 2);
    EXPECT_NEAR(b.x.raw, -k1, 2);
}

TEST(Rotation, TextForms) {
    FixedRotation rotation;
    rotation.quaternion = Q(0x8000, -0x8000, 0x4000, 0);
    rotation.mirrored = 1;
    std::string text = FixedRotationText(&rotation, 8);
    EXPECT_EQ(text, "0.5,-0.5,0.25,0,1");
    FixedRotation read;
    EXPECT_EQ(ParseFixedRotationText(text, &read), text.size());
    EXPECT_TRUE(read.Equal(&rotation));

    // Older text has no flag: the next character stays and mirrored is kept.
    read.mirrored = 1;
    EXPECT_EQ(ParseFixedRotationText("1;0;0;0}", &read), 7u);
    EXPECT_EQ(read.mirrored, 1);
    ExpectQuaternion(read.quaternion, k1, 0, 0, 0);
    // Once the separator is there the next character is consumed as the flag, and x counts as not
    // mirrored.
    EXPECT_EQ(ParseFixedRotationText("1,0,0,0,x", &read), 9u);
    EXPECT_EQ(read.mirrored, 0);

    // Columns kept from an earlier matrix do not outlive a quaternion read over them.
    FixedVector3 c0 = V3(0, k1, 0), c1 = V3(-k1, 0, 0), c2 = V3(0, 0, k1);
    read.SetColumns(&c0, &c1, &c2);
    ParseFixedRotationText("1,0,0,0,0", &read);
    EXPECT_EQ(read.matrixExact, 0);
    read.GetColumns(&c0, &c1, &c2);
    // The stored columns would give 0 here; 1.0 proves they were rebuilt from the identity just
    // read.
    EXPECT_EQ(c0.x.raw, k1);

    FixedQuaternion q;
    EXPECT_EQ(FixedQuaternionText(&q, 8), "1,0,0,0");
    EXPECT_EQ(RaisedCode([&] { ParseFixedQuaternionText("1,0,x,0", &q); }), kFailStreamNoNumber);
}
