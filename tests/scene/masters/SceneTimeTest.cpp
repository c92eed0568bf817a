/*
 * Checks what setting a scene's time and applying its behaviours set in motion. The scene's time
 * manager is bound to local functions that write each call to a log, while notices and render jobs
 * are recorded by the base fixture. A second fixture adds nodes with behaviours from the test
 * links library and reads that library's own counter of applications. Together these records show
 * the order of events, including when a failure breaks in halfway.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "components/ComponentRegistry.h"
#include "extensions/links/TestLinksState.h"
#include "foundation/failure/Failure.h"
#include "scene/SceneModelHooks.h"
#include "scene/animation/TimeManager.h"
#include "scene/animation/UpdateMask.h"
#include "scene/links/BehaviourComponent.h"
#include "scene/links/BehaviourList.h"
#include "scene/masters/NotificationCodes.h"
#include "scene/tree/Group.h"
#include "tests/scene/masters/SceneTestSupport.h"
#include "tests/support/scene/TestScene.h"
#include "winsys/api/WinBase.h"

namespace scene_test {
namespace {

constexpr uint32_t kBehaviourFamily = FourCharCode("treb");
constexpr uint32_t kApplying = FourCharCode("bapl");  // "Apply" only
constexpr uint32_t kPlacing = FourCharCode("bsgt");   // "Apply" and "SetGlobalTransform"

// What the scene's time manager is asked, in order.
struct TimeCalls {
    int32_t time = 0;
    std::vector<std::string> calls;
};

// The data pointer is the one given to SetEntries along with the table, here the fixture's log.
TimeCalls& Of(void* data) {
    return *static_cast<TimeCalls*>(data);
}

class SceneTimeTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The unary plus turns each lambda into a plain function pointer, which the cast to the
        // generic entry type needs.
        const struct {
            KVEntry entry;
            const char* name;
        } entries[] = {
            {reinterpret_cast<KVEntry>(+[](void* data, int32_t time) {
                 Of(data).time = time;
                 Of(data).calls.push_back("SetTime " + std::to_string(time));
             }),
             "SetTime"},
            {reinterpret_cast<KVEntry>(+[](void* data) { return Of(data).time; }), "GetTime"},
            {reinterpret_cast<KVEntry>(+[](void* data, int16_t on) {
                 Of(data).calls.push_back("EnableEventCreater " + std::to_string(on));
             }),
             "EnableEventCreater"},
            {reinterpret_cast<KVEntry>(+[](void*) {}), "ExternComponentDelete"},
        };
        for (const auto& e : entries) entries_.AddEntry(e.entry, e.name);
        // Binding follows the loop, so that all the names are in the table by then.
        entries_.BindEntries();
    }

    // A scene with a universe whose time manager records its calls.
    std::unique_ptr<TScene> NewTimedScene() {
        std::unique_ptr<TScene> scene = NewScene();
        // The manager gets pointers to fixture members, which outlive the scenes that a test body
        // holds.
        scene->GetTimeManager()->SetEntries(&entries_, &time_);
        return scene;
    }

    TimeCalls time_;
    TTimeManagerEntries entries_{nullptr};
};

TEST_F(SceneTimeTest, SetTimeReachesTheManagerAndTellsTheModulesWhenTheMaskAsks) {
    std::unique_ptr<TScene> owned = NewTimedScene();
    TScene& scene = *owned;
    TInstanciableBase* master = NewMaster("Ball");
    scene.InsertObject(master);
    const UpdateMask redraw;
    const UpdateMask quiet(0);
    struct Case {
        int32_t time;
        const UpdateMask* mask;
        int16_t raised;
        bool notified;
    } cases[] = {{1800, &redraw, 0, true}, {900, &quiet, 0, false}, {600, nullptr, -1, false}};
    // The default mask asks for a notice, the zero mask does not, and a null mask raises -1. Even
    // in that last case the time must read 600 and the master must be dirty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        notices_.clear();
        std::optional<CaughtFailure> failure = CatchFailure([&] { scene.SetTime(c.time, c.mask); });
        EXPECT_EQ(failure ? failure->code : 0, c.raised);
        // The time is set and the masters marked before the mask is looked at.
        EXPECT_EQ(scene.GetTime(), c.time);
        EXPECT_TRUE(master->IsDirty());
        // Brings the master up to date, so that a dirty mark in the next case comes from that
        // case's own SetTime.
        master->Update();
        const std::vector<NotificationRecord> expected =
            c.notified ? std::vector<NotificationRecord>{{&scene, kNoticeTimeChanged,
                                                          const_cast<UpdateMask*>(c.mask)}}
                       : std::vector<NotificationRecord>{};
        EXPECT_EQ(TakeNotices(), expected);
    }
}

TEST_F(SceneTimeTest, TheFirstTimeAboveZeroMakesANewScenesStillAMovieOnce) {
    std::unique_ptr<TScene> scene = NewScene();
    const UpdateMask mask;
    // Time 0 leaves the job's change pending. 1800 then marks it, which clears the pending flag,
    // so 3600 finds nothing left to mark and the count stays at 1.
    scene->SetTime(0, &mask);
    EXPECT_EQ(jobs_.back()->timeChanges, 0);
    scene->SetTime(1800, &mask);
    scene->SetTime(3600, &mask);
    EXPECT_EQ(jobs_.back()->timeChanges, 1);
    EXPECT_FALSE(jobs_.back()->pending);
}

class SceneBehaviourTest : public SceneTimeTest {
protected:
    void SetUp() override {
        SceneTimeTest::SetUp();
        // Loads the same path that the base fixture installed, to reach the state that the
        // behaviours write to.
        library_ = LoadLibraryA(linksLibrary_.c_str());
        ASSERT_NE(library_, nullptr);
        state_ = reinterpret_cast<TestLinksStateProc>(
            reinterpret_cast<void*>(GetProcAddress(library_, "TestLinksStateOf")))();
        *state_ = TestLinksState{};
    }
    void TearDown() override {
        // The base teardown runs while the library is still held, since components made from it
        // need its code. The null check covers a setup that stopped at the failed load.
        SceneTimeTest::TearDown();
        if (library_ != nullptr) FreeLibrary(library_);
    }

    // A group of the universe that carries a behaviour of the kind.
    TGroup* AddMover(TScene& scene, uint32_t behaviour) {
        TGroup* node = CreateGroup();
        scene.GetUniverse()->InsertLast(node, nullptr);
        std::unique_ptr<TComponentInstance> made(
            registry_->CreateInstance(kBehaviourFamily, behaviour));
        // Checked while the unique_ptr still owns the instance, so one of the wrong type is
        // deleted and the node comes back without a behaviour.
        auto* component = dynamic_cast<TBehaviourComponent*>(made.get());
        EXPECT_NE(component, nullptr);
        if (component == nullptr) return node;
        // Gives up ownership, because the component lives on in the node's behaviour list.
        made.release();
        TBehaviourList list;
        list.AppendChild(component);
        node->SetBehaviours(&list);
        return node;
    }

    // A scene whose universe holds a node moved by 'bapl' and one placed by 'bsgt'.
    std::unique_ptr<TScene> SceneWithMovers() {
        std::unique_ptr<TScene> scene = NewTimedScene();
        applied_ = AddMover(*scene, kApplying);
        placed_ = AddMover(*scene, kPlacing);
        // Drops whatever building the scene has announced, so tests see only the notices they
        // cause.
        notices_.clear();
        return scene;
    }

    HMODULE library_ = nullptr;
    TestLinksState* state_ = nullptr;
    TGroup* applied_ = nullptr;
    TGroup* placed_ = nullptr;
};

TEST_F(SceneBehaviourTest, EveryBehaviourAppliesAndOnlyThoseThatDoNotPlaceAnnounceTheMove) {
    std::unique_ptr<TScene> owned = SceneWithMovers();
    TScene& scene = *owned;
    scene.ApplyBehaviours(false);
    EXPECT_EQ(state_->applies, 2);
    // Notices carry the node as an untyped pointer, so the comparison must convert to the same
    // base class first. The placed node adds no notice, although the count of 2 shows that its
    // behaviour was applied.
    EXPECT_EQ(TakeNotices(), (std::vector<NotificationRecord>{
                                 {&scene, kNoticeBeginMove, static_cast<TTree*>(applied_)},
                                 {&scene, kNoticeNodeMoved, static_cast<TTree*>(applied_)}}));
    // Event creation goes off once before the whole run and on once after it, not around each
    // behaviour.
    EXPECT_EQ(time_.calls,
              (std::vector<std::string>{"EnableEventCreater 0", "EnableEventCreater 1"}));

    // The scene's time applies them too.
    state_->applies = 0;
    const UpdateMask quiet(0);
    scene.SetTime(300, &quiet);
    EXPECT_EQ(state_->applies, 2);
}

TEST_F(SceneBehaviourTest, AFailureOnTheWaySwitchesEventCreationBackOnAndPassesOn) {
    std::unique_ptr<TScene> scene = SceneWithMovers();
    // Replaces the fixture's recording hook and fails at the first announced move. That notice
    // precedes the behaviour itself, so the count of applications stays at 0.
    GetSceneModelHooks().notifyAllModules = [](TSceneFace*, uint32_t code, void*, uint8_t) {
        if (code == kNoticeBeginMove) RaiseFailure(-108, 0);
    };
    std::optional<CaughtFailure> failure = CatchFailure([&] { scene->ApplyBehaviours(false); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, -108);
    EXPECT_EQ(state_->applies, 0);
    // The second call must appear although the failure left ApplyBehaviours early.
    EXPECT_EQ(time_.calls,
              (std::vector<std::string>{"EnableEventCreater 0", "EnableEventCreater 1"}));
}

TEST_F(SceneBehaviourTest, WithoutAUniverseNothingIsAsked) {
    // Constructed directly, since NewScene would install a universe.
    TScene scene;
    scene.GetTimeManager()->SetEntries(&entries_, &time_);
    scene.ApplyBehaviours(false);
    EXPECT_TRUE(time_.calls.empty());
}

}  // namespace
}  // namespace scene_test
