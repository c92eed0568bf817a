/*
 * Follows nodes and masters as they enter and leave a scene. Linking a subtree under the universe
 * registers its nodes: lists fill, usage counts rise, masters are added or reconciled, and notices
 * go out in one batch. Unlinking undoes this, also when a failure strikes midway. Further tests
 * extract a scene's contents, search the tree and replace a master. Who owns a master changes
 * along the way, so the tests delete by hand whatever the scene has let go.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/failure/Failure.h"
#include "scene/SceneModelHooks.h"
#include "scene/cameras/Camera.h"
#include "scene/lights/Light.h"
#include "scene/masters/NotificationCodes.h"
#include "scene/primitives/SceneObjectCodes.h"
#include "scene/tree/Group.h"
#include "scene/tree/NodeLists.h"
#include "tests/scene/masters/SceneTestSupport.h"

namespace {

using namespace scene_test;

constexpr uint32_t kPinhole = FourCharCode("coni");
constexpr uint32_t kSpot = FourCharCode("spot");

TEST_F(SceneTest, ARegisteredSubtreeFillsTheListsAndIsAnnouncedAtOnce) {
    auto scene = NewScene();
    TLoggedMaster* cube = NewMaster("Cube");
    TGroup* group = NewGroup("Group");
    TPrimitiveInstance* first = NewInstance(cube);
    TPrimitiveInstance* second = NewInstance(cube);
    TCamera* camera = CreateCamera(kPinhole);
    TLight* light = TLight::CreateLight(kSpot);
    // The group is not yet in the scene, so filling it registers nothing; the whole subtree joins
    // with the one insertion below.
    for (TTree* node : std::vector<TTree*>{first, second, camera, light})
        group->InsertLast(node, nullptr);
    const int32_t before = cube->GetID();
    notices_.clear();
    primRenderer_.Reset();

    scene->GetUniverse()->InsertLast(group, nullptr);

    // The notices came as one batch, in the walk's order.
    const std::vector<uint32_t> expected = {
        kNoticeNodeJoined,                                               // group
        kNoticeMasterRenamed, kNoticeMasterInserted, kNoticeNodeJoined,  // first
        kNoticeNodeJoined,                                               // second
        kNoticeCameraJoined,  kNoticeNodeJoined,                         // camera
        kNoticeNodeJoined,                                               // light
    };
    EXPECT_EQ(TakeCodes(), expected);
    EXPECT_EQ(MasterNames(*scene), (std::vector<std::string>{"Cube"}));
    // Joining the scene gives the master a new id.
    EXPECT_NE(cube->GetID(), before);
    EXPECT_EQ(cube->GetUsageCount(), 2u);
    // The camera's own master is counted as used, though the scene's master list shows just
    // "Cube".
    EXPECT_EQ(camera->GetInstanciable()->GetUsageCount(), 1u);
    ASSERT_EQ(scene->GetNbInstances(), 4);
    // The group is missing here because it is no instance. List positions start at 1, the vector's
    // at 0.
    const std::vector<TInstance*> instances = {first, second, camera, light};
    for (int32_t i = 1; i <= 4; ++i) {
        EXPECT_EQ(scene->GetIndInstance(i), instances[static_cast<size_t>(i - 1)]);
        EXPECT_EQ(scene->GetIndInstance(i)->GetIndex(), i);
        EXPECT_TRUE(scene->GetIndInstance(i)->IsInUniverse());
        EXPECT_EQ(scene->GetIndInstance(i)->GetScene(), scene.get());
    }
    EXPECT_EQ(scene->GetNbCameras(), 1);
    EXPECT_EQ(scene->GetIndCamera(1), camera);
    EXPECT_EQ(scene->GetNbLights(), 1);
    EXPECT_EQ(scene->GetIndLight(1), light);
    // The scene's renderer heard once that the scene changed.
    int32_t modified = 0;
    const TestPrimRendererLog& log = primRenderer_.Calls();
    // The count can pass the log's capacity, so the loop stops at whichever ends first.
    for (int32_t i = 0; i < log.count && i < kTestPrimRendererLogCapacity; ++i) {
        if (std::string(log.calls[i].entry) != "PrimitiveModified") continue;
        EXPECT_EQ(log.calls[i].family, kPrimRendererFamily);
        EXPECT_EQ(log.calls[i].number, -1);
        ++modified;
    }
    EXPECT_EQ(modified, 1);
}

TEST_F(SceneTest, ANodeOutsideTheUniverseRegistersNothing) {
    auto scene = NewScene();
    TGroup* outside = NewGroup("Outside");
    // Knowing the scene is not enough: registration needs a place under the universe.
    outside->SetScene(scene.get());
    TLoggedMaster* cube = NewMaster("Cube");
    outside->InsertLast(NewInstance(cube), nullptr);
    EXPECT_EQ(scene->GetNbInstances(), 0);
    EXPECT_EQ(scene->GetNbObjects(), 0);
    // The scene took over neither the nodes nor the master, so the test deletes both, the instance
    // before its master.
    outside->DeleteTree(nullptr);
    delete cube;
}

// A pasted instance whose master carries the name of a scene master.
TEST_F(SceneTest, APastedMasterIsReconciledByNameAndId) {
    // With the same id, both pasted instances move to the held master, whose usage goes from 1 to
    // 3, and the pasted master becomes redundant. It is deleted at once unless the caller passes a
    // list, which then receives it. With another id it counts as a different master and is renamed
    // "Cube 1", with 2 users of its own.
    const struct {
        const char* name;
        bool sameID;
        bool withList;
        std::vector<std::string> listed;
        uint32_t heldUsage;
        std::vector<std::string> deleted;
    } cases[] = {
        {"same id, deleted at once", true, false, {"Cube"}, 3, {"Cube"}},
        {"same id, left to the caller", true, true, {"Cube"}, 3, {}},
        {"other id, renamed", false, false, {"Cube", "Cube 1"}, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Deleting the previous round's scene logged its masters too.
        deleted_.clear();
        auto scene = NewScene();
        TLoggedMaster* held = NewMaster("Cube");
        scene->GetUniverse()->InsertLast(NewInstance(held), nullptr);
        TLoggedMaster* pasted = NewMaster("Cube");
        if (c.sameID) pasted->SetID(held->GetID());
        const int32_t pastedID = pasted->GetID();
        // Two instances of the pasted master in one paste.
        TGroup* paste = NewGroup("Paste");
        TPrimitiveInstance* first = NewInstance(pasted);
        TPrimitiveInstance* second = NewInstance(pasted);
        paste->InsertLast(first, nullptr);
        paste->InsertLast(second, nullptr);
        MasterList redundant;
        scene->GetUniverse()->InsertLast(paste, c.withList ? &redundant : nullptr);

        EXPECT_EQ(MasterNames(*scene), c.listed);
        EXPECT_EQ(held->GetUsageCount(), c.heldUsage);
        EXPECT_EQ(deleted_, c.deleted);
        TInstanciableBase* shown = c.sameID ? held : pasted;
        EXPECT_EQ(first->GetInstanciable(), shown);
        EXPECT_EQ(second->GetInstanciable(), shown);
        // In the first case the pasted master is already deleted, so its members are read just in
        // the renamed case.
        if (!c.sameID) {
            EXPECT_EQ(NameOf(*pasted), "Cube 1");
            EXPECT_NE(pasted->GetID(), pastedID);
            EXPECT_EQ(pasted->GetUsageCount(), 2u);
        }
        if (c.withList) {
            // Listed once although two instances showed it, so the caller can delete each entry
            // without repeats.
            ASSERT_EQ(redundant.Count(), 1);
            EXPECT_EQ(redundant.At(1), pasted);
            delete pasted;
        }
    }
}

// A master that cannot take a new name.
class TFixedNameMaster final : public master_test::TTestMaster {
public:
    // The first call succeeds, so the test can name the master "Cube". The second, made when the
    // scene renames it because of the clash, raises -50.
    void SetName(const RString& name) override {
        if (named_) RaiseFailure(-50, 0);
        named_ = true;
        TTestMaster::SetName(name);
    }

private:
    bool named_ = false;
};

// A registration that fails still announces what joined, and leaves no batch open.
TEST_F(SceneTest, AFailedRegistrationClosesItsBatch) {
    auto scene = NewScene();
    // Holds the name "Cube", so that the second master of that name must be renamed.
    scene->GetUniverse()->InsertLast(NewInstance(NewMaster("Cube")), nullptr);
    auto* fixed = new TFixedNameMaster;
    RString31 name;
    name.AssignNulTerminated("Cube");
    fixed->SetName(name);
    TGroup* group = NewGroup("Group");
    group->InsertLast(NewInstance(fixed), nullptr);
    notices_.clear();
    int16_t code = 0;
    {
        CatchFrame frame;
        try {
            scene->GetUniverse()->InsertLast(group, nullptr);
        } catch (const FailureException& failure) {
            code = failure.code;
        }
    }
    EXPECT_EQ(code, -50);
    // A batch left open would hold back later notices.
    EXPECT_EQ(GetNotificationSink().GetBatchDepth(), 0);
    // The group joined before the failure and is announced; its instance failed on the master and
    // is not.
    EXPECT_EQ(TakeCodes(), (std::vector<uint32_t>{kNoticeNodeJoined}));
    // The group is already linked under the universe, so it is taken out before it is deleted. The
    // failed master did not pass to the scene and is deleted here.
    group->UnLink();
    group->DeleteTree(nullptr);
    delete fixed;
}

TEST_F(SceneTest, UnregisteringTakesNodesOutOfTheListsAndUnusedMastersOutOfTheScene) {
    auto scene = NewScene();
    TLoggedMaster* cube = NewMaster("Cube");
    TLoggedMaster* ball = NewMaster("Ball");
    TPrimitiveInstance* lastCube = NewInstance(cube);
    TPrimitiveInstance* firstBall = NewInstance(ball);
    TPrimitiveInstance* secondBall = NewInstance(ball);
    TCamera* camera = CreateCamera(kPinhole);
    TLight* light = TLight::CreateLight(kSpot);
    TTree* universe = scene->GetUniverse();
    for (TTree* node : std::vector<TTree*>{lastCube, firstBall, camera, light, secondBall})
        universe->InsertLast(node, nullptr);
    scene->SetRenderingCamera(camera);

    // When Cube's one instance goes, the master leaves the scene, and that notice precedes the
    // node's. Ball still has a second instance, so its master stays. The camera's own notice
    // likewise comes before the general one.
    const struct {
        const char* name;
        TTree* node;
        std::vector<uint32_t> codes;
    } steps[] = {
        {"last instance", lastCube, {kNoticeMasterRemoved, kNoticeNodeLeft}},
        {"one of two", firstBall, {kNoticeNodeLeft}},
        {"camera", camera, {kNoticeCameraLeft, kNoticeNodeLeft}},
        {"light", light, {kNoticeNodeLeft}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        notices_.clear();
        std::unique_ptr<TTree> gone(static_cast<TTree*>(step.node));
        gone->UnLink();
        EXPECT_EQ(TakeCodes(), step.codes);
        EXPECT_FALSE(gone->IsInUniverse());
        for (int32_t i = 1; i <= scene->GetNbInstances(); ++i) {
            EXPECT_NE(scene->GetIndInstance(i), gone.get());
            // The remaining instances are renumbered without gaps after each removal.
            EXPECT_EQ(scene->GetIndInstance(i)->GetIndex(), i);
        }
        // DeleteTree deletes the node, so the smart pointer gives it up first; otherwise it would
        // be deleted twice.
        gone.release();
        step.node->DeleteTree(nullptr);
    }
    EXPECT_EQ(MasterNames(*scene), (std::vector<std::string>{"Ball"}));
    EXPECT_EQ(ball->GetUsageCount(), 1u);
    EXPECT_EQ(scene->GetNbInstances(), 1);
    EXPECT_EQ(scene->GetNbCameras(), 0);
    EXPECT_EQ(scene->GetNbLights(), 0);
    // The scene drops its rendering camera when that camera leaves, or the pointer would outlive
    // the node.
    EXPECT_EQ(scene->GetRenderingCamera(), nullptr);
    // Out of the list, not deleted: the caller decides.
    EXPECT_TRUE(deleted_.empty());
    delete cube;
}

// A module failing on a notice: every node of the subtree still leaves the lists, and the
// failure passes on.
TEST_F(SceneTest, AFailureWhileUnregisteringLeavesNoNodeInTheLists) {
    auto scene = NewScene();
    TLoggedMaster* cube = NewMaster("Cube");
    TGroup* group = NewGroup("Group");
    group->InsertLast(NewInstance(cube), nullptr);
    group->InsertLast(NewInstance(cube), nullptr);
    scene->GetUniverse()->InsertLast(group, nullptr);
    // Installed after the tree is built. It raises on every node-left notice, so the instances
    // that follow the first failing node must still be taken out.
    GetSceneModelHooks().notifyAllModules = [](TSceneFace*, uint32_t code, void*, uint8_t) {
        if (code == kNoticeNodeLeft) RaiseFailure(-50, 0);
    };
    int16_t code = 0;
    {
        CatchFrame frame;
        try {
            group->UnLink();
        } catch (const FailureException& failure) {
            code = failure.code;
        }
    }
    EXPECT_EQ(code, -50);
    EXPECT_EQ(scene->GetNbInstances(), 0);
    // Both instances gave up their use of the master in spite of the failure. The master itself is
    // still the scene's, so the purge below deletes it.
    EXPECT_EQ(cube->GetUsageCount(), 0u);
    group->DeleteTree(nullptr);
    scene->PurgeUnusedObjects();
    EXPECT_EQ(deleted_, (std::vector<std::string>{"Cube"}));
}

TEST_F(SceneTest, ExtractingTheContentsGivesTheOnlyChildPlacedOrTheUniverse) {
    for (const int children : {1, 2}) {
        SCOPED_TRACE(children);
        auto scene = NewScene();
        TTree* universe = scene->GetUniverse();
        TTransform shift;
        // The universe is moved by 1 along x and the first child by 2 along y, so that their
        // combination can be told from either alone.
        shift.SetPosition({1 << 16, 0, 0});
        universe->SetTransform(shift);
        TLoggedMaster* cube = NewMaster("Cube");
        TPrimitiveInstance* first = NewInstance(cube);
        TTransform place;
        place.SetPosition({0, 2 << 16, 0});
        first->SetTransform(place);
        universe->InsertLast(first, nullptr);
        if (children == 2) universe->InsertLast(NewInstance(cube), nullptr);
        // Has no instance, so extraction deletes it, while the master still shown by the contents
        // survives.
        scene->InsertObject(NewMaster("Unused"));
        notices_.clear();

        std::unique_ptr<TTree> contents(scene->ExtractContents());

        EXPECT_EQ(scene->GetUniverse(), nullptr);
        EXPECT_EQ(scene->GetNbObjects(), 0);
        EXPECT_EQ(scene->GetNbInstances(), 0);
        EXPECT_EQ(deleted_, (std::vector<std::string>{"Unused"}));
        // Extraction is silent, even though every list is emptied.
        EXPECT_TRUE(TakeCodes().empty());
        if (children == 1) {
            ASSERT_EQ(contents.get(), first);
            EXPECT_EQ(first->GetParent(), nullptr);
            const FixedVector3 at = first->GetTransform().GetPosition();
            // The only child takes over the universe's shift, so (0, 2, 0) becomes (1, 2, 0) and
            // it keeps its place without the parent.
            EXPECT_EQ(at.x.raw, 1 << 16);
            EXPECT_EQ(at.y.raw, 2 << 16);
        } else {
            // Two children need a common parent, so the universe itself is handed out.
            EXPECT_EQ(contents.get(), universe);
        }
        EXPECT_FALSE(contents->IsInUniverse());
        EXPECT_EQ(contents->GetScene(), nullptr);
        contents.release()->DeleteTree(nullptr);
        // The scene no longer holds this master. Its deletion is logged, hence the clear before
        // the next round.
        delete cube;
        deleted_.clear();
    }
}

TEST_F(SceneTest, TheTreeIsSearchedInPreOrder) {
    auto scene = NewScene();
    TLoggedMaster* cube = NewMaster("Cube");
    TLoggedMaster* ball = NewMaster("Ball");
    TGroup* group = NewGroup("Twin");
    TPrimitiveInstance* inner = NewInstance(cube, "Inner");
    // An instance without a master: the visits and collections below pass over it.
    TPrimitiveInstance* bare = NewInstance(nullptr, "Bare");
    TPrimitiveInstance* later = NewInstance(cube, "Twin");
    TPrimitiveInstance* other = NewInstance(ball);
    TCamera* camera = CreateCamera(kPinhole);
    RString255 name;
    name.AssignNulTerminated("Eye");
    camera->SetName(name);
    group->InsertLast(inner, nullptr);
    group->InsertLast(bare, nullptr);
    TTree* universe = scene->GetUniverse();
    for (TTree* node : std::vector<TTree*>{group, later, other, camera})
        universe->InsertLast(node, nullptr);

    name.AssignNulTerminated("Twin");
    // The group and a later instance share this name; the group comes first in the walk. The
    // lower-case spelling finds neither.
    EXPECT_EQ(scene->FindNodeByName(name), group);
    name.AssignNulTerminated("twin");
    EXPECT_EQ(scene->FindNodeByName(name), nullptr);
    name.AssignNulTerminated("Eye");
    EXPECT_EQ(scene->GetNamedCamera(name), camera);

    PointerList found;
    // With false the search stops at the first match, with true it gathers them all. Both calls
    // append to the same list, which gives inner, then inner and later.
    scene->CollectInstancesOf(cube, found, false);
    scene->CollectInstancesOf(cube, found, true);
    EXPECT_EQ(found.Count(), 3);
    EXPECT_EQ(found.At(1), inner);
    EXPECT_EQ(found.At(2), inner);
    EXPECT_EQ(found.At(3), later);

    PointerList masters;
    scene->CollectMasters(masters, universe);
    // Each master appears once, in the order the walk meets it; the camera's own master is left
    // out.
    ASSERT_EQ(masters.Count(), 2);
    EXPECT_EQ(masters.At(1), cube);
    EXPECT_EQ(masters.At(2), ball);

    notices_.clear();
    // A change of the master goes out as one notice for each instance showing it, with the node as
    // its data.
    scene->ObjectChanged(kNoticeShadingLevelChanged, cube);
    const std::vector<NotificationRecord> notices = TakeNotices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].data, static_cast<TTree*>(inner));
    EXPECT_EQ(notices[1].data, static_cast<TTree*>(later));
    EXPECT_EQ(notices[1].code, kNoticeShadingLevelChanged);
    EXPECT_EQ(notices[1].target, scene.get());

    std::vector<TInstance*> visited;
    // The callback captures nothing, so the result vector travels through the untyped data
    // pointer.
    scene->ForEachInstance(
        [](TInstance* instance, void* data) {
            static_cast<std::vector<TInstance*>*>(data)->push_back(instance);
        },
        &visited);
    EXPECT_EQ(visited, (std::vector<TInstance*>{inner, later, other, camera}));
}

TEST_F(SceneTest, AReplacedMasterHandsOnItsPlaceAndInstances) {
    auto scene = NewScene();
    TLoggedMaster* old = NewMaster("Old");
    TPrimitiveInstance* first = NewInstance(old);
    TPrimitiveInstance* second = NewInstance(old);
    scene->GetUniverse()->InsertLast(first, nullptr);
    scene->GetUniverse()->InsertLast(second, nullptr);
    TLoggedMaster* replacement = NewMaster("New");
    notices_.clear();
    // Neither a null replacement nor the master itself changes anything or sends a notice.
    scene->ReplaceObject(old, nullptr);
    scene->ReplaceObject(old, old);
    EXPECT_TRUE(notices_.empty());

    scene->ReplaceObject(old, replacement);

    EXPECT_EQ(MasterNames(*scene), (std::vector<std::string>{"New"}));
    EXPECT_EQ(replacement->GetUsageCount(), 2u);
    EXPECT_EQ(old->GetUsageCount(), 0u);
    EXPECT_EQ(old->GetNbInstances(), 0);
    EXPECT_EQ(first->GetInstanciable(), replacement);
    EXPECT_EQ(second->GetInstanciable(), replacement);
    const std::vector<NotificationRecord> notices = TakeNotices();
    // The old master leaves before the new one is named and inserted, so its name is free by then.
    // Then each instance leaves and rejoins in turn, which puts the first at 3 and 4 and the
    // second at 5 and 6.
    const std::vector<uint32_t> expected = {
        kNoticeMasterRemoved, kNoticeMasterRenamed, kNoticeMasterInserted, kNoticeNodeLeft,
        kNoticeNodeJoined,    kNoticeNodeLeft,      kNoticeNodeJoined};
    ASSERT_EQ(notices.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(notices[i].code, expected[i]) << i;
    EXPECT_EQ(notices[3].data, static_cast<TTree*>(first));
    EXPECT_EQ(notices[5].data, static_cast<TTree*>(second));
    EXPECT_TRUE(deleted_.empty());
    // The replaced master is out of the scene but not deleted, so it falls to the caller.
    delete old;
}

}  // namespace
