/*
 * Checks the camera node, TCamera: where presets place it, how its film is fitted to a picture,
 * and how it deals with views, scenes, streams, clones and its COM face. NewNode creates cameras
 * that the fixture owns, and most tests drive one of them against a scene or module that records
 * what it is told. The node holds a camera component that does the projection, so several tests
 * look through the node at the component's focal length or at how often it was given a transform.
 * Scenes are locals of the tests while the cameras live on until TearDown, so a camera has to
 * leave its scene before the test body ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "drawing2d/values/ColorValue.h"
#include "foundation/failure/Failure.h"
#include "foundation/streams/RMemoryStream.h"
#include "scene/SceneModelContext.h"
#include "scene/SceneModelHooks.h"
#include "scene/cameras/Camera.h"
#include "scene/primitives/ExternalPrim.h"
#include "tests/scene/cameras/CameraTestSupport.h"
#include "tests/support/scene/PrimRendererStandIn.h"
#include "tests/support/scene/SceneStandIns.h"
#include "tests/support/scene/TestScene.h"
#include "tests/support/scene/TestSceneModule.h"
#include "winsys/api/WinCom.h"

namespace {

constexpr uint32_t kFocalLength = FourCharCode("foca");
constexpr uint32_t kSphereCamera = FourCharCode("shap");

// The tolerance counts raw units of 1/65536; 0 asks for an exact match.
void ExpectNear(const FixedVector3& got, const FixedVector3& want, int32_t tolerance,
                const std::string& what) {
    EXPECT_LE(std::abs(got.x.raw - want.x.raw), tolerance) << what << " x " << got.x.raw;
    EXPECT_LE(std::abs(got.y.raw - want.y.raw), tolerance) << what << " y " << got.y.raw;
    EXPECT_LE(std::abs(got.z.raw - want.z.raw), tolerance) << what << " z " << got.z.raw;
}

// Takes the current position as the length, so the stream has to stand at the end of its text when
// this is called. A stream that was rewound would give an empty or shortened string.
std::string TextOf(RMemoryStream& stream) {
    std::string text(static_cast<size_t>(stream.GetPosition()), '\0');
    stream.SetPosition(0, RStream::kFromStart);
    stream.Read(text.data(), static_cast<int32_t>(text.size()));
    return text;
}

FixedVector3 Column2(const TTransform& t) {
    FixedVector3 column;
    t.GetRotation().GetColumn2(&column);
    return column;
}

// Converts the 16.16 value back to a number, so a raw 28 * 65536 gives 28. A component without the
// parameter fails the calling test.
double Focal(TCamera& camera) {
    FixedNumber focal;
    EXPECT_TRUE(camera.GetCameraComponent()->GetParamByTag(kFocalLength, &focal));
    return focal.raw / 65536.0;
}

class CameraNodeTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        // Names the libraries for the primitive renderer and the test primitives, which the shape
        // tests below draw on.
        StartCameras({PrimRendererStandIn::kLibrary, kTestPrimsLibrary});
    }
    void TearDown() override {
        // The cameras go before the base class tears down what they were created from.
        cameras_.clear();
        CameraTest::TearDown();
    }

    // The reference stays good when more cameras are added, because the vector moves its pointers
    // and not the cameras. It ends when cameras_ is cleared.
    TCamera& NewNode(uint32_t kind = kPinhole) {
        cameras_.emplace_back(CreateCamera(kind));
        return *cameras_.back();
    }

    std::vector<std::unique_ptr<TCamera>> cameras_;
};

TEST_F(CameraNodeTest, PresetsPlaceTheCameraAroundTheBox) {
    const FixedVector3 centre = Point(1, 2, 3);
    // The presets below are given size 10, so the camera stands 20 away along each axis it is
    // moved on. Preset 0 moves on all three and ends at (21, 22, 23), looking back along the
    // diagonal, whose unit vector has 1/sqrt(3) in each part.
    const double d = 20;  // twice the size
    const double k = 1 / std::sqrt(3.0);
    struct Case {
        int32_t kind;
        FixedVector3 position;
        FixedVector3 axis;  // the third column: the camera looks along its negative
    } cases[] = {
        {0, Point(1 + d, 2 + d, 3 + d), Point(k, k, k)}, {1, Point(1, 2, 3 + d), Point(0, 0, 1)},
        {2, Point(1, 2, 3 - d), Point(0, 0, -1)},        {3, Point(1 + d, 2, 3), Point(1, 0, 0)},
        {4, Point(1 - d, 2, 3), Point(-1, 0, 0)},        {5, Point(1, 2 + d, 3), Point(0, 1, 0)},
        {6, Point(1, 2 - d, 3), Point(0, -1, 0)},
    };
    for (const Case& c : cases) {
        // A new camera for each case, so nothing saved by an earlier preset takes part.
        TCamera& camera = NewNode();
        camera.Preset(c.kind, centre, Raw(10));
        const TTransform& placed = camera.GetGlobalTransform();
        const std::string what = "preset " + std::to_string(c.kind);
        // The local origin lands exactly on the expected position, while the axis is allowed 16
        // raw units of rounding.
        ExpectNear(placed.MapPoint(Point(0, 0, 0)), c.position, 0, what);
        ExpectNear(Column2(placed), c.axis, 16, what);
    }
}

TEST_F(CameraNodeTest, PresetsFromAFreeCameraSaveOnceAndSevenRestores) {
    TCamera& camera = NewNode();
    TTransform start;
    start.SetAngles(Raw(0.4), Raw(0.2), Raw(-0.1), true);
    start.SetPosition(Point(-5, 6, 7));
    camera.SetTransform(start);
    const FixedNumber focal = Raw(35);
    camera.GetCameraComponent()->SetParamByTag(kFocalLength, &focal);

    // The first preset saves both the transform and the component, whose focal length is 35 at
    // this point.
    camera.Preset(0, Point(0, 0, 0), Raw(10));
    const FixedNumber longer = Raw(85);
    camera.GetCameraComponent()->SetParamByTag(kFocalLength, &longer);
    // The second preset leaves the saved transform alone but saves the component again, now at 85.
    // Its place is the new centre plus 20 on each axis: (120, 20, 20).
    camera.Preset(0, Point(100, 0, 0), Raw(10));
    ExpectNear(camera.GetGlobalTransform().GetPosition(), Point(120, 20, 20), 0, "second preset");

    camera.Preset(TCamera::kRestorePreset, Point(0, 0, 0), 0);
    // Had the second preset saved the transform too, this would be the position of the first
    // preset.
    EXPECT_TRUE(camera.GetGlobalTransform().IsEqual(start));
    // The component saved by the last preset comes back.
    EXPECT_DOUBLE_EQ(Focal(camera), 85);
    // Nothing is left to restore.
    camera.Preset(TCamera::kRestorePreset, Point(0, 0, 0), 0);
    EXPECT_TRUE(camera.GetGlobalTransform().IsEqual(start));
}

// The film is about 102.05 by 68.03, a ratio of 1.5. A wider picture keeps the film's width and
// cuts its height; a narrower one keeps the height and cuts the width. The box is centred on the
// offset, so its sides are half the kept and half the derived length.
TEST_F(CameraNodeTest, RenderBoxKeepsTheFilmSideThatFits) {
    TCamera& camera = NewNode();
    FixedNumber width;
    FixedNumber height;
    camera.GetSize(width, height);
    EXPECT_NEAR(width.raw, Raw(102.04706), 2);
    EXPECT_NEAR(height.raw, Raw(68.03137), 2);
    struct Case {
        const char* name;
        int32_t width, height;
        FixedVector2 offset;
        double left, top, right, bottom;
    } cases[] = {
        {"640 by 480", 640, 480, {0, 0}, -45.3543, -34.0157, 45.3543, 34.0157},
        {"tall", 480, 640, {0, 0}, -25.5118, -34.0157, 25.5118, 34.0157},
        {"wide, moved",
         1000,
         200,
         {Raw(5), Raw(-3)},
         5 - 51.0235,
         -3 - 10.2047,
         5 + 51.0235,
         -3 + 10.2047},
        // Beyond what fixed numbers hold the format is held at 32767 pixels: square here.
        {"huge", 100000, 40000, {0, 0}, -34.0157, -34.0157, 34.0157, 34.0157},
    };
    for (const Case& c : cases) {
        camera.SetOffset(c.offset, false);
        CameraUVBox box;
        camera.GetRenderUVBox(box, c.width, c.height);
        EXPECT_NEAR(box.left.raw, Raw(c.left), 8) << c.name;
        EXPECT_NEAR(box.top.raw, Raw(c.top), 8) << c.name;
        EXPECT_NEAR(box.right.raw, Raw(c.right), 8) << c.name;
        EXPECT_NEAR(box.bottom.raw, Raw(c.bottom), 8) << c.name;
    }
    // The scene's production format when none is given.
    TTestScene scene;
    // The same 480 by 640 as in the tall case, so the right side has to be 25.5118 again.
    scene.prodWidth = 480;
    scene.prodHeight = 640;
    camera.SetScene(&scene);
    camera.SetOffset({0, 0}, false);
    CameraUVBox box;
    camera.GetRenderUVBox(box);
    EXPECT_NEAR(box.right.raw, Raw(25.5118), 8);
    // The scene is a local and ends with this body, while the camera stays in cameras_ until
    // TearDown.
    camera.SetScene(nullptr);
}

TEST_F(CameraNodeTest, AttachesToViewsAndLeavesThemOnTheNextMove) {
    using Command = TTestSceneModule::Command;
    // Declared outside the inner block so that the modules outlive the camera, which sends a last
    // detach command while it is being deleted.
    TTestSceneModule first(1);
    TTestSceneModule second(2);
    {
        TCamera& camera = NewNode();
        camera.AttachToView(3, &first);
        camera.AttachToView(3, &first);
        // Attaching to the same view twice sends one command only.
        EXPECT_EQ(first.commands, (std::vector<Command>{{TCamera::kAttachCommand, &camera}}));

        // The preset's own move keeps the view, the next one leaves it.
        camera.Preset(3, Point(0, 0, 0), Raw(10));
        EXPECT_EQ(camera.GetAttachedView(), &first);
        camera.EndMove();
        EXPECT_EQ(camera.GetAttachedView(), nullptr);
        EXPECT_EQ(first.commands.back(), (Command{TCamera::kDetachCommand, &camera}));

        camera.AttachToView(5, &first);
        camera.AttachToView(1, &second);
        // Moving to another module detaches from the old one, so a camera has one attached view at
        // a time.
        EXPECT_EQ(first.commands.back(), (Command{TCamera::kDetachCommand, &camera}));
        EXPECT_EQ(second.commands, (std::vector<Command>{{TCamera::kAttachCommand, &camera}}));
        cameras_.clear();
    }
    // Deleting the camera detached it.
    EXPECT_EQ(second.commands.size(), 2u);
    // Only the command code is compared, since the camera it refers to no longer exists.
    EXPECT_EQ(second.commands.back().command, TCamera::kDetachCommand);
}

TEST_F(CameraNodeTest, ShowsItsComponentsShapeOnlyInAnOuterScene) {
    TTestScene scene;
    TTestScene inner;
    inner.contained = true;
    struct Case {
        const char* name;
        uint32_t kind;
        TSceneFace* scene;
        // The kind asked for and the kind shown are kept apart because they can differ: the camera
        // may ask for a kind that nothing provides, and its primitive then has no shape.
        uint32_t asked;  // GetPrimitiveKindForCamera
        uint32_t shown;  // the private primitive's kind
    } cases[] = {
        {"free", kSphereCamera, nullptr, TPrimitiveHolder::kNoShape, TPrimitiveHolder::kNoShape},
        {"in a scene", kSphereCamera, &scene, FourCharCode("sp  "), FourCharCode("sp  ")},
        {"in a contained scene", kSphereCamera, &inner, TPrimitiveHolder::kNoShape,
         TPrimitiveHolder::kNoShape},
        // No primitive kind: 'came', which no primitive extension provides.
        {"without a shape", kPinhole, &scene, FourCharCode("came"), TPrimitiveHolder::kNoShape},
    };
    for (const Case& c : cases) {
        TCamera& camera = NewNode(c.kind);
        camera.SetScene(c.scene);
        EXPECT_EQ(camera.GetPrimitiveKindForCamera(), c.asked) << c.name;
        EXPECT_EQ(camera.GetPrimitive()->GetKind(), c.shown) << c.name;
        // Leaves the scene before the next case, because the earlier cameras stay in cameras_ and
        // both scenes are locals.
        camera.SetScene(nullptr);
    }
}

TEST_F(CameraNodeTest, GivesTheComponentItsTransformOncePerChange) {
    TCamera& camera = NewNode();
    camera.SetTransform(TTransform());
    FixedVector2 pixel;
    EXPECT_TRUE(camera.XYZToUV(Point(0, 0, -5), &pixel));
    FixedVector3 origin;
    FixedVector3 direction;
    camera.UVToRay(pixel, &origin, &direction);
    // Two queries in different directions after one SetTransform, yet the component was told once.
    // The node has to remember that the component is up to date.
    EXPECT_EQ(State().transforms, 1);

    TTransform moved;
    moved.SetPosition(Point(4, 5, 6));
    camera.SetTransform(moved);
    camera.UVToRay(pixel, &origin, &direction);
    EXPECT_EQ(State().transforms, 2);
    // The pixel came from a point on the axis, so its ray starts at the camera's new position and
    // runs straight along negative z.
    ExpectNear(origin, Point(4, 5, 6), 0, "ray origin");
    ExpectNear(direction, Point(0, 0, -1), 1, "ray direction");

    // A new component has not been told either.
    std::unique_ptr<TAnimParamComponent> copy(camera.GetCameraComponent()->CloneWithMode(0));
    camera.SetCameraComponent(static_cast<TCameraComponent*>(copy.get()));
    // The node's transform has not changed since the last query, so the third hand-over can only
    // come from the exchange of the component.
    camera.XYZToUV(Point(0, 0, -5), &pixel);
    EXPECT_EQ(State().transforms, 3);
}

// Written as a camera block and read back into new cameras: the 'cc  ' value waits for the
// scene, and the last camera to join it renders.
TEST_F(CameraNodeTest, BlockKeepsComponentFilmAndRenderingMark) {
    TTestScene scene;
    TCamera& camera = NewNode(kSphereCamera);
    camera.SetSize(Raw(50), Raw(40));
    camera.SetOffset({Raw(1.5), Raw(-2.25)}, false);
    const FixedNumber focal = Raw(28);
    camera.GetCameraComponent()->SetParamByTag(kFocalLength, &focal);
    camera.SetScene(&scene);
    // Marks the camera as the rendering one before it is written, which puts the mark into the
    // block.
    scene.SetRenderingCamera(&camera);
    RMemoryStream written;
    camera.WriteTagged(written, TCamera::kTag);
    camera.SetScene(nullptr);
    scene.SetRenderingCamera(nullptr);

    // Kept because the loop rewinds and reads the stream, and TextOf needs it to stand at the end
    // again.
    const int32_t end = written.GetPosition();
    TCamera* read[2] = {};
    for (TCamera*& copy : read) {
        // Starts as a pinhole, so the sphere kind checked below can only come from the block.
        copy = &NewNode(kPinhole);
        written.SetPosition(0, RStream::kFromStart);
        EXPECT_FALSE(CatchFailure([&] { copy->ReadAfterToken(written); }).has_value());
        EXPECT_EQ(copy->GetCameraKind(), kSphereCamera);
        EXPECT_DOUBLE_EQ(Focal(*copy), 28);
        FixedNumber width;
        FixedNumber height;
        copy->GetSize(width, height);
        EXPECT_EQ(width.raw, Raw(50));
        EXPECT_EQ(height.raw, Raw(40));
        EXPECT_EQ(copy->GetOffset().y.raw, Raw(-2.25));
        // Reading the mark must not touch a scene the camera has not joined yet.
        EXPECT_EQ(scene.renderingCamera, nullptr);
    }
    written.SetPosition(end, RStream::kFromStart);
    read[0]->SetScene(&scene);
    read[1]->SetScene(&scene);
    // Both cameras carry the mark, so the second to join takes over from the first.
    EXPECT_EQ(scene.renderingCamera, read[1]);
    EXPECT_EQ(read[1]->GetPrimitive()->GetKind(), FourCharCode("sp  "));

    RMemoryStream again;
    read[1]->WriteTagged(again, TCamera::kTag);
    // read[1] is the rendering camera at this point, so equal text means that the mark was written
    // again along with the component, film and offset.
    EXPECT_EQ(TextOf(again), TextOf(written));
    // Both cameras leave before the scene, declared at the top of the test, is destroyed.
    for (TCamera* copy : read) copy->SetScene(nullptr);
}

TEST_F(CameraNodeTest, CloneCopiesKindFilmOffsetAndComponent) {
    TCamera& camera = NewNode(kSphereCamera);
    camera.SetSize(Raw(30), Raw(20));
    camera.SetOffset({Raw(2), Raw(3)}, false);
    const FixedNumber focal = Raw(50);
    camera.GetCameraComponent()->SetParamByTag(kFocalLength, &focal);
    std::unique_ptr<TCamera> copy(static_cast<TCamera*>(camera.Clone(1, nullptr)));
    EXPECT_EQ(copy->GetCameraKind(), kSphereCamera);
    // The focal lengths agree but the components are separate objects, so a later change to one
    // camera's component does not reach the other.
    EXPECT_NE(copy->GetCameraComponent(), camera.GetCameraComponent());
    EXPECT_DOUBLE_EQ(Focal(*copy), 50);
    FixedNumber width;
    FixedNumber height;
    copy->GetSize(width, height);
    EXPECT_EQ(width.raw, Raw(30));
    EXPECT_EQ(copy->GetOffset().x.raw, Raw(2));
    EXPECT_NE(copy->GetPrimitive(), camera.GetPrimitive());
}

TEST_F(CameraNodeTest, NamesColoursAndOffsetNotices) {
    TTestScene scene;
    TCamera& first = NewNode();
    TCamera& second = NewNode();
    RString255 name;
    name.AssignNulTerminated("Front");
    first.SetName(name);
    // The name check goes through this list. The first camera is only listed and has not joined
    // the scene, yet its name still counts as taken.
    scene.cameras = {&first, &second};
    second.SetScene(&scene);
    EXPECT_FALSE(second.IsNameAvailable(name));
    name.AssignNulTerminated("Back");
    EXPECT_TRUE(second.IsNameAvailable(name));

    ColorValue a;
    ColorValue b;
    second.GetMainColors(&a, &b);
    ColorValue expected;
    GetSceneModelHooks().getCameraColor(&expected);
    EXPECT_EQ(std::memcmp(&a, &expected, sizeof a), 0);
    EXPECT_EQ(std::memcmp(&b, &expected, sizeof b), 0);

    // Drops whatever joining the scene may have recorded, so the count below covers the offset
    // alone.
    scene.notices.clear();
    second.SetOffset({Raw(1), 0}, true);
    // The same offset a second time changes nothing and must send no further notice.
    second.SetOffset({Raw(1), 0}, true);
    ASSERT_EQ(scene.notices.size(), 1u);
    EXPECT_EQ(scene.notices[0].code, TCamera::kNoticeOffsetChanged);
    EXPECT_EQ(scene.notices[0].data, &second);
    second.SetScene(nullptr);
}

}  // namespace

namespace {

// The component is the group after the node's; the deformer and the shading domain are
// off, and the component too while the transform is not animated.
TEST_F(CameraTest, DeclaresItsComponentAfterTheNodesParameters) {
    StartCameras({PrimRendererStandIn::kLibrary}, true);
    // Each pass makes a new camera, since the animated setting has to be in place before
    // EnsureData builds the parameters.
    for (bool animated : {true, false}) {
        std::unique_ptr<TCamera> camera(CreateCamera(kPinhole));
        camera->SetTransformAnimated(animated);
        // Clears the log here so that only calls made while the animation data is built are
        // gathered.
        ClearCallLog();
        camera->GetTimeBased().EnsureData(true);
        ASSERT_TRUE(camera->GetTimeBased().HasAnimData());
        const SceneModelContext& context = GetSceneModelContext();
        EXPECT_EQ(context.cameraParam, context.nodeParams.shadingDomain + 1);
        std::vector<int32_t> disabled;
        const TestAnimLog& log = CallLog();
        // The count is checked against the capacity as well, so the loop stays inside the array if
        // more calls were counted than it can hold.
        for (int32_t i = 0; i < log.count && i < kTestAnimLogCapacity; ++i) {
            const TestAnimCall& call = log.calls[i];
            // The log is shared, so calls for other objects are passed over; for this camera the
            // parameter number is collected.
            if (call.timeBased == &camera->GetTimeBased() &&
                std::string(call.name) == "EnableParam")
                disabled.push_back(call.n);
        }
        std::vector<int32_t> expected = {context.nodeParams.deformer,
                                         context.nodeParams.shadingDomain};
        if (!animated) expected.push_back(context.cameraParam);
        // The node switches its transform off itself when it is not animated.
        if (!animated) expected.insert(expected.begin(), context.nodeParams.transform);
        // The order is compared too. Not animated, it is transform, deformer, shading domain,
        // camera component; animated, only the middle two.
        EXPECT_EQ(disabled, expected) << "animated " << animated;
    }
}

}  // namespace

namespace {

// A COM face that counts its releases.
class CountingFace : public IUnknown {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    // Returns the number of releases so far, not the references left, and deletes nothing. That
    // lets the test use one global object as the face and read the count after the camera is gone.
    ULONG Release() override { return static_cast<ULONG>(++releases); }
    int releases = 0;
};

// The hook's lambda captures nothing, so it reaches the face and the counter as globals. The test
// sets both counts to zero first, which keeps repeated runs in one process independent.
CountingFace gCameraFace;
int gCameraFacesMade = 0;

TEST_F(CameraNodeTest, MakesItsFaceOnceAndReleasesItWhenItGoes) {
    gCameraFace.releases = 0;
    gCameraFacesMade = 0;
    GetSceneModelHooks().newCameraCOMFace = [](TCamera*) -> IUnknown* {
        ++gCameraFacesMade;
        return &gCameraFace;
    };
    TCamera& camera = NewNode();
    camera.CreateCOMInterface();
    camera.CreateCOMInterface();
    // The second call finds the face already made and does not ask the hook again.
    EXPECT_EQ(gCameraFacesMade, 1);
    // Destroys the camera early so that its release can be counted inside the test; TearDown then
    // clears an empty vector.
    cameras_.clear();
    EXPECT_EQ(gCameraFace.releases, 1);
}

}  // namespace
