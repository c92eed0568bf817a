/*
 * Checks how TShadingDomainMapping turns a point on an object into (u, v), for box faces, the
 * unfolded box, cylinders, spheres and kinds without a mapping. Each test builds a mapping from a
 * kind, a faces-or-axis value and a box, sends points through MapAt or MapPoint, and compares the
 * hit and its UV info with values worked out by hand. A free orientation has to be set before
 * mapping, since it turns the point first and its inverse brings the directions back. The last
 * tests cover stored coordinates, the settings queries and what the two ways of copying settings
 * carry over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "foundation/failure/FailureCodes.h"
#include "tests/scene/shading/MappingTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace {

using namespace mapping_test;
using M = TShadingDomainMapping;

// The six bits add up to 63. Bit 64, the free orientation, is left out, and with more than one
// face set the box is mapped as an unfolded layout.
constexpr int32_t kAllFaces = 1 | 2 | 4 | 8 | 16 | 32;

// One point on a box mapping with its expected result. The extents belong to the whole UV space,
// so unfolded cases share the layout's size while single-face cases give that face's two sides.
struct FaceCase {
    int32_t face;
    FixedVector3 point;
    double u;
    double v;
    double uExtent;
    double vExtent;
    FixedVector3 uDirection;
    FixedVector3 vDirection;
};

// Box from (1, 2, 3), size (4, 6, 10); the point (2, 4, 7) lies 1, 2, 4 inside it.
TEST(DomainMappingBox, ASingleFaceMeasuresAlongItsTwoAxesFromTheBoxCorner) {
    // Where an axis runs backwards the distance is taken from the far side. Face 1 has u along -x,
    // so u = 4 - 1 = 3, and v along +z, so v = 4. Face 16 has u along -y and v along -x, giving 6
    // - 2 = 4 and 4 - 1 = 3.
    const FixedBBox3 box = Box(Point(1, 2, 3), Point(5, 8, 13));
    const FixedVector3 p = Point(2, 4, 7);
    const FaceCase cases[] = {
        {1, p, 3, 4, 4, 10, Point(-1, 0, 0), Point(0, 0, 1)},
        {2, p, 2, 3, 6, 4, Point(0, 1, 0), Point(-1, 0, 0)},
        {4, p, 2, 4, 6, 10, Point(0, 1, 0), Point(0, 0, 1)},
        {8, p, 1, 4, 4, 10, Point(1, 0, 0), Point(0, 0, 1)},
        {16, p, 4, 3, 6, 4, Point(0, -1, 0), Point(-1, 0, 0)},
        {32, p, 4, 4, 6, 10, Point(0, -1, 0), Point(0, 0, 1)},
        {64, p, 2, 3, 6, 4, Point(0, 1, 0), Point(-1, 0, 0)},
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(c.face);
        const Mapped m = MapAt(Mapping(M::kBox, c.face, box), c.point);
        // Zero tolerance is meant: a box face measures by differences of coordinates, with no
        // angle or root involved.
        ExpectNear(m.hit.u, c.u, 0, "u");
        ExpectNear(m.hit.v, c.v, 0, "v");
        EXPECT_EQ(m.hit.uvSpace, 0);
        ExpectNear(m.info.uOrigin, 0, 0, "u origin");
        ExpectNear(m.info.vOrigin, 0, 0, "v origin");
        ExpectNear(m.info.uExtent, c.uExtent, 0, "u extent");
        ExpectNear(m.info.vExtent, c.vExtent, 0, "v extent");
        EXPECT_EQ(m.info.uWraps, 0);
        EXPECT_EQ(m.info.vWraps, 0);
        ExpectDirection(m.hit.uDirection, c.uDirection, "u direction");
        ExpectDirection(m.hit.vDirection, c.vDirection, "v direction");
    }
}

// With an orientation set, face 64 measures in the turned frame but reports directions in the
// object's frame, so this test needs both the matrix and its inverse to be right.
TEST(DomainMappingBox, TheFreeOrientationTurnsThePointBeforeMeasuringIt) {
    TShadingDomainMapping mapping = Mapping(M::kBox, 64, Box(Point(0, 0, 0), Point(4, 6, 10)));
    const FixedMatrix3 turn = QuarterTurnAboutZ();
    mapping.SetOrientation(&turn);
    // (-3, 1, 5) turns to (-1, -3, 5): u = ry = -3, v = sx - rx = 5.
    const Mapped m = MapAt(mapping, Point(-3, 1, 5));
    // Results are not clamped to the face: -3 lies below the origin of u, and the 5 expected for v
    // exceeds the box's x side of 4.
    ExpectNear(m.hit.u, -3, 0, "u");
    ExpectNear(m.hit.v, 5, 0, "v");
    // The frame's +y and -x, back in the object's coordinates.
    ExpectDirection(m.hit.uDirection, Point(1, 0, 0), "u direction");
    // Stepping along the object's +y lowers the turned x by the same amount, and v = sx - rx
    // therefore grows, which agrees with this direction.
    ExpectDirection(m.hit.vDirection, Point(0, 1, 0), "v direction");
}

// A box centred on the origin, size (4, 6, 10): the side band runs at v from 6 to 16 with
// -y, +x, +y, -x from u = 0, 4, 10, 14; -z lies below the +y face and +z above it.
TEST(DomainMappingBox, TheUnfoldedBoxLaysTheFacesOutAroundTheBand) {
    // The layout is as wide as the four side faces, 4 + 6 + 4 + 6 = 20, and as tall as the band
    // with a y side below and above it, 6 + 10 + 6 = 22.
    const TShadingDomainMapping mapping =
        Mapping(M::kBox, kAllFaces, Box(Point(-2, -3, -5), Point(2, 3, 5)));
    const FaceCase cases[] = {
        {8, Point(0.5, -3, 1), 2.5, 12, 20, 22, Point(1, 0, 0), Point(0, 0, 1)},
        {4, Point(2, 1, -1), 8, 10, 20, 22, Point(0, 1, 0), Point(0, 0, 1)},
        {1, Point(1, 3, 2), 11, 13, 20, 22, Point(-1, 0, 0), Point(0, 0, 1)},
        {32, Point(-2, -1, 1), 18, 12, 20, 22, Point(0, -1, 0), Point(0, 0, 1)},
        {16, Point(1, 1, -5), 13, 2, 20, 22, Point(1, 0, 0), Point(0, -1, 0)},
        {2, Point(-1, 2, 5), 13, 17, 20, 22, Point(-1, 0, 0), Point(0, -1, 0)},
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(c.face);
        // The face has to be right before (u, v) can be, because it decides the offset in the
        // layout. The +z point (-1, 2, 5) starts from (10, 16) and gets u = 10 + (2 + 1) = 13 and
        // v = 16 + (3 - 2) = 17.
        EXPECT_EQ(mapping.SelectBoxFace(&c.point), c.face);
        const Mapped m = MapAt(mapping, c.point);
        ExpectNear(m.hit.u, c.u, 0, "u");
        ExpectNear(m.hit.v, c.v, 0, "v");
        ExpectNear(m.info.uExtent, c.uExtent, 0, "u extent");
        ExpectNear(m.info.vExtent, c.vExtent, 0, "v extent");
        // The band ends at the edge where it began, between -x and -y, yet u is not reported as
        // wrapping.
        EXPECT_EQ(m.info.uWraps, 0);
        ExpectDirection(m.hit.uDirection, c.uDirection, "u direction");
        ExpectDirection(m.hit.vDirection, c.vDirection, "v direction");
    }
}

// A zero coordinate picks neither side of its axis, so the centre has no face even with all six
// allowed. The point (-0.5, 0.5, 0) lies towards -x and +y, while the faces allowed there are +x
// and -y.
TEST(DomainMappingBox, APointWithNoAllowedFaceMapsFarOutside) {
    const FixedBBox3 box = Box(Point(-1, -1, -1), Point(1, 1, 1));
    const struct {
        int32_t faces;
        FixedVector3 point;
    } cases[] = {
        {4 | 8, Point(-0.5, 0.5, 0)},
        {kAllFaces, Point(0, 0, 0)},
        {4 | 8, Point(0, 0, 0)},
    };
    for (const auto& c : cases) {
        const Mapped m = MapAt(Mapping(M::kBox, c.faces, box), c.point);
        // The marker is the exact fixed-point minimum in both coordinates, so it is compared by
        // raw value.
        EXPECT_EQ(m.hit.u.raw, kFixedMin.raw) << c.faces;
        EXPECT_EQ(m.hit.v.raw, kFixedMin.raw) << c.faces;
    }
}

TEST(DomainMappingBox, SelectBoxFaceTakesTheFarthestAllowedAxisAndTiesGoToTheLaterAxis) {
    const FixedBBox3 box = Box(Point(-1, -1, -1), Point(1, 1, 1));
    // Faces that are not allowed drop out before the distances are compared: with +x and -x
    // allowed, (1, 3, 0) gives 4 although y is larger. Bit 64 beside another face admits +z and is
    // answered as 2, and -1 means that no face fits.
    const struct {
        int32_t faces;
        FixedVector3 point;
        int16_t face;
    } cases[] = {
        {kAllFaces, Point(1, 1, 0), 1},    {kAllFaces, Point(1, 1, 1), 2},
        {kAllFaces, Point(-1, -1, 0), 8},  {kAllFaces, Point(-1, 0, -1), 16},
        {kAllFaces, Point(2, 1, 1), 4},    {kAllFaces, Point(-2, 1, -1), 32},
        {kAllFaces, Point(0.5, -1, 1), 2}, {4 | 32, Point(1, 3, 0), 4},
        {4 | 64, Point(1, 0, 1), 2},       {4 | 64, Point(2, 0, -3), 4},
        {1 | 16, Point(-5, 2, 2), 1},      {4 | 8, Point(-1, 1, 0), -1},
        {kAllFaces, Point(0, 0, 0), -1},   {0, Point(1, 1, 1), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Mapping(M::kBox, c.faces, box).SelectBoxFace(&c.point), c.face)
            << c.faces << " at " << Real(c.point.x) << ", " << Real(c.point.y) << ", "
            << Real(c.point.z);
    // A single face and the other kinds answer their faces-or-axis value.
    const FixedVector3 anywhere = Point(-1, 0, 0);
    // The point plays no part here: it lies towards -x, whose code is 32, and the answer is still
    // 16.
    EXPECT_EQ(Mapping(M::kBox, 16, box).SelectBoxFace(&anywhere), 16);
    EXPECT_EQ(Mapping(M::kCylindrical, 2, box).SelectBoxFace(&anywhere), 2);
    EXPECT_EQ(Mapping(M::kSpherical, 64, box).SelectBoxFace(&anywhere), 64);
}

// A point on a cylinder or sphere with its expected result. A whole turn is 2 in u, so 0.5 is a
// quarter turn; v is a height in object units for the cylinder and runs from 0 to 2 for the
// sphere.
struct RoundCase {
    // The codes 1, 2 and 4 stand for the x, y and z axes here, unlike the box faces, where 1 is
    // +y, 2 is +z and 4 is +x.
    int32_t axis;
    FixedVector3 point;
    double u;
    double v;
};

// Allowed error for coordinates that come from an angle. The cylinder's height is still compared
// exactly.
constexpr double kAngleTolerance = 0.0002;

// The box reaches from -1 to 1 across and from -2 to 2 along each axis.
TEST(DomainMappingCylinder, UTurnsAboutTheAxisFrom0To2AndVIsTheHeightAlongIt) {
    // The angle starts at the axis that follows the cylinder's own in the cycle x, y, z and turns
    // towards the one after it: from +x to +y about z, from +y to +z about x, from +z to +x about
    // y. Heights count from the box minimum, so z = 0.5 gives 0.5 + 2 = 2.5.
    const RoundCase cases[] = {
        {4, Point(1, 0, 0.5), 0, 2.5}, {4, Point(0, 1, 0.5), 0.5, 2.5},
        {4, Point(-1, 0, -2), 1, 0},   {4, Point(0, -1, 2), 1.5, 4},
        {1, Point(0.5, 1, 0), 0, 2.5}, {1, Point(0.5, 0, 1), 0.5, 2.5},
        {2, Point(0, -1, 1), 0, 1},    {2, Point(1, -1, 0), 0.5, 1},
        {2, Point(-1, 1, 0), 1.5, 3},
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "axis " << c.axis << " u " << c.u);
        FixedVector3 min = Point(-1, -1, -1);
        FixedVector3 max = Point(1, 1, 1);
        // Turns the axis code 1, 2 or 4 into the component index 0, 1 or 2, so that the box can be
        // stretched along the cylinder.
        const int32_t along = c.axis == 1 ? 0 : (c.axis == 2 ? 1 : 2);
        (&min.x)[along] = Fx(-2);
        (&max.x)[along] = Fx(2);
        const Mapped m = MapAt(Mapping(M::kCylindrical, c.axis, Box(min, max)), c.point);
        ExpectNear(m.hit.u, c.u, kAngleTolerance, "u");
        ExpectNear(m.hit.v, c.v, 0, "v");
        EXPECT_EQ(m.hit.uvSpace, 0);
        ExpectNear(m.info.uExtent, 2, 0, "u extent");
        ExpectNear(m.info.vExtent, 4, 0, "v extent");
        // u wraps because 0 and 2 are the same place on the circle, while the height has two
        // separate ends.
        EXPECT_EQ(m.info.uWraps, 1);
        EXPECT_EQ(m.info.vWraps, 0);
        // The point itself stays.
        EXPECT_EQ(m.hit.position.x.raw, c.point.x.raw);
    }
}

// Centre (1, 2, 3): the equator maps to v = 1, the poles to 0 and 2.
TEST(DomainMappingSphere, UTurnsAboutThePoleAxisAndVRunsFromPoleToPole) {
    // The direction from the centre counts, not the distance: these points lie well inside a
    // sphere of radius 2, yet (1, 2, 4) already maps to the pole, v = 2. The point (2, 2, 4) is 45
    // degrees above the equator, a quarter of the half turn, so v = 1 + 0.5 = 1.5. At a pole the
    // angle has no meaning and u is expected to be 0.
    const RoundCase cases[] = {
        {4, Point(2, 2, 3), 0, 1},   {4, Point(1, 3, 3), 0.5, 1}, {4, Point(0, 2, 3), 1, 1},
        {4, Point(1, 2, 4), 0, 2},   {4, Point(1, 2, 2), 0, 0},   {4, Point(2, 2, 4), 0, 1.5},
        {1, Point(1, 3, 3), 0, 1},   {1, Point(2, 2, 3), 0, 2},   {1, Point(0, 2, 3), 0, 0},
        {1, Point(1, 2, 4), 0.5, 1}, {2, Point(1, 2, 4), 0, 1},   {2, Point(1, 3, 3), 0, 2},
        {2, Point(2, 2, 3), 0.5, 1}, {2, Point(1, 1, 3), 0, 0},
    };
    // The middle of this box is (1, 2, 3), which the mapping has to subtract before it takes any
    // angle.
    const FixedBBox3 box = Box(Point(-1, 0, 1), Point(3, 4, 5));
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "axis " << c.axis << " at " << Real(c.point.x) << ", "
                                          << Real(c.point.y) << ", " << Real(c.point.z));
        const Mapped m = MapAt(Mapping(M::kSpherical, c.axis, box), c.point);
        ExpectNear(m.hit.u, c.u, kAngleTolerance, "u");
        ExpectNear(m.hit.v, c.v, kAngleTolerance, "v");
        ExpectNear(m.info.uExtent, 2, 0, "u extent");
        ExpectNear(m.info.vExtent, 2, 0, "v extent");
        EXPECT_EQ(m.info.uWraps, 1);
        EXPECT_EQ(m.info.vWraps, 0);
    }
}

// Where the mapping asks for directions, a small step along each one moves that
// coordinate forwards at the mapping's rate (one per unit on a box face; a whole turn is
// 2 for u and a half turn 2 for the sphere's v, the directions being as long as the radius)
// and leaves the other nearly where it was.
TEST(DomainMappingDirections, AStepAlongEachDirectionMovesItsOwnCoordinateForwards) {
    const FixedMatrix3 turn = QuarterTurnAboutZ();
    const FixedBBox3 cube = Box(Point(-2, -2, -2), Point(2, 2, 2));
    constexpr double kBox[] = {1, 1};
    // A direction around the axis is as long as the point's distance from it, so a step of s turns
    // the point by s radians, and u gains 2 * s / (2 * pi) = s / pi. Along the cylinder v is plain
    // height, hence 1.
    constexpr double kCylinder[] = {1 / M_PI, 1};
    // From pole to pole v covers 2 in half a turn, so a radian is worth 2 / pi, twice the rate of
    // u.
    constexpr double kSphere[] = {1 / M_PI, 2 / M_PI};
    const struct {
        int32_t kind;
        int32_t facesOrAxis;
        bool turned;
        // Points keep clear of the place where u jumps from 2 to 0, of the poles and of the box
        // edges, because a step across one of these would break the comparison of differences.
        FixedVector3 point;
        const double* rates;
    } cases[] = {
        {M::kBox, 1, false, Point(0.3, 2, 0.6), kBox},
        {M::kBox, 16, false, Point(0.3, 0.4, -2), kBox},
        {M::kBox, 64, true, Point(0.3, 0.4, 2), kBox},
        {M::kBox, kAllFaces, false, Point(0.3, 0.4, 2), kBox},
        {M::kBox, kAllFaces, false, Point(0.3, 0.4, -2), kBox},
        {M::kBox, kAllFaces, false, Point(-2, 0.4, 0.3), kBox},
        {M::kCylindrical, 1, false, Point(0.5, 1.2, 1.6), kCylinder},
        {M::kCylindrical, 2, false, Point(-1.2, 0.5, 1.6), kCylinder},
        {M::kCylindrical, 4, false, Point(1.2, -1.6, 0.5), kCylinder},
        {M::kCylindrical, 64, true, Point(1.2, -1.6, 0.5), kCylinder},
        {M::kSpherical, 1, false, Point(1.2, 0.9, -1.1), kSphere},
        {M::kSpherical, 2, false, Point(0.9, 1.2, -1.1), kSphere},
        {M::kSpherical, 4, false, Point(0.9, -1.1, 1.2), kSphere},
        {M::kSpherical, 64, true, Point(0.9, -1.1, 1.2), kSphere},
    };
    // Short enough for a straight step to stand in for an arc: at 1/64 the step and the angle it
    // covers differ by about a millionth of a radian.
    const double step = 1.0 / 64;
    const FixedNumber fixedStep = Fx(step);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "kind " << c.kind << " faces or axis " << c.facesOrAxis);
        TShadingDomainMapping mapping = Mapping(c.kind, c.facesOrAxis, cube);
        if (c.turned) mapping.SetOrientation(&turn);
        // The unmoved point supplies both the directions and the coordinates that the later
        // differences start from.
        const Mapped at = MapAt(mapping, c.point);
        for (int32_t which = 0; which < 2; ++which) {
            FixedVector3 moved;
            (which == 0 ? at.hit.uDirection : at.hit.vDirection).Scaled(&moved, &fixedStep);
            moved.AddInPlace(&c.point);
            const Mapped after = MapAt(mapping, moved);
            // The difference keeps its sign, so a direction that points backwards fails as surely
            // as one of the wrong length.
            const double along = Real(which == 0 ? after.hit.u : after.hit.v) -
                                 Real(which == 0 ? at.hit.u : at.hit.v);
            const double across = Real(which == 0 ? after.hit.v : after.hit.u) -
                                  Real(which == 0 ? at.hit.v : at.hit.u);
            // The tolerance is five percent of the expected gain. For u on a cylinder that gain is
            // 1 / (64 * pi), about 0.005, which leaves about 0.00025.
            EXPECT_NEAR(along, c.rates[which] * step, c.rates[which] * step / 20)
                << (which == 0 ? "u" : "v");
            EXPECT_LT(std::fabs(across), step / 50) << (which == 0 ? "u" : "v");
        }
    }
}

// Kind 7 has no mapping of its own and must behave just as -1 and 0 do.
TEST(DomainMappingWithout, NoMappingLeavesTheHitOrGivesBackTheStoredCoordinates) {
    for (int32_t kind : {-1, 0, 7}) {
        SCOPED_TRACE(kind);
        TShadingDomainMapping mapping = Mapping(kind, 4, Box(Point(0, 0, 0), Point(1, 1, 1)));
        ShadingUVInfo info;
        EXPECT_EQ(RaisedCode([&] { mapping.GetUVSpace(&info); }), kFailGeneral);

        // The stored values differ from those given to the hit below, so each check can tell which
        // source a result came from.
        ShadingHit stored;
        stored.u = Fx(0.25);
        stored.v = Fx(0.75);
        ShadingUVInfo storedInfo;
        storedInfo.uExtent = Fx(3);
        storedInfo.uWraps = 1;
        storedInfo.ownerHead[0] = 9;
        mapping.StoreCoordinates(&stored, &storedInfo);

        ShadingHit hit;
        hit.u = Fx(5);
        hit.v = Fx(6);
        hit.uvSpace = 3;
        ShadingFlags flags;
        // With a last argument of 0 the stored coordinates are not used and the hit keeps its own
        // u and v; the call with 1 further down asks for them.
        mapping.MapPoint(&hit, &info, &flags, 0);
        EXPECT_EQ(hit.u.raw, Fx(5).raw);
        // Neither the failed GetUVSpace nor this call has written an extent into info.
        EXPECT_EQ(info.uExtent.raw, 0);
        mapping.MapPoint(&hit, &info, &flags, 1);
        EXPECT_EQ(hit.u.raw, Fx(0.25).raw);
        EXPECT_EQ(hit.v.raw, Fx(0.75).raw);
        // The hit keeps its own uvSpace: restoring replaces u and v but not this.
        EXPECT_EQ(hit.uvSpace, 3);
        EXPECT_EQ(info.uExtent.raw, Fx(3).raw);
        EXPECT_EQ(info.uWraps, 1);
        EXPECT_EQ(info.ownerHead[0], 9);
    }
}

TEST(DomainMappingSettings, OrientedOrUnfoldedAndTheOrientationKeepsItsInverse) {
    const FixedBBox3 box = Box(Point(0, 0, 0), Point(1, 1, 1));
    // Among the box rows the single face 4 alone answers false; several faces, no face and 64 all
    // count. The round kinds need exactly 64, so 7 is not enough, and kObjectUV answers false even
    // with 64.
    const struct {
        int32_t kind;
        int32_t facesOrAxis;
        bool answer;
    } cases[] = {
        {M::kBox, 64, true},       {M::kBox, 4, false},         {M::kBox, 4 | 8, true},
        {M::kBox, 0, true},        {M::kCylindrical, 64, true}, {M::kCylindrical, 7, false},
        {M::kSpherical, 64, true}, {M::kSpherical, 1, false},   {M::kObjectUV, 64, false},
        {M::kUnset, 3, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Mapping(c.kind, c.facesOrAxis, box).IsOrientedOrUnfolded(), c.answer)
            << c.kind << " " << c.facesOrAxis;

    // Columns of length 2 are normalised; the quarter turn about x is exact both ways.
    FixedMatrix3 scaled;
    // The columns become (2, 0, 0), (0, 0, 2) and (0, -2, 0), so normalising halves one entry in
    // each and leaves exact ones and minus ones.
    scaled.SetDiagonal(Fx(2), kFixedZero, kFixedZero);
    scaled.m[1][2] = Fx(-2);
    scaled.m[2][1] = Fx(2);
    TShadingDomainMapping mapping = Mapping(M::kBox, 64, box);
    mapping.SetOrientation(&scaled);
    FixedMatrix3 orientation;
    mapping.GetOrientation(&orientation);
    EXPECT_EQ(orientation.m[0][0].raw, kFixedOne.raw);
    EXPECT_EQ(orientation.m[2][1].raw, kFixedOne.raw);
    EXPECT_EQ(orientation.m[1][2].raw, kFixedMinusOne.raw);

    TShadingDomainMapping copy;
    // A mapping that was never given this flag answers 1, so 0 shows that the copy really took the
    // value over.
    mapping.SetBoxFlag(0);
    mapping.CopyMappingTo(&copy);
    EXPECT_EQ(copy.GetMappingKind(), M::kBox);
    EXPECT_EQ(copy.GetFacesOrAxis(), 64);
    EXPECT_EQ(copy.GetBoxFlag(), 0);
    // The copy maps like the original, so it took the inverse too.
    const FixedBBox3 copyBox = box;
    // The copy gets its box explicitly, so the comparison below does not depend on whether
    // CopyMappingTo carries the box.
    copy.SetMappingBox(&copyBox);
    FixedVector3 ends[2][2] = {};
    // Going from (u, v) back to the object needs the inverse orientation, which GetOrientation
    // does not reveal. The first index of ends picks the mapping, the second the origin or the
    // inner point.
    mapping.MapUVToRay(Fx(0.5), Fx(0.25), &ends[0][0], &ends[0][1]);
    copy.MapUVToRay(Fx(0.5), Fx(0.25), &ends[1][0], &ends[1][1]);
    for (int32_t end = 0; end < 2; ++end) ExpectDirection(ends[1][end], ends[0][end], "copy");

    TShadingDomainMapping settings;
    settings.TakeMappingSettingsFrom(&mapping);
    settings.GetOrientation(&orientation);
    // Unlike CopyMappingTo, TakeMappingSettingsFrom does not hand over the orientation: the
    // free-orientation code 64 arrives, but the matrix is the identity.
    EXPECT_TRUE(orientation.IsIdentity());
    EXPECT_EQ(settings.GetFacesOrAxis(), 64);
}

}  // namespace
