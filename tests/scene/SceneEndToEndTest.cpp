// A new scene's world built by calls over the stand-in extensions, as the 3D application
// builds one: a group showing one sphere master twice, a pinhole camera preset toward the
// group, a spot and a distant light. The camera sees the sphere, both lights light it, and
// the universe survives its node blocks in both format versions.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "drawing2d/values/ColorValue.h"
#include "platform/icons/RIconCache.h"
#include "scene/SceneModelContext.h"
#include "scene/cameras/Camera.h"
#include "scene/cameras/ViewProjector.h"
#include "scene/lights/Light.h"
#include "scene/masters/MasterFactory.h"
#include "scene/primitives/ExternalPrim.h"
#include "scene/primitives/PrimComponent.h"
#include "scene/tree/NodeConversion.h"
#include "tests/scene/AnimationTestSupport.h"
#include "tests/scene/masters/MasterTestSupport.h"
#include "tests/scene/tree/NodeBlockTestSupport.h"
#include "tests/support/foundation/FixedFromDouble.h"
#include "tests/support/scene/PrimRendererStandIn.h"
#include "tests/support/scene/SceneStandIns.h"
#include "tests/support/scene/TestScene.h"

namespace {

using node_block_test::FormatVersion;
using node_block_test::Owned;
using node_block_test::ReadGroup;

// Codes of fewer than four letters are filled up with spaces, as in "sp  ".
constexpr uint32_t kSphere = FourCharCode("sp  ");
constexpr uint32_t kPinhole = FourCharCode("coni");
constexpr uint32_t kSpot = FourCharCode("spot");
constexpr uint32_t kDistant = FourCharCode("dist");
constexpr uint32_t kRadius = FourCharCode("radi");

using fixed_test::Raw;
using fixed_test::V;
// Builds a transform with the turn as its first angle and the other two at zero. The numbers pass
// through Raw, so fractions such as 0.5 can be given.
TTransform Placed(const FixedVector3& position, double turn) {
    TTransform t;
    t.SetAngles(Raw(turn), Raw(0), Raw(0), true);
    t.SetPosition(position);
    return t;
}

// Lists a node before its children, and children from left to right. For the world built below
// this gives World 0, Pair 1, Front 2, Back 3, Eye 4, Lamp 5 and Sun 6; the read-back test picks
// nodes by these indexes.
std::vector<TTree*> NodesInOrder(TTree* root) {
    std::vector<TTree*> nodes{root};
    for (TTreeBase* child = root->GetFirstChild(); child != nullptr;
         child = child->GetRightSibling()) {
        for (TTree* node : NodesInOrder(static_cast<TTree*>(child))) nodes.push_back(node);
    }
    return nodes;
}

// Each node's tag and name, in tree order, with its depth.
std::vector<std::string> Outline(TTree* root, int32_t depth = 0) {
    RString255 name;
    root->GetName(name);
    std::string tag;
    // Takes the code's bytes from the highest down, which spells the tag in reading order.
    for (int shift = 24; shift >= 0; shift -= 8) tag += static_cast<char>(root->GetTag() >> shift);
    std::vector<std::string> lines{std::string(static_cast<size_t>(depth), ' ') + tag + " " +
                                   name.GetBuffer()};
    for (TTreeBase* child = root->GetFirstChild(); child != nullptr;
         child = child->GetRightSibling()) {
        for (const std::string& line : Outline(static_cast<TTree*>(child), depth + 1))
            lines.push_back(line);
    }
    return lines;
}

// A failed expectation does not leave the function, so the null check is still needed. A master of
// another class gives radius 0 along with the failure.
FixedNumber RadiusOf(TInstanciableBase* master) {
    FixedNumber radius = 0;
    auto* prim = dynamic_cast<TExternalPrim*>(master);
    EXPECT_NE(prim, nullptr);
    if (prim != nullptr) {
        EXPECT_TRUE(prim->GetPrimComponent()->GetParamByTag(kRadius, &radius));
    }
    return radius;
}

// Holds the built world and the scene it is read back into. The masters and the universe are owned
// here, while the node pointers only look into the tree.
class SceneEndToEndTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        registry_ = StartSceneStandIns([&](const char* library) { InstallExtension(library); },
                                       {PrimRendererStandIn::kLibrary, kTestPrimsLibrary,
                                        kTestCamerasLibrary, kTestLightsLibrary});
        ASSERT_NE(registry_, nullptr);
        // The setting belongs to the shared model context, so its old value is kept and put back
        // in TearDown.
        savedCounters_ = GetSceneModelContext().writeCounters;
        GetSceneModelContext().writeCounters = 1;
    }
    void TearDown() override {
        GetSceneModelContext().writeCounters = savedCounters_;
        // The nodes and masters go while their extensions are still there.
        universe_.reset();
        // The spheres follow the universe, because its instances point to them.
        readSphere_.reset();
        sphere_.reset();
        FreeIconCache();
        AnimationTest::TearDown();
    }

    // The sphere 'Ball' of radius 1, shown by 'Front' at the group's origin and by 'Back'
    // four behind, turned; the group 'Pair' moved; the camera 'Eye' above, the lights
    // 'Lamp' and 'Sun' beside the group in the universe.
    void BuildWorld() {
        const FixedNumber radius = Raw(1);
        sphere_.reset(CreateMasterByKind(kSphere));
        // An assertion here ends only BuildWorld, and the test that called it continues.
        ASSERT_NE(sphere_, nullptr);
        // The cast is unchecked and relies on the sphere kind being an external primitive;
        // RadiusOf checks this when it reads the radius.
        static_cast<TExternalPrim*>(sphere_.get())->SetPrimParam(kRadius, &radius);
        sphere_->SetName(RString31("Ball"));

        universe_.reset(CreateGroup());
        universe_->SetName(RString255("World"));
        // From its insertion below the group belongs to the universe's tree, and pair_ is only a
        // way back to it.
        pair_ = CreateGroup();
        pair_->SetName(RString255("Pair"));
        pair_->SetTransform(Placed(V(0, 0, 0.5), 0));
        // The order of insertion fixes the order of the nodes. The read-back test expects the
        // group to be the first child, followed by the camera, the spot and the distant light.
        universe_->InsertLast(pair_, nullptr);
        front_ = AddInstance("Front", Placed(V(0, 0, 0), 0));
        AddInstance("Back", Placed(V(0, 0, -4), 0.5));

        camera_ = CreateCamera(kPinhole);
        ASSERT_NE(camera_, nullptr);
        camera_->SetName(RString255("Eye"));
        universe_->InsertLast(camera_, nullptr);

        spot_ = TLight::CreateLight(kSpot);
        ASSERT_NE(spot_, nullptr);
        spot_->SetName(RString255("Lamp"));
        // The spot stands on the z axis at 8, above the group.
        spot_->SetTransform(Placed(V(0, 0, 8), 0));
        universe_->InsertLast(spot_, nullptr);
        // The distant light shines along negative z, from the side on which the spot stands.
        const FixedVector3 down = V(0, 0, -1);
        sun_ = TLight::CreateDistantLight(&down, nullptr, nullptr, nullptr);
        sun_->SetName(RString255("Sun"));
        universe_->InsertLast(sun_, nullptr);

        scene_.universe = universe_.get();
        scene_.masters = {sphere_.get()};
        scene_.cameras = {camera_};
        scene_.lights = {spot_, sun_};
        // Done when all nodes are inserted, so that the call reaches the whole tree.
        universe_->SetSceneForSubtree(&scene_);
        scene_.SetRenderingCamera(camera_);

        FixedBBox3 box;
        pair_->GetBBox(box, 0);
        // The centre is half the sum of the two corners. The box is in the group's own
        // coordinates, so the centre is mapped through the global transform before the camera is
        // aimed. Leaving aside the turn of 'Back', z runs from -5 to 1, its middle is -2, and the
        // group's shift of 0.5 makes that -1.5.
        FixedVector3 centre = box.min;
        centre.AddInPlace(&box.max);
        centre = {centre.x.raw / 2, centre.y.raw / 2, centre.z.raw / 2};
        camera_->Preset(1, pair_->GetGlobalTransform().MapPoint(centre), Raw(6));
    }

    // Needs the sphere and the group to exist already. Both instances share the one master, and
    // the returned pointer stays owned by the tree.
    TTree* AddInstance(const char* name, const TTransform& placement) {
        TPrimitiveInstance* instance = CreatePrimitiveInstance();
        instance->SetInstanciable(sphere_.get());
        instance->SetName(RString255(name));
        instance->SetTransform(placement);
        pair_->InsertLast(instance, nullptr);
        return instance;
    }

    // The block in the version, read into a universe of a scene holding a sphere read from
    // the master's own block.
    std::string WrittenAndReadBack(int16_t version, Owned<TGroup>& back) {
        // Stays in scope to the end of the function, so that writing and reading both happen under
        // the same version.
        FormatVersion format(version);
        // The conversion records are needed only around the write: they are made before the tree
        // is prepared for the version and freed as soon as the text is complete.
        CreateConversionRecords(universe_.get());
        PrepareOldNode(universe_.get(), version);
        const std::string text = node_block_test::Written(*universe_);
        FreeConversionRecords(universe_.get());

        // Replacing the sphere drops the one from the previous version. The caller's universe from
        // that pass is a local of the loop and is gone by then, so no instance still points to it.
        readSphere_.reset(CreateMasterByKind(kSphere));
        // The new sphere gets its radius only from the master's block, so the radius test later
        // checks that block as well.
        EXPECT_EQ(master_test::ReadInto(*readSphere_, master_test::Written(*sphere_)), 0);
        readScene_.masters = {readSphere_.get()};
        // Cleared so that a rendering camera found afterwards was set by this read and not left
        // over from the version before.
        readScene_.renderingCamera = nullptr;
        EXPECT_EQ(ReadGroup(text, back, &readScene_), 0) << text;
        // Without a universe there is nothing to convert; the caller checks the pointer before
        // using it.
        if (back == nullptr) return text;
        // The nodes are converted before they are tied to the scene, so what the scene receives is
        // already in the current form.
        ConvertOldNode(back.get());
        readScene_.universe = back.get();
        back->SetSceneForSubtree(&readScene_);
        return text;
    }

    std::unique_ptr<TInstanciableBase> sphere_;
    std::unique_ptr<TInstanciableBase> readSphere_;
    TTestScene scene_;
    TTestScene readScene_;
    Owned<TGroup> universe_;
    TGroup* pair_ = nullptr;
    TTree* front_ = nullptr;
    TCamera* camera_ = nullptr;
    TLight* spot_ = nullptr;
    TLight* sun_ = nullptr;

