#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>

#include "tests/scene/shading/MappingTestSupport.h"

// The line MapUVToRay gives, intersected with the object's surface as a caller would,
// crosses it where the surface maps back to the same (u, v), and starts outside the
// mapping box.

namespace {

using namespace mapping_test;
using M = TShadingDomainMapping;

struct D3 {
    double x, y, z;
};

D3 Real3(const FixedVector3& v) {
    return {Real(v.x), Real(v.y), Real(v.z)};
}
D3 Add(D3 a, D3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
D3 Sub(D3 a, D3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
D3 Scale(D3 a, double k) {
    return {a.x * k, a.y * k, a.z * k};
}
double Dot(D3 a, D3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double At(D3 a, int32_t axis) {
    return axis == 0 ? a.x : (axis == 1 ? a.y : a.z);
}

// The line from origin through inner, as origin + t * direction.
struct Line {
    D3 origin;
    D3 direction;
};

Line LineOf(const FixedVector3& origin, const FixedVector3& inner) {
    return {Real3(origin), Sub(Real3(inner), Real3(origin))};
}

// The smaller root t >= 0 of a t^2 + b t + c = 0.
std::optional<double> FirstRoot(double a, double b, double c) {
    const double discriminant = b * b - 4 * a * c;
    if (a == 0 || discriminant < 0) return std::nullopt;
    const double near = (-b - std::sqrt(discriminant)) / (2 * a);
    if (near >= 0) return near;
    return std::nullopt;
}

std::optional<double> EnterBox(const Line& line, const FixedBBox3& box) {
    double enter = 0;
    double leave = 1e30;
    const D3 min = Real3(box.min);
    const D3 max = Real3(box.max);
    for (int32_t axis = 0; axis < 3; ++axis) {
        const double o = At(line.origin, axis);
        const double d = At(line.direction, axis);
        if (d == 0) {
            if (o < At(min, axis) || o > At(max, axis)) return std::nullopt;
            continue;
        }
        double t0 = (At(min, axis) - o) / d;
        double t1 = (At(max, axis) - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    if (enter > leave) return std::nullopt;
    return enter;
}

// A cylinder of the radius about the axis through the object's origin.
std::optional<double> EnterCylinder(const Line& line, D3 axis, double radius) {
    const D3 o = Sub(line.origin, Scale(axis, Dot(line.origin, axis)));
    const D3 d = Sub(line.direction, Scale(axis, Dot(line.direction, axis)));
    return FirstRoot(Dot(d, d), 2 * Dot(o, d), Dot(o, o) - radius * radius);
}

std::optional<double> EnterSphere(const Line& line, D3 centre, double radius) {
    const D3 o = Sub(line.origin, centre);
    return FirstRoot(Dot(line.direction, line.direction), 2 * Dot(o, line.direction),
                     Dot(o, o) - radius * radius);
}

FixedVector3 PointAt(const Line& line, double t) {
    const D3 p = Add(line.origin, Scale(line.direction, t));
    return Point(p.x, p.y, p.z);
}

bool Outside(const FixedVector3& p, const FixedBBox3& box) {
    return p.x.raw < box.min.x.raw || p.x.raw > box.max.x.raw || p.y.raw < box.min.y.raw ||
           p.y.raw > box.max.y.raw || p.z.raw < box.min.z.raw || p.z.raw > box.max.z.raw;
}

constexpr double kFractions[][2] = {{0.25, 0.5}, {0.8, 0.1}, {0.5, 0.9}, {0.1, 0.3}};

// The box mapping of a box-shaped object: the crossing lies on the face whose code the
// inverse answers, at exactly the same (u, v).
void ExpectBoxRoundTrip(const TShadingDomainMapping& mapping, const FixedBBox3& box, FixedNumber u,
                        FixedNumber v, int16_t expectedFace) {
    SCOPED_TRACE(::testing::Message() << "u " << Real(u) << " v " << Real(v));
    FixedVector3 origin{};
    FixedVector3 inner{};
    const int16_t face = mapping.MapUVToRay(u, v, &origin, &inner);
    EXPECT_EQ(face, expectedFace);
    EXPECT_TRUE(Outside(origin, box));
    const Line line = LineOf(origin, inner);
    const std::optional<double> t = EnterBox(line, box);
    ASSERT_TRUE(t.has_value());
    const FixedVector3 crossing = PointAt(line, *t);
    EXPECT_EQ(mapping.SelectBoxFace(&crossing), face);
    const Mapped back = MapAt(mapping, crossing);
    EXPECT_EQ(back.hit.u.raw, u.raw);
    EXPECT_EQ(back.hit.v.raw, v.raw);
}

TEST(DomainMappingRay, ASingleFaceLineCrossesThatFaceWhereItMapsBackToTheSameUV) {
    const FixedBBox3 boxes[] = {
        Box(Point(1, 2, 3), Point(5, 8, 13)),
        Box(Point(-0.125, 0, 0.5), Point(0.125, 0.25, 0.75)),  // under one unit
        Box(Point(1, 2, 3), Point(5, 8, 3)),                   // flat
    };
    for (const FixedBBox3& box : boxes) {
        for (int32_t face : {1, 2, 4, 8, 16, 32, 64}) {
            SCOPED_TRACE(::testing::Message() << "face " << face << " box " << &box - boxes);
            const TShadingDomainMapping mapping = Mapping(M::kBox, face, box);
            ShadingUVInfo space;
            mapping.GetUVSpace(&space);
            for (const auto& f : kFractions)
                ExpectBoxRoundTrip(mapping, box, Fx(f[0] * Real(space.uExtent)),
                                   Fx(f[1] * Real(space.vExtent)), static_cast<int16_t>(face));
        }
    }
}

TEST(DomainMappingRay, TheFreeOrientationTurnsTheLineWithTheFace) {
    const FixedBBox3 cube = Box(Point(-2, -2, -2), Point(2, 2, 2));
    TShadingDomainMapping mapping = Mapping(M::kBox, 64, cube);
    const FixedMatrix3 turn = QuarterTurnAboutZ();
    mapping.SetOrientation(&turn);
    for (const auto& f : kFractions)
        ExpectBoxRoundTrip(mapping, cube, Fx(4 * f[0]), Fx(4 * f[1]), 64);
}

// On a cube centred on the origin the face the unfolded layout names is the one the
// line crosses first.
TEST(DomainMappingRay, AnUnfoldedCubeLineCrossesTheFaceItsLayoutPlaceNames) {
    const FixedBBox3 cube = Box(Point(-2, -2, -2), Point(2, 2, 2));
    const TShadingDomainMapping mapping = Mapping(M::kBox, 1 | 2 | 4 | 8 | 16 | 32, cube);
    // Where each face starts in the layout of a cube of side 4.
    const struct {
        int16_t face;
        double u;
        double v;
    } regions[] = {{8, 0, 4}, {4, 4, 4}, {1, 8, 4}, {32, 12, 4}, {16, 8, 0}, {2, 8, 8}};
    for (const auto& region : regions) {
        SCOPED_TRACE(region.face);
        for (const auto& f : kFractions)
            ExpectBoxRoundTrip(mapping, cube, Fx(region.u + 4 * f[0]), Fx(region.v + 4 * f[1]),
                               region.face);
    }
}

struct RoundObject {
    int32_t axis;  // 1, 2, 4, or 64 for a quarter turn about x
    D3 axisDirection;
};

// A quarter turn about x: the frame's z is the object's y.
FixedMatrix3 QuarterTurnAboutX() {
    FixedMatrix3 m;
    m.SetIdentity();
    m.m[1][1] = kFixedZero;
    m.m[1][2] = kFixedMinusOne;
    m.m[2][1] = kFixedOne;
    m.m[2][2] = kFixedZero;
    return m;
}

TShadingDomainMapping RoundMapping(int32_t kind, const RoundObject& object, const FixedBBox3& box) {
    TShadingDomainMapping mapping = Mapping(kind, object.axis, box);
    const FixedMatrix3 turn = QuarterTurnAboutX();
    if (object.axis == 64) mapping.SetOrientation(&turn);
    return mapping;
}

constexpr RoundObject kRoundObjects[] = {
    {1, {1, 0, 0}}, {2, {0, 1, 0}}, {4, {0, 0, 1}}, {64, {0, 1, 0}}};
constexpr double kRoundTolerance = 0.002;

// The cylinder stands on its axis through the object's origin but off centre along it,
// from 1 to 3.
TEST(DomainMappingRay, ACylinderLineCrossesTheCylinderWhereItMapsBackToTheSameUV) {
    const double radius = 1.5;
    for (const RoundObject& object : kRoundObjects) {
        SCOPED_TRACE(object.axis);
        D3 min = Add(Scale(object.axisDirection, 1 + radius), {-radius, -radius, -radius});
        D3 max = Add(Scale(object.axisDirection, 3 - radius), {radius, radius, radius});
        const FixedBBox3 box = Box(Point(min.x, min.y, min.z), Point(max.x, max.y, max.z));
        const TShadingDomainMapping mapping = RoundMapping(M::kCylindrical, object, box);
        for (double u : {0.1, 0.6, 1.3, 1.9}) {
            // The height is measured from the box minimum along the frame's axis.
            for (double v : {0.25, 1.5}) {
                SCOPED_TRACE(::testing::Message() << "u " << u << " v " << v);
                FixedVector3 origin{};
                FixedVector3 inner{};
                EXPECT_EQ(mapping.MapUVToRay(Fx(u), Fx(v), &origin, &inner), object.axis);
                EXPECT_TRUE(Outside(origin, box));
                const Line line = LineOf(origin, inner);
                const std::optional<double> t = EnterCylinder(line, object.axisDirection, radius);
                ASSERT_TRUE(t.has_value());
                const Mapped back = MapAt(mapping, PointAt(line, *t));
                ExpectNear(back.hit.u, u, kRoundTolerance, "u");
                ExpectNear(back.hit.v, v, kRoundTolerance, "v");
            }
        }
    }
}

TEST(DomainMappingRay, ACentredCylinderAtAQuarterTurnLooksInFromPlusY) {
    const FixedBBox3 box = Box(Point(-1, -1, -2), Point(1, 1, 2));
    const TShadingDomainMapping mapping = Mapping(M::kCylindrical, 4, box);
    FixedVector3 origin{};
    FixedVector3 inner{};
    mapping.MapUVToRay(Fx(0.5), Fx(1.5), &origin, &inner);
    ExpectDirection(inner, Point(0, 0, -0.5), "inner point");
    ExpectNear(origin.x, 0, 0.002, "origin x");
    EXPECT_GE(Real(origin.y), 8 - 0.001);
    ExpectNear(origin.z, -0.5, 0, "origin z");
}

// Spheres from much smaller to much larger than the line's reach, centred off the origin.
TEST(DomainMappingRay, ASphereLineCrossesTheSphereWhereItMapsBackToTheSameUV) {
    for (double radius : {0.1, 1.5, 1000.0}) {
        const D3 centre = radius > 100 ? D3{0, 0, 0} : D3{1, 2, 3};
        const FixedBBox3 box = Box(Point(centre.x - radius, centre.y - radius, centre.z - radius),
                                   Point(centre.x + radius, centre.y + radius, centre.z + radius));
        for (const RoundObject& object : kRoundObjects) {
            SCOPED_TRACE(::testing::Message() << "radius " << radius << " axis " << object.axis);
            const TShadingDomainMapping mapping = RoundMapping(M::kSpherical, object, box);
            for (double u : {0.2, 0.9, 1.7}) {
                for (double v : {0.4, 1.0, 1.6}) {
                    SCOPED_TRACE(::testing::Message() << "u " << u << " v " << v);
                    FixedVector3 origin{};
                    FixedVector3 inner{};
                    EXPECT_EQ(mapping.MapUVToRay(Fx(u), Fx(v), &origin, &inner), object.axis);
                    EXPECT_TRUE(Outside(origin, box));
                    const Line line = LineOf(origin, inner);
                    const std::optional<double> t = EnterSphere(line, centre, radius);
                    ASSERT_TRUE(t.has_value());
                    const Mapped back = MapAt(mapping, PointAt(line, *t));
                    ExpectNear(back.hit.u, u, kRoundTolerance, "u");
                    ExpectNear(back.hit.v, v, kRoundTolerance, "v");
                }
            }
        }
    }
}

// Without a mapping the caller's points become the line: from beyond its inner point by
// twice the largest side, back towards its origin.
TEST(DomainMappingRay, WithoutAMappingTheCallersPointsMakeTheLine) {
    for (int32_t kind : {-1, 0}) {
        TShadingDomainMapping mapping = Mapping(kind, 8, Box(Point(0, 0, 0), Point(1, 3, 2)));
        FixedVector3 origin = Point(1, 1, 1);
        FixedVector3 inner = Point(1, 1, 1.5);
        EXPECT_EQ(mapping.MapUVToRay(Fx(0.5), Fx(0.5), &origin, &inner), 8);
        ExpectDirection(inner, Point(1, 1, 1), "inner point");
        ExpectDirection(origin, Point(1, 1, 4), "origin");
    }
}

}  // namespace
