/*
 * Checks a projector that carries points from an object's space through world and camera space to
 * pixels, and takes pixels back as rays onto the object's z = 0 plane. The fixture hands the
 * projector pointers to one object transform, one camera transform and one pinhole component; the
 * tests then set a plane or take the component away. The expected numbers are worked out by hand
 * from the fixture's two positions, so moving either one means working them out again.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "hostapi/NodeTransformRecord.h"
#include "scene/cameras/ViewProjector.h"
#include "scene/transform/Transform.h"
#include "tests/scene/cameras/CameraTestSupport.h"

namespace {

// The tolerance counts raw fixed-point units of 1/65536, so 0 asks for an exact match and 4 allows
// about 0.00006.
void ExpectNear(const FixedVector3& got, const FixedVector3& want, int32_t tolerance,
                const char* what) {
    EXPECT_LE(std::abs(got.x.raw - want.x.raw), tolerance) << what << " x";
    EXPECT_LE(std::abs(got.y.raw - want.y.raw), tolerance) << what << " y";
    EXPECT_LE(std::abs(got.z.raw - want.z.raw), tolerance) << what << " z";
}

// An object moved to (1, 2, 0) and a camera at (0, 0, 10) looking down the world's -z
// axis, turned a quarter about z so that its right is the world's y.
class ProjectorTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        StartCameras();
        pinhole_ = NewCamera();
        ASSERT_NE(pinhole_, nullptr);
        object_.SetPosition(Point(1, 2, 0));
        camera_.SetAngles(Raw(1.5707963), 0, 0, true);
        camera_.SetPosition(Point(0, 0, 10));
        // The record is made from camera_ as it stands here, so the angles and position must be
        // set first; the projector itself reads camera_ through its pointer.
        pinhole_->SetTransform(MakeNodeTransform(camera_));
        projector_.objectTransform = &object_;
        projector_.cameraTransform = &camera_;
        projector_.camera = pinhole_.get();
    }
    void TearDown() override {
        // The component goes before the base teardown, which frees the extension library.
        pinhole_.reset();
        CameraTest::TearDown();
    }

    TTransform object_;
    TTransform camera_;
    std::unique_ptr<TCameraComponent> pinhole_;
    TViewProjector projector_;
};

TEST_F(ProjectorTest, ProjectPointGoesThroughItsStages) {
    FixedVector2 pixel;
    ProjectionStages stages{};
    ASSERT_TRUE(projector_.ProjectPoint(Point(1, 0, 5), &pixel, &stages));
    ExpectNear(stages.points[0], Point(1, 0, 5), 0, "object");
    ExpectNear(stages.points[1], Point(2, 2, 5), 0, "world");
    ExpectNear(stages.points[2], Point(2, 2, 5), 0, "no plane");
    // World (2, 2) is right 2 and down 2 for the turned camera, 5 in front of it.
    ExpectNear(stages.points[3], Point(2, -2, -5), 4, "camera");
    EXPECT_NEAR(pixel.x.raw, Raw(kPinholeFocal * 2 / 5), 8);
    EXPECT_NEAR(pixel.y.raw, Raw(-kPinholeFocal * 2 / 5), 8);
    EXPECT_TRUE(stages.projectable);
    EXPECT_EQ(stages.pixel.x.raw, pixel.x.raw);

    // Onto the world's z = 0 plane first.
    FixedPlane ground;
    const FixedVector3 up = Point(0, 0, 1);
    const FixedNumber offset = 0;
    ground.Set(&up, &offset);
    projector_.plane = &ground;
    ASSERT_TRUE(projector_.ProjectPoint(Point(1, 0, 5), &pixel, &stages));
    // The point drops along the plane's normal, not along the line of sight, which from (0, 0, 10)
    // would meet the plane at (4, 4, 0).
    ExpectNear(stages.points[2], Point(2, 2, 0), 0, "on the plane");
    ExpectNear(stages.points[3], Point(2, -2, -10), 4, "plane point in camera space");

    // Behind the camera.
    projector_.plane = nullptr;
    // In the world this is (1, 2, 20), 10 beyond the camera on the side it does not look at.
    EXPECT_FALSE(projector_.ProjectPoint(Point(0, 0, 20), &pixel, &stages));
    EXPECT_FALSE(stages.projectable);
}

TEST_F(ProjectorTest, WithoutComponentThePixelIsTheCameraSpaceXAndY) {
    projector_.camera = nullptr;
    FixedVector2 pixel;
    ASSERT_TRUE(projector_.ProjectPoint(Point(1, 0, 5), &pixel));
    EXPECT_NEAR(pixel.x.raw, Raw(2), 4);
    EXPECT_NEAR(pixel.y.raw, Raw(-2), 4);
    FixedVector2 back;
    projector_.PixelToRay(pixel, &back);
    // The point went in at z = 5, yet its x and y return: without a component the rays run
    // parallel to the camera's axis, so the depth does not matter.
    EXPECT_NEAR(back.x.raw, Raw(1), 8);
    EXPECT_NEAR(back.y.raw, Raw(0), 8);
}

TEST_F(ProjectorTest, PixelToRayFindsThePointOnTheObjectsPlane) {
    for (FixedVector3 p : {Point(0, 0, 0), Point(1, 0, 0), Point(-3, 2.5, 0)}) {
        FixedVector2 pixel;
        ASSERT_TRUE(projector_.ProjectPoint(p, &pixel));
        FixedVector2 back;
        RayStages stages{};
        projector_.PixelToRay(pixel, &back, &stages);
        EXPECT_NEAR(back.x.raw, p.x.raw, 16);
        EXPECT_NEAR(back.y.raw, p.y.raw, 16);
        ExpectNear(stages.origin, Point(0, 0, 10), 0, "ray from the camera");
        ExpectNear(stages.hit, object_.MapPoint(p), 16, "hit");
    }
    // The component was given the camera's transform.
    ExpectNear(State().lastTransform.origin, Point(0, 0, 10), 0, "sent origin");
}

// The points are in object space, so (-1, -2, z) is the world's (0, 0, z), on the camera's axis,
// and z above 10 is behind the camera. The case beside the axis runs from world (1, 2, 0) to (0,
// 0, 20) and meets the camera's plane near (0.5, 1, 10), where a tiny depth makes the pixel huge.
TEST_F(ProjectorTest, ProjectSegmentClipsOrRejects) {
    struct Case {
        const char* name;
        FixedVector3 a, b;
        bool projected;
    } cases[] = {
        {"in front", Point(0, 0, 0), Point(1, 1, 0), true},
        // Along the camera's axis: the end behind it comes to the near plane's centre.
        {"crossing the camera's plane", Point(-1, -2, 0), Point(-1, -2, 20), true},
        // The end brought to the near plane lands too far aside to project.
        {"crossing beside the axis", Point(0, 0, 0), Point(-1, -2, 20), false},
        {"behind", Point(0, 0, 11), Point(1, 1, 20), false},
    };
    for (const Case& c : cases) {
        FixedVector2 pixelA;
        FixedVector2 pixelB;
        ProjectionStages stagesA{};
        ProjectionStages stagesB{};
        EXPECT_EQ(projector_.ProjectSegment(c.a, c.b, &pixelA, &pixelB, &stagesA, &stagesB),
                  c.projected)
            << c.name;
        if (!c.projected) continue;
        FixedVector2 direct;
        ASSERT_TRUE(projector_.ProjectPoint(c.a, &direct)) << c.name;
        // Clipping must leave an end that was already in front untouched, to the last bit.
        EXPECT_EQ(pixelA.x.raw, direct.x.raw) << c.name;
        EXPECT_EQ(pixelA.y.raw, direct.y.raw) << c.name;
        EXPECT_TRUE(stagesB.projectable) << c.name;
    }
    FixedVector2 pixelA;
    FixedVector2 pixelB;
    ASSERT_TRUE(projector_.ProjectSegment(Point(-1, -2, 0), Point(-1, -2, 20), &pixelA, &pixelB));
    EXPECT_EQ(pixelB.x.raw, 0);
    EXPECT_EQ(pixelB.y.raw, 0);
    projector_.camera = nullptr;
    // With no component there is no near plane to clip at, so the end behind the camera gives its
    // own camera-space x and y, both 0.
    EXPECT_TRUE(projector_.ProjectSegment(Point(0, 0, 0), Point(-1, -2, 20), &pixelA, &pixelB));
    EXPECT_NEAR(pixelB.x.raw, Raw(0), 8);
    EXPECT_NEAR(pixelB.y.raw, Raw(0), 8);
}

}  // namespace