private:
    uint8_t savedCounters_ = 0;
};

TEST_F(SceneEndToEndTest, TheCameraSeesTheSphereThatBothLightsLight) {
    BuildWorld();
    CameraUVBox box;
    camera_->GetRenderUVBox(box);
    // The edges count as inside, and raw values are compared so that no rounding comes in.
    auto inBox = [&](const FixedVector2& pixel) {
        return box.left.raw <= pixel.x.raw && pixel.x.raw <= box.right.raw &&
               box.top.raw <= pixel.y.raw && pixel.y.raw <= box.bottom.raw;
    };
    // Every corner of each instance's box projects into the render box.
    TViewProjector projector;
    // The camera's part is the same for all points; only the object transform changes with each
    // instance below.
    projector.cameraTransform = &camera_->GetGlobalTransform();
    projector.camera = camera_->GetCameraComponent();
    for (TTreeBase* child = pair_->GetFirstChild(); child != nullptr;
         child = child->GetRightSibling()) {
        auto* instance = static_cast<TTree*>(child);
        projector.objectTransform = &instance->GetGlobalTransform();
        FixedBBox3 local;
        // The box is in the instance's own coordinates, which is why the projector is given that
        // instance's global transform.
        instance->GetBBox(local, 0);
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of the number choose between min and max for x, y and z, so 0 to 7
            // covers all the corners. Corner 5 has bits 0 and 2 set and takes max x, min y and max
            // z.
            const FixedVector3 p = {(corner & 1) ? local.max.x : local.min.x,
                                    (corner & 2) ? local.max.y : local.min.y,
                                    (corner & 4) ? local.max.z : local.min.z};
            FixedVector2 pixel;
            ASSERT_TRUE(projector.ProjectPoint(p, &pixel)) << corner;
            EXPECT_TRUE(inBox(pixel)) << pixel.x.raw << " " << pixel.y.raw;
        }
    }

    // The centre pixel's ray meets the front sphere on its side facing the camera.
    const FixedVector2 centre = {(box.left.raw + box.right.raw) / 2,
                                 (box.top.raw + box.bottom.raw) / 2};
    FixedVector3 origin, direction;
    camera_->UVToRay(centre, &origin, &direction);
    const TTransform& placed = front_->GetGlobalTransform();
    // The ray is brought into the sphere's own coordinates, because the master is asked directly
    // and knows nothing of where its instances stand.
    const FixedVector3 start = placed.InverseMapPoint(origin);
    const FixedVector3 along = placed.InverseMapDirection(direction);
    const KVPrimRay ray{&start, &along};
    KVPrimHit hit{};
    hit.distance = Raw(1000);
    ASSERT_TRUE(sphere_->RayHit(KVPrimRayNearest, &ray, &hit));
    // In its own coordinates the sphere has radius 1, so the side facing a camera above is at z =
    // 1. The tolerance of 64 raw units is about 0.001.
    EXPECT_NEAR(hit.point.z.raw, Raw(1), 64) << "the top, towards the camera";
    // Back in world coordinates, since the lights are asked about world points. The group's shift
    // puts it near z = 1.5.
    const FixedVector3 nearSide = placed.MapPoint(hit.point);

    // Both lights light it there; the spot lights nothing outside its cone.
    struct Case {
        const char* name;
        TLight* light;
        FixedVector3 point;
        bool lit;
    } cases[] = {
        {"spot on the near side", spot_, nearSide, true},
        {"distant on the near side", sun_, nearSide, true},
        {"spot far aside", spot_, V(20, 0, 0), false},
        {"distant far aside", sun_, V(20, 0, 0), true},
    };
    // The far point (20, 0, 0) lies about 68 degrees off the line straight down from the spot at
    // height 8, as 20 / 8 is the tangent. The distant light has no such limit and lights it too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixedVector3 toPoint;
        FixedNumber distance;
        // A direction is expected even for the point that stays dark; whether it is lit is
        // answered by GetColor alone.
        ASSERT_TRUE(c.light->GetDirection(c.point, &toPoint, &distance));
        ColorValue color;
        EXPECT_EQ(c.light->GetColor(c.point, toPoint, nullptr, &color, nullptr), c.lit);
    }
}

