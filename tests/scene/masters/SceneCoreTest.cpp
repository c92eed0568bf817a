/*
 * Covers a scene's basic duties: making its parts, sharing them with scenes inside it, sending
 * notices, and keeping its list of masters. The fixture records render jobs in jobs_, notices in
 * notices_ and the names of deleted masters in deleted_, and the tests read these records in
 * order. Records are cleared just before the step under test, so that set-up work does not count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/effects/RenderEffects.h"
#include "scene/masters/MasterFactory.h"
#include "scene/masters/NotificationCodes.h"
#include "scene/masters/Scene.h"
#include "scene/primitives/SceneObjectCodes.h"
#include "scene/tree/Group.h"
#include "tests/scene/masters/SceneTestSupport.h"
#include "tests/support/scene/TestScene.h"

namespace {

using namespace scene_test;

TEST_F(SceneTest, ANewSceneOwnsItsPartsAndToldItsRendererItself) {
    // Drops calls logged earlier, so that the first two entries belong to the scene made on the
    // next line.
    primRenderer_.Reset();
    TScene scene;
    const TestPrimRendererLog& log = primRenderer_.Calls();
    ASSERT_EQ(primRenderer_.Entries(), (std::vector<std::string>{"1:New", "1:SetPrimitive"}));
    EXPECT_EQ(log.calls[0].family, kPrimRendererFamily);
    EXPECT_EQ(log.calls[1].pointer, &scene);
    EXPECT_NE(scene.GetEffects(), nullptr);
    EXPECT_NE(scene.GetTimeManager(), nullptr);
    ASSERT_EQ(jobs_.size(), 1u);
    EXPECT_EQ(scene.GetRenderJob(), jobs_[0]);
    EXPECT_EQ(scene.GetRootScene(), &scene);
    EXPECT_FALSE(scene.IsContainedInAnotherScene());
    // A scene made directly has no tree until one is installed.
    EXPECT_EQ(scene.GetUniverse(), nullptr);

    // Scene files make scene masters by kind.
    std::unique_ptr<TInstanciableBase> made(CreateMasterByKind(TScene::kKind));
    EXPECT_NE(dynamic_cast<TScene*>(made.get()), nullptr);
    EXPECT_EQ(made->GetTag(), TScene::kKind);
}

// A scene inside another shares the outer scene's effects, time manager and render job,
// and gets parts of its own again when it leaves.
TEST_F(SceneTest, AContainedSceneSharesTheOuterScenesParts) {
    auto outer = NewScene();
    auto inner = std::make_unique<TScene>();
    TScene* innerMost = new TScene;
    RString31 name;
    name.AssignNulTerminated("Inner most");
    innerMost->SetName(name);
    inner->InsertObject(innerMost);
    // This link is made before inner joins outer, so the loop below shows that SetScene hands the
    // outer parts down through both levels.
    innerMost->SetScene(inner.get());

    inner->SetScene(outer.get());
    for (TScene* contained : {inner.get(), innerMost}) {
        EXPECT_EQ(contained->GetEffects(), outer->GetEffects());
        EXPECT_EQ(contained->GetTimeManager(), outer->GetTimeManager());
        EXPECT_EQ(contained->GetRenderJob(), outer->GetRenderJob());
        EXPECT_EQ(contained->GetRootScene(), outer.get());
        EXPECT_TRUE(contained->IsContainedInAnotherScene());
    }

    // Inner has to leave before outer is deleted, since until then it uses outer's effects, time
    // manager and render job.
    inner->SetScene(nullptr);
    outer.reset();
    EXPECT_EQ(inner->GetRootScene(), inner.get());
    // Leaving made a new job, the latest in the list. The innermost scene stays inside and now
    // shares inner's parts.
    EXPECT_EQ(inner->GetRenderJob(), jobs_.back());
    EXPECT_EQ(innerMost->GetRootScene(), inner.get());
    EXPECT_EQ(innerMost->GetEffects(), inner->GetEffects());

    // A scene face that is no scene master has no parts to share.
    TTestScene face;
    TScene lone;
    lone.SetScene(&face);
    EXPECT_FALSE(lone.IsContainedInAnotherScene());
    EXPECT_NE(lone.GetEffects(), nullptr);
}

TEST_F(SceneTest, NoticesAreDroppedWhileTheRenderJobRenders) {
    auto scene = NewScene();
    for (const bool rendering : {true, false}) {
        SCOPED_TRACE(rendering);
        jobs_[0]->rendering = rendering;
        TLoggedMaster* master = NewMaster("Cube");
        master->SetScene(scene.get());
        // Naming the master and setting its scene come before the clear, so what is left can only
        // stem from InsertObject.
        notices_.clear();
        scene->InsertObject(master);
        // No notices while rendering, some when idle: emptiness has to equal the flag in both
        // rounds.
        EXPECT_EQ(TakeCodes().empty(), rendering);
    }
}

TEST_F(SceneTest, InsertedMastersAreSortedAndUniquelyNamed) {
    const std::string longName(31, 'x');
    // A name holds 31 bytes, so the clashing name is cut to 29 to make room for " 1". The space
    // also sorts it ahead of the uncut name.
    const std::string longer = longName.substr(0, 29) + " 1";
    // The third "Cube" finds "Cube" and "Cube 1" taken and becomes "Cube 2". With trailing digits
    // the count goes on from 9 to 10 instead of adding another number. Sorting is by characters,
    // so "Cube 10" precedes "Cube 9", and both precede "Cube9" because a space sorts before a
    // digit.
    const struct {
        const char* name;
        std::vector<std::string> inserted;
        std::vector<std::string> listed;
    } cases[] = {
        {"ignoring case", {"b", "A", "a"}, {"A", "a", "b"}},
        {"restarted walk", {"Cube", "Cube", "Cube"}, {"Cube", "Cube 1", "Cube 2"}},
        {"trailing digits", {"Cube9", "Cube9", "Cube 9"}, {"Cube 10", "Cube 9", "Cube9"}},
        {"long names", {longName, longName}, {longer, longName}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto scene = NewScene();
        for (const std::string& name : c.inserted) {
            TLoggedMaster* master = NewMaster(name.c_str());
            // A count other than 0 makes the reset by InsertObject visible.
            master->SetUsageCount(5);
            notices_.clear();
            scene->InsertObject(master);
            EXPECT_EQ(master->GetUsageCount(), 0u);
            const std::vector<NotificationRecord> notices = TakeNotices();
            // The rename notice comes even when the name was free and stayed as it was.
            ASSERT_EQ(notices.size(), 2u);
            EXPECT_EQ(notices[0].code, kNoticeMasterRenamed);
            EXPECT_EQ(notices[1].code, kNoticeMasterInserted);
            EXPECT_EQ(notices[1].target, scene.get());
            EXPECT_EQ(notices[1].data, master);
        }
        EXPECT_EQ(MasterNames(*scene), c.listed);
    }
}

TEST_F(SceneTest, OnlyUnusedMastersAreRemovedAndPurged) {
    auto scene = NewScene();
    TLoggedMaster* used = NewMaster("Used");
    TLoggedMaster* unused = NewMaster("Unused");
    TLoggedMaster* purged = NewMaster("Purged");
    for (TLoggedMaster* master : {used, unused, purged}) scene->InsertObject(master);
    // Set after insertion, because InsertObject puts the count back to 0.
    used->SetUsageCount(1);
    notices_.clear();

    // A null pointer and a master in use are both ignored without a notice.
    scene->RemoveObject(nullptr);
    scene->RemoveObject(used);
    scene->RemoveObject(unused);
    const std::vector<NotificationRecord> notices = TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].code, kNoticeMasterRemoved);
    EXPECT_EQ(notices[0].data, unused);
    EXPECT_EQ(MasterNames(*scene), (std::vector<std::string>{"Purged", "Used"}));
    EXPECT_TRUE(deleted_.empty());
    // Removal hands the master back to the caller. Deleting it here puts "Unused" ahead of
    // "Purged" in the log.
    delete unused;

    scene->PurgeUnusedObjects();
    EXPECT_EQ(MasterNames(*scene), (std::vector<std::string>{"Used"}));
    EXPECT_EQ(deleted_, (std::vector<std::string>{"Unused", "Purged"}));
}

// The tree goes first, so that no instance outlives its master.
TEST_F(SceneTest, ASceneDeletesItsTreeThenItsMasters) {
    auto scene = NewScene();
    TLoggedMaster* master = NewMaster("Cube");
    scene->GetUniverse()->InsertLast(NewInstance(master), nullptr);
    scene->GetUniverse()->InsertLast(NewInstance(master), nullptr);
    scene.reset();
    // One entry for two instances: the master is deleted once, by the scene, and not by its
    // instances.
    EXPECT_EQ(deleted_, (std::vector<std::string>{"Cube"}));
}

}  // namespace
