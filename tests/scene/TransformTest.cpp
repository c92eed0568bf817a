/*
 * Tests a transform made of rotation, position, scale and hot point in 16.16 fixed point. Make
 * builds one through its setters, and the tests compare mapped points with the inverse, with
 * compositions and with known results. Further tests write the tagged and matrix text forms to a
 * memory stream and read them back, or feed in bad text and expect the transform to stay as it
 * was. Tolerances are in raw units, since each fixed-point step may round.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "foundation/failure/Failure.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "foundation/utilities/ValueRecords.h"
#include "scene/transform/Transform.h"

namespace {

constexpr int32_t kOne = 0x10000;

// Rounds to the nearest raw unit, so 0.1 becomes 6554 (from 6553.6). The angles in Make are cut
// off instead: 0.3 becomes 19660 (from 19660.8).
FixedVector3 V(double x, double y, double z) {
    FixedVector3 v;
    v.Set(static_cast<int32_t>(std::lround(x * kOne)), static_cast<int32_t>(std::lround(y * kOne)),
          static_cast<int32_t>(std::lround(z * kOne)));
    return v;
}

// The tolerance is in raw units of 1/65536: 64 allows about 0.001, and 0 asks for exact equality.
void ExpectNear(const FixedVector3& a, const FixedVector3& b, int32_t tolerance, const char* what) {
    EXPECT_LE(std::abs(a.x - b.x), tolerance) << what << " x " << a.x << " " << b.x;
    EXPECT_LE(std::abs(a.y - b.y), tolerance) << what << " y " << a.y << " " << b.y;
    EXPECT_LE(std::abs(a.z - b.z), tolerance) << what << " z " << a.z << " " << b.z;
}

// A transform turned by the angles, moved, scaled and with a hot point.
TTransform Make(double a, double b, double g, double scale, FixedVector3 position,
                FixedVector3 hotPoint, bool rightHanded = true) {
    TTransform t;
    t.SetAngles(static_cast<int32_t>(a * kOne), static_cast<int32_t>(b * kOne),
                static_cast<int32_t>(g * kOne), rightHanded);
    t.SetScale(static_cast<int32_t>(std::lround(scale * kOne)));
    t.SetPosition(position);
    t.SetHotPoint(hotPoint);
    return t;
}

struct Shape {
    const char* name;
    double a, b, g, scale;
    FixedVector3 position, hotPoint;
};

const Shape kShapes[] = {
    {"identity", 0, 0, 0, 1, V(0, 0, 0), V(0, 0, 0)},
    {"turned", 0.5, -0.3, 1.2, 1, V(10, -4, 2), V(1, 2, 3)},
    {"scaled", -2.0, 1.0, 0.25, 2.5, V(-7, 3, 11), V(-1, 0.5, 4)},
    {"small", 3.0, 0.1, -2.5, 0.125, V(0.5, 0.25, -3), V(8, -8, 2)},
};

std::string TextOf(RMemoryStream& stream) {
    // The stream's position serves as the length of the text, so this has to be called straight
    // after writing, before anything moves the position.
    std::string text(static_cast<size_t>(stream.GetPosition()), '\0');
    stream.SetPosition(0, RStream::kFromStart);
    stream.Read(text.data(), static_cast<int32_t>(text.size()));
    return text;
}

std::string Written(TTransform& t) {
    RMemoryStream stream;
    t.WriteFields(stream);
    return TextOf(stream);
}

// The result is empty when the read succeeds, so a test can use it directly as a condition.
std::optional<CaughtFailure> ReadFrom(TTransform& t, const char* text) {
    RMemoryStream stream(text);
    return CatchFailure([&] { t.ReadFrom(stream); });
}

TEST(TransformTest, MapsPointsAndDirectionsBothWays) {
    for (const Shape& s : kShapes) {
        TTransform t = Make(s.a, s.b, s.g, s.scale, s.position, s.hotPoint);
        // The hot point lands exactly on the position whatever the rotation and scale, because
        // both act about it.
        ExpectNear(t.MapPoint(s.hotPoint), s.position, 0, s.name);
        for (FixedVector3 p : {V(0, 0, 0), V(1, 2, 3), V(-5, 4, 0.5)}) {
            ExpectNear(t.InverseMapPoint(t.MapPoint(p)), p, 16, s.name);
            ExpectNear(t.InverseMapDirection(t.MapDirection(p)), p, 16, s.name);
        }
        ExpectNear(t.GetOriginInParent(), t.MapPoint(V(0, 0, 0)), 8, s.name);
        FixedMatrix3 linear;
        FixedVector3 origin;
        t.GetLinearPart(linear, origin);
        ExpectNear(origin, t.MapPoint(V(0, 0, 0)), 0, s.name);
        TTransform inverse;
        t.GetInverse(inverse);
        // The inverse holds its own rounded scale and position, so it may stray further from the
        // direct inverse mapping than a round trip does: 64 units against 16.
        for (FixedVector3 q : {V(1, 1, 1), V(-3, 2, 7)})
            ExpectNear(inverse.MapPoint(q), t.InverseMapPoint(q), 64, s.name);
    }
}

TEST(TransformTest, CompositionsAndTheirUndoing) {
    for (const Shape& first : kShapes) {
        for (const Shape& second : kShapes) {
            TTransform a = Make(first.a, first.b, first.g, first.scale, first.position,
                                first.hotPoint);
            TTransform b = Make(second.a, second.b, second.g, second.scale, second.position,
                                second.hotPoint);
            TTransform product;
            // The product applies b first and then a, as the nested MapPoint calls below spell
            // out.
            a.Multiply(product, b);
            FixedVector3 p = V(1.5, -2, 0.75);
            ExpectNear(product.MapPoint(p), a.MapPoint(b.MapPoint(p)), 64, first.name);

            TTransform post(a);
            post.PostMultiply(b);
            // PostMultiply has to agree with Multiply to the last unit, hence the tolerance of 0.
            ExpectNear(post.MapPoint(p), product.MapPoint(p), 0, "post");

            TTransform moved(b);
            moved.PreMultiply(a);
            ExpectNear(moved.MapPoint(p), a.MapPoint(b.MapPoint(p)), 64, "pre");
            // Takes a off again, which should lead back to b. Position and scale went through two
            // roundings and are compared with a tolerance; the hot point has to be b's exactly.
            moved.PreMultiplyInverse(a);
            ExpectNear(moved.GetPosition(), b.GetPosition(), 64, "undone");
            EXPECT_NEAR(moved.GetScale(), b.GetScale(), 4) << first.name << second.name;
            EXPECT_TRUE(moved.GetHotPoint().Equal(&b.GetHotPoint()));
        }
    }
}

// Moving the hot point must move the position along with it, so that each point of the object
// still maps to the same place. One call takes the shift in the parent's axes, the other in the
// object's own.
TEST(TransformTest, HotPointMovesKeepTheObjectInPlace) {
    for (const Shape& s : kShapes) {
        TTransform t = Make(s.a, s.b, s.g, s.scale, s.position, s.hotPoint);
        TTransform byParent(t);
        byParent.MoveHotPointBy(V(2, -1, 3));
        TTransform byLocal(t);
        byLocal.MoveHotPointByLocal(V(-1, 4, 0.5));
        for (FixedVector3 p : {V(0, 0, 0), V(3, -2, 1)}) {
            ExpectNear(byParent.MapPoint(p), t.MapPoint(p), 64, s.name);
            ExpectNear(byLocal.MapPoint(p), t.MapPoint(p), 64, s.name);
        }
    }
}

TEST(TransformTest, AnglesRoundTrip) {
    const struct {
        double a, b, g;
        bool rightHanded;
    } cases[] = {{0.5, 0.3, -1.0, true},  {-2.5, -1.2, 2.9, true}, {1.0, 0.0, 0.0, true},
                 {0.5, 0.3, -1.0, false}, {-1.5, 1.1, 0.7, false}};
    for (const auto& c : cases) {
        TTransform t = Make(c.a, c.b, c.g, 1, V(0, 0, 0), V(0, 0, 0), c.rightHanded);
        EXPECT_EQ(t.IsRightHanded(), c.rightHanded);
        FixedNumber a, b, g;
        // Starts as the opposite of the expected answer, so the check fails if GetAngles doesn't
        // write it.
        bool rightHanded = !c.rightHanded;
        t.GetAngles(a, b, g, rightHanded);
        EXPECT_EQ(rightHanded, c.rightHanded);
        EXPECT_NEAR(a / double(kOne), c.a, 1e-3);
        EXPECT_NEAR(b / double(kOne), c.b, 1e-3);
        EXPECT_NEAR(g / double(kOne), c.g, 1e-3);
        TTransform rebuilt;
        rebuilt.SetAngles(a, b, g, rightHanded);
        EXPECT_EQ(rebuilt.IsRightHanded(), c.rightHanded) << "a mirror stays mirrored";
    }
    // Straight up: a and g are not apart, but their difference is kept.
    TTransform up = Make(0.4, M_PI / 2, 1.0, 1, V(0, 0, 0), V(0, 0, 0));
    FixedNumber a, b, g;
    bool rightHanded = false;
    up.GetAngles(a, b, g, rightHanded);
    EXPECT_NEAR(b, kFixedHalfPi, 2);
    EXPECT_NEAR((g - a) / double(kOne), 1.0 - 0.4, 2e-2);
}

TEST(TransformTest, SnapToAxesPicksTheLargestEntryWithTiesToTheFirstRow) {
    const struct {
        double a, b, g;
        FixedNumber expected[3][3];
    } cases[] = {
        {M_PI / 4, 0, 0, {{kOne, 0, 0}, {0, kOne, 0}, {0, 0, kOne}}},
        {0.1, 0, 0, {{kOne, 0, 0}, {0, kOne, 0}, {0, 0, kOne}}},
        {M_PI / 2 + 0.1, 0, 0, {{0, -kOne, 0}, {kOne, 0, 0}, {0, 0, kOne}}},
        {0, -M_PI / 2 + 0.2, 0, {{0, 0, -kOne}, {0, kOne, 0}, {kOne, 0, 0}}},
    };
    for (const auto& c : cases) {
        TTransform t = Make(c.a, c.b, c.g, 1, V(0, 0, 0), V(0, 0, 0));
        t.SnapToAxes();
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
                EXPECT_EQ(t.GetRotation().m[r][col], c.expected[r][col]) << c.a << " " << r << col;
    }
}

TEST(TransformTest, RotationsWithSnapping) {
    const struct {
        double degrees;
        int32_t step;
        double expected;
    } cases[] = {{33, 0, 33}, {33, 15 << 16, 30}, {38, 15 << 16, 45}, {359, 90 << 16, 0}};
    for (const auto& c : cases) {
        TTransform t;
        t.SetPosition(V(2, 0, 0));
        double radians = c.degrees * M_PI / 180;
        // The axis has length 3, so the result must not depend on its being a unit vector.
        t.RotateAboutAxis(V(0, 0, 0), static_cast<int32_t>(std::sin(radians) * kOne),
                          static_cast<int32_t>(std::cos(radians) * kOne), V(0, 0, 3), c.step);
        // The quaternion convention turns by the opposite angle.
        FixedVector3 turned = t.MapDirection(V(1, 0, 0));
        double angle = std::atan2(double(turned.y.raw), double(turned.x.raw)) * 180 / M_PI;
        double expected = std::remainder(-c.expected, 360);
        // The remainder folds the difference into -180 to 180, so two angles on either side of the
        // half turn, such as 179.99 and -179.99, still count as close.
        EXPECT_NEAR(std::remainder(angle - expected, 360), 0, 0.1) << c.degrees;
        // The turn is about the origin, so the position that began at (2, 0, 0) has to move just
        // as the direction (2, 0, 0) does.
        ExpectNear(t.GetPosition(), t.MapDirection(V(2, 0, 0)), 16, "the position turns along");
    }
    TTransform from;
    from.RotateFromTo(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), 0);
    FixedVector3 x = from.MapDirection(V(1, 0, 0));
    // Only the size of y is checked, so the test accepts a turn in either sense.
    EXPECT_NEAR(std::abs(x.y) / double(kOne), 1.0, 1e-3);
}

// The overflow-tested scale comes last: what the setters before it did stays done.
TEST(TransformTest, AnOverflowKeepsTheEarlierSetters) {
    // The product of the scales is 200 * 200 = 40000, beyond the largest 16.16 value of just under
    // 32768. The position still fits: 1 + 200 * 1 = 201 in x.
    TTransform t = Make(0, 0, 0, 200, V(1, 2, 3), V(0, 0, 0));
    TTransform o = Make(0.5, 0, 0, 200, V(1, 0, 0), V(4, 5, 6));
    std::optional<CaughtFailure> failure = CatchFailure([&] { t.PostMultiply(o); });
    EXPECT_EQ(failure ? failure->code : 0, 32000);
    EXPECT_TRUE(t.GetRotation().Equal(&o.GetRotation()));
    ExpectNear(t.GetPosition(), V(201, 2, 3), 0, "position set");
    ExpectNear(t.GetHotPoint(), V(4, 5, 6), 0, "hot point set");
    EXPECT_EQ(t.GetScale(), 200 * kOne) << "the scale is not";
}

TEST(TransformTest, AimAtLooksAlongMinusZWithALevelXAxis) {
    for (FixedVector3 target : {V(10, 5, 3), V(-4, 2, -9), V(0.5, -7, 1)}) {
        TTransform t;
        t.SetPosition(V(1, 1, 1));
        t.AimAt(target);
        FixedVector3 look = t.MapDirection(V(0, 0, -1));
        FixedVector3 d;
        // Set takes raw values, so subtracting kOne takes away the position (1, 1, 1). For the
        // target (10, 5, 3) the direction is (9, 4, 2) before it is made a unit vector.
        d.Set(target.x - kOne, target.y - kOne, target.z - kOne);
        FixedNumber length;
        FixedVector3 unit;
        d.Normalized(&length, &unit);
        ExpectNear(look, unit, 64, "look");
        // Level means that the mapped x axis has no z part in the parent, apart from rounding.
        EXPECT_LE(std::abs(t.MapDirection(V(1, 0, 0)).z), 64) << "x is level";
        EXPECT_TRUE(t.IsRightHanded());
    }
    TTransform same;
    same.AimAt(V(0, 0, 0));
    EXPECT_TRUE(same.IsIdentity()) << "a target at the position changes nothing";
}

TEST(TransformTest, RemoveRollKeepsZAndLevelsX) {
    TTransform t = Make(0.7, 0.4, 1.1, 1, V(0, 0, 0), V(0, 0, 0));
    // Taken before the roll is removed, since the z axis is what the call has to preserve.
    FixedVector3 z = t.MapDirection(V(0, 0, 1));
    t.RemoveRoll();
    ExpectNear(t.MapDirection(V(0, 0, 1)), z, 64, "z kept");
    EXPECT_LE(std::abs(t.MapDirection(V(1, 0, 0)).z), 64);
}

TEST(TransformTest, TaggedFormLeavesOutDefaults) {
    TTransform fresh;
    // The position is written even when it is zero; rotation, scale and hot point appear only when
    // they differ from their defaults.
    EXPECT_EQ(Written(fresh), "po 0,0,0\r\n");
    TTransform t = Make(0, 0, 0, 2, V(1, 2.5, -3), V(0.5, 0, 0));
    t.SetRotation([] {
        FixedMatrix3 m;
        // A half turn about x, whose entries are whole numbers, so the expected text is exact.
        m.SetDiagonal(kOne, -kOne, -kOne);
        return m;
    }());
    EXPECT_EQ(Written(t), "po 1,2.5,-3\r\nmat 1,0,0,0,-1,0,0,0,-1\r\nScal 2\r\nhp 0.5,0,0\r\n");
    // WriteFields leaves out the braces that ReadFrom expects around the fields, so they are added
    // here.
    std::string text = "{\r\n" + Written(t) + "}\r\n";
    TTransform back;
    ASSERT_FALSE(ReadFrom(back, text.c_str()));
    EXPECT_TRUE(back.IsEqual(t));
}

TEST(TransformTest, ShortListsAndAScaleOfZeroAreRefused) {
    // The cases are a position with two numbers, a hot point with one, a matrix with eight, a
    // wrong separator and a scale of 0.
    const char* const cases[] = {
        "{\r\npo  1,2\r\n}\r\n", "{\r\nhp  1\r\n}\r\n", "{\r\nmat 1,0,0,0,1,0,0,0\r\n}\r\n",
        "{\r\npo  1;2;3\r\n}\r\n", "{\r\nScal 0\r\n}\r\n",
    };
    for (const char* text : cases) {
        // No field is at its default, so a reader that stored part of a value or reset a field
        // before failing would show up in the comparison below.
        TTransform t = Make(0.3, 0.2, 0.1, 1.5, V(4, 5, 6), V(1, 1, 1));
        TTransform before(t);
        std::optional<CaughtFailure> failure = ReadFrom(t, text);
        EXPECT_EQ(failure ? failure->code : 0, -36) << text;
        EXPECT_TRUE(t.IsEqual(before)) << text;
    }
}

TEST(TransformTest, MatrixFormStoresDirectlyAndClearsTheHotPoint) {
    TTransform t = Make(0.3, -0.2, 0.9, 3, V(4, -5, 6), V(1, 2, 3));
    RMemoryStream out;
    t.WriteMatrix16(out, FourCharCode("ma  "));
    std::string text = TextOf(out);
    ASSERT_EQ(text.substr(0, 3), "ma ");
    // ReadMatrix16 starts at the numbers, so the three characters of the tag are skipped.
    RMemoryStream in(text.c_str() + 3);
    TTransform back;
    // A hot point other than zero, so that the check below can tell that reading clears it.
    back.SetHotPoint(V(9, 9, 9));
    ASSERT_FALSE(CatchFailure([&] { back.ReadMatrix16(in); }));
    EXPECT_TRUE(back.GetRotation().Equal(&t.GetRotation()));
    ExpectNear(back.GetPosition(), t.GetPosition(), 0, "position");
    EXPECT_EQ(back.GetScale(), t.GetScale());
    ExpectNear(back.GetHotPoint(), V(0, 0, 0), 0, "hot point");

    // The first text has all sixteen numbers but ends in 0 where a matrix of this form has 1; the
    // second stops after seven. Both must leave the transform as it was.
    for (const char* bad : {"1,0,0,0,0,1,0,0,0,0,1,0,1,1,1,0\r\n", "1,0,0,0,0,1,0\r\n"}) {
        RMemoryStream stream(bad);
        TTransform kept = Make(0.1, 0, 0, 2, V(1, 1, 1), V(0, 0, 0));
        TTransform before(kept);
        std::optional<CaughtFailure> failure = CatchFailure([&] { kept.ReadMatrix16(stream); });
        EXPECT_EQ(failure ? failure->code : 0, -36) << bad;
        EXPECT_TRUE(kept.IsEqual(before)) << bad;
    }
}

// A divisor of 0 counts as negative.
TEST(TransformTest, DivisionsByAZeroOrTinyScaleSaturate) {
    TTransform t;
    t.SetScale(0);
    // Since 0 counts as negative, 1 / 0 gives the smallest value and -1 / 0 the largest, while 0 /
    // 0 stays 0.
    FixedVector3 mapped = t.InverseMapDirection(V(1, -1, 0));
    EXPECT_EQ(mapped.x, kFixedMin);
    EXPECT_EQ(mapped.y, kFixedMax);
    EXPECT_EQ(mapped.z, 0);
    TTransform tiny;
    // A raw scale of 1 is 1/65536, so 100 divided by it is 6553600, far beyond what 16.16 can
    // hold.
    tiny.SetScale(1);
    EXPECT_EQ(tiny.InverseMapPoint(V(100, 0, 0)).x, kFixedMax) << "quotient beyond 32 bits";
    TTransform inverse;
    t.GetInverse(inverse);
    EXPECT_EQ(inverse.GetScale(), kFixedMin);
    TTransform moved;
    // Dividing the default scale of 1.0 by 0 saturates in the same way as the inverse does.
    moved.PreMultiplyInverse(t);
    EXPECT_EQ(moved.GetScale(), kFixedMin);
}

TEST(TransformTest, HostCallbacksInvertAndMultiply) {
    TTransform a = Make(0.3, 0.1, -0.4, 2, V(1, 2, 3), V(0, 1, 0));
    TTransform b = Make(-1.0, 0.2, 0.5, 0.5, V(-4, 0, 2), V(1, 0, 0));
    TTransform result;
    // The callbacks must give exactly what the methods give, so the results are compared with
    // IsEqual and no tolerance.
    ZTXTransformInvert(&a, &result);
    TTransform inverse;
    a.GetInverse(inverse);
    EXPECT_TRUE(result.IsEqual(inverse));
    ZTXTransformMultiply(&a, &b, &result);
    TTransform product;
    a.Multiply(product, b);
    EXPECT_TRUE(result.IsEqual(product));
}

}  // namespace
