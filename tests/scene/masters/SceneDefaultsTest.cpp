/*
 * Checks what a scene sets up by itself: the full default contents from InitDefaults, and the
 * fallback camera and light from CreateRenderingCameraIfNone. Both tests make a bare scene, run
 * one of these and measure the resulting nodes. Positions and directions are compared as raw 16.16
 * fixed-point numbers, where 0x10000 is 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/geometry/FixedBBox.h"
#include "scene/cameras/Camera.h"
#include "scene/lights/Light.h"
#include "scene/transform/Transform.h"
#include "scene/tree/Group.h"
#include "tests/scene/masters/SceneTestSupport.h"

namespace scene_test {
namespace {

constexpr uint32_t kPinhole = FourCharCode("coni");
constexpr uint32_t kSpot = FourCharCode("spot");
constexpr uint32_t kDistant = FourCharCode("dist");
// Half the edge of the universe's box, about 14.76 units; the default camera's place is derived
// from it.
constexpr int32_t kHalfSize = 0xEC387;
// The spot light's distance from the origin along each axis, about 13.78 units.
constexpr int32_t kLightOffset = 0xDC78F;

TEST_F(SceneTest, ANewSceneHoldsAGroupACameraAndASpotLight) {
    TScene scene;
    scene.InitDefaults();

    auto* universe = dynamic_cast<TGroup*>(scene.GetUniverse());
    ASSERT_NE(universe, nullptr);
    EXPECT_EQ(NameOf(*universe), "Universe");
    FixedBBox3 box;
    universe->GetBBox(box, 0);
    EXPECT_EQ(box.min.x.raw, -kHalfSize);
    EXPECT_EQ(box.max.z.raw, kHalfSize);

    ASSERT_EQ(scene.GetNbCameras(), 1);
    TCamera* camera = scene.GetIndCamera(1);
    EXPECT_EQ(camera->GetCameraKind(), kPinhole);
    EXPECT_EQ(NameOf(*camera), "Camera 1");
    EXPECT_EQ(scene.GetRenderingCamera(), camera);
    // Isometric, twice the size away from the origin on each axis.
    const FixedVector3 eye = camera->GetGlobalTransform().GetPosition();
    // Twice 14.76 puts the eye at about 29.53 on each axis.
    EXPECT_EQ(eye.x.raw, 2 * kHalfSize);
    EXPECT_EQ(eye.y.raw, 2 * kHalfSize);
    EXPECT_EQ(eye.z.raw, 2 * kHalfSize);

    ASSERT_EQ(scene.GetNbLights(), 1);
    TLight* light = scene.GetIndLight(1);
    EXPECT_EQ(light->GetLightKind(), kSpot);
    EXPECT_EQ(NameOf(*light), "Light 1");
    EXPECT_FALSE(light->IsUserMade());
    const FixedVector3 lamp = light->GetGlobalTransform().GetPosition();
    EXPECT_EQ(lamp.x.raw, kLightOffset);
    EXPECT_EQ(lamp.y.raw, -kLightOffset);
    EXPECT_EQ(lamp.z.raw, kLightOffset);
    // Turned 45 degrees about z and 54.73561 about x: its -z axis points back at the origin.
    const FixedVector3 aim = light->GetGlobalTransform().MapDirection({0, 0, -0x10000});
    EXPECT_NEAR(aim.x.raw, -0x93CD, 64);
    EXPECT_NEAR(aim.y.raw, 0x93CD, 64);
    EXPECT_NEAR(aim.z.raw, -0x93CD, 64);

    // The camera and the light are the scene's instances; the settings took their defaults.
    EXPECT_EQ(scene.GetNbInstances(), 2);
    EXPECT_EQ(universe->GetFirstChild(), camera);
    EXPECT_EQ(universe->GetLastChild(), light);
    EXPECT_EQ(jobs_.back()->resets, 1);
}

TEST_F(SceneTest, ARenderingCameraIsMadeOnlyWhenThereIsNone) {
    TScene scene;
    // Without a universe the call returns quietly and makes nothing.
    scene.CreateRenderingCameraIfNone(true, kPinhole);
    EXPECT_EQ(scene.GetNbCameras(), 0) << "no universe to hold it";

    scene.InstallUniverse(NewGroup("Universe"));
    scene.CreateRenderingCameraIfNone(true, kPinhole);
    // The repeated call finds the first camera, so neither a second camera nor a second light
    // appears.
    scene.CreateRenderingCameraIfNone(true, kPinhole);
    ASSERT_EQ(scene.GetNbCameras(), 1);
    EXPECT_EQ(scene.GetRenderingCamera(), scene.GetIndCamera(1));
    ASSERT_EQ(scene.GetNbLights(), 1);
    TLight* light = scene.GetIndLight(1);
    EXPECT_EQ(light->GetLightKind(), kDistant);
    EXPECT_EQ(NameOf(*light), "Light 1");
    FixedVector3 direction;
    // Asserted, so that the test stops before it reads a direction that was not filled in.
    ASSERT_TRUE(light->GetLightParam(FourCharCode("dire"), &direction));
    EXPECT_EQ(direction.x.raw, 0x93CD);
    EXPECT_EQ(direction.z.raw, 0x93CD);
    FixedNumber brightness;
    ASSERT_TRUE(light->GetLightParam(FourCharCode("brit"), &brightness));
    // A brightness of 2.0 in fixed point.
    EXPECT_EQ(brightness.raw, 2 * 0x10000);
}

}  // namespace
}  // namespace scene_test