TEST_F(SceneEndToEndTest, TheUniverseSurvivesItsNodeBlocks) {
    BuildWorld();
    // The built tree is listed once and serves as the measure for both versions.
    const std::vector<TTree*> nodes = NodesInOrder(universe_.get());
    for (int16_t version : {4, 3}) {
        SCOPED_TRACE(version);
        Owned<TGroup> back;
        const std::string text = WrittenAndReadBack(version, back);
        ASSERT_NE(back, nullptr);
        // Compared first, because matching tags, names and depths are what make the comparison by
        // index below meaningful.
        EXPECT_EQ(Outline(back.get()), Outline(universe_.get())) << text;
        const std::vector<TTree*> read = NodesInOrder(back.get());
        ASSERT_EQ(read.size(), nodes.size());
        for (size_t i = 0; i < nodes.size(); ++i) {
            const TTransform& was = nodes[i]->GetGlobalTransform();
            const TTransform& is = read[i]->GetGlobalTransform();
            if (version == 4) {
                // Version 4 must give back each node's own transform exactly, so the comparison by
                // points is skipped.
                EXPECT_TRUE(read[i]->GetTransform().IsEqual(nodes[i]->GetTransform())) << i;
                continue;
            }
            // Version 3 is compared by effect and not by stored values. The origin and one point
            // on each axis together determine an affine map, and each must land within 16 raw
            // units, about 0.00024, of its old place.
            for (const FixedVector3& p : {V(0, 0, 0), V(1, 0, 0), V(0, 1, 0), V(0, 0, 1)}) {
                const FixedVector3 a = was.MapPoint(p), b = is.MapPoint(p);
                EXPECT_NEAR(a.x.raw, b.x.raw, 16) << i;
                EXPECT_NEAR(a.y.raw, b.y.raw, 16) << i;
                EXPECT_NEAR(a.z.raw, b.z.raw, 16) << i;
            }
        }

        // The instances show the scene's sphere, the camera is the rendering one, the lights
        // keep their kinds.
        auto* pair = static_cast<TTree*>(back->GetFirstChild());
        // The first child is the group 'Pair', so its children are the two instances. Both must
        // show the sphere of the scene they were read into and not the one they were written from.
        for (TTreeBase* child = pair->GetFirstChild(); child != nullptr;
             child = child->GetRightSibling()) {
            EXPECT_EQ(static_cast<TInstance*>(child)->GetInstanciable(), readSphere_.get());
        }
        EXPECT_EQ(RadiusOf(readSphere_.get()), Raw(1));
        // Index 4 is the camera in the order given by NodesInOrder, and the two lights follow it.
        auto* camera = dynamic_cast<TCamera*>(read[4]);
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->GetCameraKind(), kPinhole);
        EXPECT_EQ(readScene_.GetRenderingCamera(), camera);
        auto* spot = dynamic_cast<TLight*>(read[5]);
        auto* sun = dynamic_cast<TLight*>(read[6]);
        ASSERT_NE(spot, nullptr);
        ASSERT_NE(sun, nullptr);
        EXPECT_EQ(spot->GetLightKind(), kSpot);
        EXPECT_EQ(sun->GetLightKind(), kDistant);
        if (version != 4) continue;

        // The version set inside WrittenAndReadBack ended with that call, so it is set again here.
        // Writing the universe that was read must give the same text, which is asked only of
        // version 4.
        FormatVersion format(4);
        EXPECT_EQ(node_block_test::Written(*back), text);
    }
}

}  // namespace
