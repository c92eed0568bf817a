/*
 * Checks that cloning a scene gives a deep copy, and that a scene can be shown inside another
 * through an instance of such a copy. The first test builds a scene with shared masters, a camera,
 * a named position and counters, then compares the clone part by part. The second puts the new
 * instance into the source scene and follows the sharing of parts and the notices that result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/cameras/Camera.h"
#include "scene/masters/NotificationCodes.h"
#include "scene/masters/Scene.h"
#include "scene/tree/Group.h"
#include "tests/scene/masters/SceneTestSupport.h"

namespace {

using namespace scene_test;

constexpr uint32_t kPinhole = FourCharCode("coni");

TEST_F(SceneTest, ACloneHasItsOwnTreeMastersAndPositions) {
    auto scene = NewScene();
    TLoggedMaster* cube = NewMaster("Cube");
    TLoggedMaster* ball = NewMaster("Ball");
    TTree* universe = scene->GetUniverse();
    TGroup* group = NewGroup("Group");
    // Cube gets one instance inside the group and one beside it, so the clone has to map both onto
    // a single copied master with a usage count of 2.
    group->InsertLast(NewInstance(cube, "First"), nullptr);
    universe->InsertLast(group, nullptr);
    universe->InsertLast(NewInstance(cube, "Second"), nullptr);
    universe->InsertLast(NewInstance(ball), nullptr);
    TCamera* camera = CreateCamera(kPinhole);
    universe->InsertLast(camera, nullptr);
    scene->SetRenderingCamera(camera);
    RString31 name;
    name.AssignNulTerminated("Top");
    scene->AddNamedPosition(std::make_unique<TNamedPosition>(name, TTransform()));
    // The two counters get different values, so that a swap in the copy would show.
    scene->GetCounters().camera = 4;
    scene->GetCounters().object = 7;
    scene->SetFlag(1);

    std::unique_ptr<TScene> copy(static_cast<TScene*>(scene->Clone(0)));

    EXPECT_EQ(copy->GetFlag(), 1);
    ASSERT_NE(copy->GetUniverse(), nullptr);
    EXPECT_NE(copy->GetUniverse(), universe);
    EXPECT_EQ(copy->GetUniverse()->GetScene(), copy.get());
    EXPECT_EQ(MasterNames(*copy), (std::vector<std::string>{"Ball", "Cube"}));
    // Masters are numbered from 1 in name order: Ball is 1 and Cube is 2.
    TInstanciableBase* cubeCopy = copy->GetIndObject(2);
    EXPECT_NE(cubeCopy, cube);
    EXPECT_EQ(cubeCopy->GetUsageCount(), 2u);
    EXPECT_EQ(cubeCopy->GetScene(), copy.get());
    // Three primitive instances and the camera make four; the group does not count. "First" is
    // number 1 although it sits inside the group, because the numbering follows the tree.
    ASSERT_EQ(copy->GetNbInstances(), 4);
    EXPECT_EQ(NameOf(*copy->GetIndInstance(1)), "First");
    EXPECT_EQ(copy->GetIndInstance(1)->GetInstanciable(), cubeCopy);
    EXPECT_EQ(copy->GetIndInstance(2)->GetInstanciable(), cubeCopy);
    ASSERT_EQ(copy->GetNbCameras(), 1);
    EXPECT_NE(copy->GetIndCamera(1), camera);
    // The rendering camera must be the clone's own; a plain pointer copy would still name the
    // source's camera.
    EXPECT_EQ(copy->GetRenderingCamera(), copy->GetIndCamera(1));
    ASSERT_EQ(copy->GetNbNamedPositions(), 1);
    EXPECT_NE(copy->GetIndNamedPosition(1), scene->GetIndNamedPosition(1));
    RString31 copied;
    copy->GetIndNamedPosition(1)->GetName(copied);
    EXPECT_TRUE(StringsEqual(copied, name));
    EXPECT_EQ(copy->GetCounters().camera, 4);
    EXPECT_EQ(copy->GetCounters().object, 7);
    // The source is untouched.
    EXPECT_EQ(scene->GetNbInstances(), 4);
    EXPECT_EQ(cube->GetUsageCount(), 2u);
    EXPECT_EQ(cube->GetScene(), scene.get());
    // The clone goes first, yet each name is logged once at the end, so deleting the clone leaves
    // the source's masters alone.
    copy.reset();
    scene.reset();
    EXPECT_EQ(deleted_, (std::vector<std::string>{"Ball", "Cube"}));
}

TEST_F(SceneTest, ANewInstanceShowsACopyOfTheScene) {
    auto scene = NewScene();
    scene->GetUniverse()->InsertLast(NewInstance(NewMaster("Cube")), nullptr);
    std::unique_ptr<TTree> instance(scene->NewInstance());
    auto* shown = dynamic_cast<TSceneInstance*>(instance.get());
    ASSERT_NE(shown, nullptr);
    auto* inner = dynamic_cast<TScene*>(shown->GetInstanciable());
    ASSERT_NE(inner, nullptr);
    EXPECT_NE(inner, scene.get());
    EXPECT_EQ(inner->GetNbInstances(), 1);

    // Shown in the scene, the copy shares the scene's parts.
    scene->GetUniverse()->InsertLast(instance.release(), nullptr);
    EXPECT_EQ(inner->GetEffects(), scene->GetEffects());
    EXPECT_EQ(inner->GetRenderJob(), scene->GetRenderJob());
    // The empty name is the copied scene, now a master of the outer scene; it sorts before "Cube".
    EXPECT_EQ(MasterNames(*scene), (std::vector<std::string>{"", "Cube"}));

    // A change of the copy's tree moves the instance that shows it.
    notices_.clear();
    inner->GetUniverse()->InsertLast(NewGroup("Late"), nullptr);
    int32_t moves = 0;
    // Other notices may come with the insertion, so just the moves of the showing instance are
    // counted.
    for (const NotificationRecord& notice : TakeNotices())
        if (notice.code == kNoticeNodeMoved && notice.data == static_cast<TTree*>(shown)) ++moves;
    EXPECT_EQ(moves, 1);
}

}  // namespace
