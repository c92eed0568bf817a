/*
 * Drives mouse actions with scripted screen points and checks the phases, points, feedback and
 * scrolls that result. FakeView turns the screen points into view coordinates, and Recorder logs
 * what reaches it in vectors owned by the fixture, so the log outlives the action. The script is
 * loaded before tracking starts. An action returned by TrackMouseAction is deleted by the test;
 * one given to Process is not.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/events/RMouseAction.h"
#include "foundation/events/RScrollByDragMouseAction.h"
#include "tests/support/foundation/HandlerTestSupport.h"

using namespace events_test;

namespace {

// A view at a fixed place on the screen: view coordinates are screen coordinates minus the
// origin; the root view's coordinates are view coordinates plus rootOffset.
class FakeView : public RViewInterface {
public:
    bool Focus(bool) override {
        ++focusCount;
        if (canFocus) SetFocusedView(this);
        return canFocus;
    }
    void GetLocalExtent(LongRect* out) override { *out = extent; }
    bool ContainsPoint(const LongPoint& point) override { return extent.ContainsPoint(point); }
    void ScreenToLocal(const ShortPoint& screen, LongPoint* point) override {
        *point = {screen.v - origin.v, screen.h - origin.h};
    }
    void LocalToRoot(LongPoint* point) override { point->AddInPlace(rootOffset); }
    void RootToLocal(LongPoint* point) override { point->SubtractInPlace(rootOffset); }
    void UpdateNow() override { ++updates; }
    RGDPort* GetPort() override { return nullptr; }

    LongRect extent{0, 0, 100, 100};
    LongPoint origin;
    LongPoint rootOffset;
    bool canFocus = true;
    int focusCount = 0;
    int updates = 0;
};

struct ScrollCall {
    RScrollerInterface* scroller;
    LongPoint delta;
    bool updateBars;
};

// A scroll view that scrolls by 8 along an axis while a point lies outside its extent, and
// scrolls itself and its linked views (each by half the delta).
class FakeScroller : public RScrollerInterface {
public:
    bool Focus(bool) override { return true; }
    void GetLocalExtent(LongRect* out) override { *out = extent; }
    bool ContainsPoint(const LongPoint& point) override { return extent.ContainsPoint(point); }
    void ScreenToLocal(const ShortPoint&, LongPoint*) override {}
    void LocalToRoot(LongPoint* point) override { point->AddInPlace(rootOffset); }
    void RootToLocal(LongPoint* point) override { point->SubtractInPlace(rootOffset); }
    void UpdateNow() override {}
    RGDPort* GetPort() override { return nullptr; }

    // Both edges count as inside: with an extent of 0 to 50, the value 50 gives 0 and 51 gives 8.
    // The axes are judged separately, so a point beyond a corner scrolls on both.
    void GetAutoScrollDelta(const LongPoint& point, LongPoint* delta) override {
        auto axis = [](int32_t value, int32_t low, int32_t high) {
            return value < low ? -8 : value > high ? 8 : 0;
        };
        *delta = {axis(point.v, extent.top, extent.bottom),
                  axis(point.h, extent.left, extent.right)};
    }
    void GetTranslation(LongPoint* out) override { *out = translation; }
    void GetTranslationLimit(LongPoint* out) override { *out = limit; }
    // Lists this scroller first, then the linked ones, appending at Count() + 1. Views linked to a
    // linked view are not followed.
    void CollectLinkedScrolls(const LongPoint& delta, ElementArray* scrolls) override {
        LinkedScroll self{this, delta};
        scrolls->InsertAt(scrolls->Count() + 1, &self);
        for (FakeScroller* other : linked) {
            LinkedScroll entry{other, {delta.v / 2, delta.h / 2}};
            scrolls->InsertAt(scrolls->Count() + 1, &entry);
        }
    }
    // calls must point at a vector before the first scroll, on linked scrollers too. The delta is
    // applied without a cut to limit, so a translation that ends in range shows that the action
    // did the cutting.
    void ScrollWithBars(const LongPoint& delta, bool, bool updateBars, bool) override {
        calls->push_back({this, delta, updateBars});
        translation.AddInPlace(delta);
    }

    LongRect extent{0, 0, 50, 50};
    LongPoint rootOffset;
    LongPoint translation;
    LongPoint limit{200, 200};
    std::vector<FakeScroller*> linked;
    std::vector<ScrollCall>* calls = nullptr;
};

// The arguments of one TrackMouse call, copied on entry, before the base class can change the
// points.
struct Turn {
    int32_t phase;
    LongPoint anchor, previous, current;
    bool changed;
};

struct Drawing {
    int32_t phase;
    LongPoint anchor, current;
    bool on;
};

// A tracker that records what it sees; it can keep the vertical coordinate on the anchor,
// and can hand over to another action in a given phase.
class Recorder : public RMouseAction {
public:
    Recorder(RCommandContext* context, RViewInterface* view, RScrollerInterface* scroller,
             LongPoint start, std::vector<Turn>* turns, std::vector<Drawing>* drawings)
        : RMouseAction(77, context, true, true, nullptr, view, scroller, start),
          turns_(turns),
          drawings_(drawings) {}
    // Counts through a pointer because the action is gone when a test looks. MakeAction points it
    // at the fixture; the default is the object's own counter, still alive while this body runs.
    ~Recorder() override { ++*destroyed; }

    void ConstrainPoint(int32_t, const LongPoint& anchor, const LongPoint&, LongPoint* current,
                        bool) override {
        current->v = anchor.v;
    }
    void DrawFeedback(int32_t phase, const LongPoint& anchor, const LongPoint&,
                      const LongPoint& current, bool, bool on) override {
        drawings_->push_back({phase, anchor, current, on});
    }
    // Records the call first, so the turn in which the action gives way is logged too. The
    // successor is cleared before it is returned, so a hand-over happens once.
    RMouseAction* TrackMouse(int32_t phase, LongPoint* anchor, LongPoint* previous,
                             LongPoint* current, bool changed) override {
        turns_->push_back({phase, *anchor, *previous, *current, changed});
        if (phase == handOverPhase && successor != nullptr) {
            RMouseAction* next = successor;
            successor = nullptr;
            return next;
        }
        return RMouseAction::TrackMouse(phase, anchor, previous, current, changed);
    }
    void DoIt() override { ++*performed; }

    int32_t handOverPhase = -1;
    RMouseAction* successor = nullptr;
    int* destroyed = &ownDestroyed;
    int* performed = &ownPerformed;
    int ownDestroyed = 0;
    int ownPerformed = 0;

private:
    std::vector<Turn>* turns_;
    std::vector<Drawing>* drawings_;
};

class MouseTracking : public ::testing::Test {
protected:
    // A nonzero origin that differs per axis makes a missing conversion or swapped coordinates
    // show up as wrong points.
    void SetUp() override { view_.origin = {100, 200}; }
    // Focus leaves a pointer to view_ behind as the focused view, which has to go before the
    // fixture is destroyed.
    void TearDown() override { SetFocusedView(nullptr); }

    // Actions made in one test share the fixture's logs and counters, so their calls can be
    // compared in order.
    Recorder* MakeAction(LongPoint start, RScrollerInterface* scroller = nullptr) {
        auto* action =
            new Recorder(&app_.application, &view_, scroller, start, &turns_, &drawings_);
        action->destroyed = &destroyed_;
        action->performed = &performed_;
        return action;
    }
    // Tracks from a press at start through the scripted screen points.
    RMouseAction* Track(Recorder* action, LongPoint start, ShortPoint hysteresis,
                        std::initializer_list<ShortPoint> moves) {
        input_.Script(moves);
        return app_.TrackMouseAction(start, hysteresis, action);
    }
    // The screen point of a view point.
    ShortPoint Screen(int32_t v, int32_t h) const {
        // ShortPoint takes the horizontal value first, LongPoint the vertical one. With the origin
        // at {100, 200}, Screen(12, 9) is h 209, v 112, which ScreenToLocal turns back into {12,
        // 9}.
        return {static_cast<int16_t>(h + view_.origin.h), static_cast<int16_t>(v + view_.origin.v)};
    }

    ScriptedInput input_;
    RecordingApplication app_;
    FakeView view_;
    std::vector<Turn> turns_;
    std::vector<Drawing> drawings_;
    int destroyed_ = 0;
    int performed_ = 0;
};

// The moves stay within 2 units of the press on both axes, under the hysteresis of 4, so HasMoved
// stays false although both points still reach TrackMouse. The four turns are press, two moves and
// release.
TEST_F(MouseTracking, AMouseThatNeverMovesReleasesAtThePressPoint) {
    Recorder* action = MakeAction({10, 10});
    RMouseAction* final = Track(action, {10, 10}, {4, 4}, {Screen(11, 11), Screen(12, 9)});
    ASSERT_EQ(final, action);
    EXPECT_FALSE(action->HasMoved());
    ASSERT_EQ(turns_.size(), 4u);
    EXPECT_EQ(turns_[0].phase, kTrackPress);
    EXPECT_TRUE(turns_[0].changed);
    EXPECT_EQ(turns_[2].current, (LongPoint{12, 9}));
    // The release goes back to the previous point and counts as a change.
    EXPECT_EQ(turns_[3].phase, kTrackRelease);
    EXPECT_EQ(turns_[3].current, turns_[2].current);
    EXPECT_TRUE(turns_[3].changed);
    // One yield to the threads per tracking step, one tablet reading per phase step.
    EXPECT_EQ(input_.yields, (std::vector<int32_t>(4, 15)));
    EXPECT_EQ(action->GetTabletValue(), 3);
    delete final;
}

TEST_F(MouseTracking, HysteresisDecidesWhenTheMouseHasMoved) {
    struct Case {
        ShortPoint hysteresis;
        LongPoint to;
        bool moved;
    };
    // One axis reaching the hysteresis is enough: from {10, 10} with 4, {13, 13} is 3 away on both
    // axes and does not count, while {10, 14} does. {10, 6} shows that the direction does not
    // matter, and with {0, 0} a distance of 0 already suffices.
    const Case cases[] = {
        {{1, 1}, {10, 11}, true}, {{1, 1}, {10, 10}, false}, {{4, 4}, {13, 13}, false},
        {{4, 4}, {10, 14}, true}, {{4, 4}, {14, 10}, true},  {{4, 4}, {10, 6}, true},
        {{0, 0}, {10, 10}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.v << "," << c.to.h << " / " << c.hysteresis.h);
        Recorder* action = MakeAction({10, 10});
        RMouseAction* final = Track(action, {10, 10}, c.hysteresis, {Screen(c.to.v, c.to.h)});
        EXPECT_EQ(action->HasMoved(), c.moved);
        delete final;
    }
}

TEST_F(MouseTracking, AReleaseOutsideTheViewCancelsAndNothingIsPerformed) {
    Recorder* action = MakeAction({10, 10});
    // Without pinning, {150, 50} stays outside the extent of 100 and the release there cancels.
    // Process disposes of the cancelled action, so the test must not delete it.
    action->SetPinToView(false);
    input_.Script({Screen(50, 50), Screen(150, 50)});
    action->Process();
    EXPECT_EQ(performed_, 0);
    EXPECT_EQ(destroyed_, 1);

    // Pinned to the view, the same release stays on its edge and the action is performed.
    turns_.clear();
    // A new action pins by default, so the vertical 150 is cut to 100. The action then stays on as
    // the last command and is not deleted here.
    action = MakeAction({10, 10});
    input_.Script({Screen(50, 50), Screen(150, 50)});
    action->Process();
    EXPECT_EQ(performed_, 1);
    EXPECT_EQ(turns_.back().current, (LongPoint{100, 50}));
    EXPECT_EQ(app_.application.GetLastCommand(), action);
}

TEST_F(MouseTracking, TheConstraintRunsOnlyWhenAsked) {
    Recorder* action = MakeAction({10, 10});
    RMouseAction* final = Track(action, {10, 10}, {1, 1}, {Screen(30, 40)});
    EXPECT_EQ(final->GetCurrent(), (LongPoint{30, 40}));
    delete final;

    action = MakeAction({10, 10});
    // The first run shows that the override alone changes nothing. With the flag set, {60, 45}
    // takes the anchor's vertical 10 and ends as {10, 45}.
    action->SetConstrain(true);
    final = Track(action, {10, 10}, {1, 1}, {Screen(30, 40), Screen(60, 45)});
    EXPECT_EQ(final->GetCurrent(), (LongPoint{10, 45}));
    delete final;
}

TEST_F(MouseTracking, FeedbackIsErasedWithThePointsItWasDrawnWith) {
    Recorder* action = MakeAction({10, 10});
    RMouseAction* final = Track(action, {10, 10}, {1, 1}, {Screen(20, 20), Screen(30, 25)});
    const LongPoint start{10, 10}, first{20, 20}, second{30, 25};
    // Draws and erases alternate: the start, {20, 20} and {30, 25} are drawn and then erased with
    // the same point. Erasing with newer points would leave the old picture behind. The release
    // erases the last one and draws nothing more.
    ASSERT_EQ(drawings_.size(), 6u);
    EXPECT_TRUE(drawings_[0].on);
    EXPECT_EQ(drawings_[0].current, start);
    EXPECT_FALSE(drawings_[1].on);
    EXPECT_EQ(drawings_[1].current, start);
    EXPECT_EQ(drawings_[2].current, first);
    EXPECT_EQ(drawings_[3].current, first);
    EXPECT_FALSE(drawings_[3].on);
    EXPECT_EQ(drawings_[4].current, second);
    EXPECT_EQ(drawings_[5].phase, kTrackRelease);
    EXPECT_FALSE(drawings_[5].on);
    EXPECT_EQ(drawings_[5].current, second);
    EXPECT_EQ(drawings_[5].anchor, start);
    delete final;
}

TEST_F(MouseTracking, AutoScrollMovesThePointAndScrollsTheLinkedViews) {
    std::vector<ScrollCall> calls;
    FakeScroller scroller, linked;
    scroller.calls = linked.calls = &calls;
    scroller.linked = {&linked};
    view_.rootOffset = {5, 5};  // the view lies at (5, 5) in the scroller

    Recorder* action = MakeAction({10, 10}, &scroller);
    // Inside the scroller, then below it.
    RMouseAction* final = Track(action, {10, 10}, {1, 1}, {Screen(20, 20), Screen(60, 20)});
    // The first move is {25, 25} in the scroller and scrolls nothing. The second is {65, 25}, past
    // the bottom of 50, which gives {8, 0}, and the linked view takes half. The view point moves
    // along by the same 8, from 60 to 68.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].scroller, &scroller);
    EXPECT_EQ(calls[0].delta, (LongPoint{8, 0}));
    EXPECT_TRUE(calls[0].updateBars);
    EXPECT_EQ(calls[1].scroller, &linked);
    EXPECT_EQ(calls[1].delta, (LongPoint{4, 0}));
    EXPECT_FALSE(calls[1].updateBars);
    EXPECT_EQ(final->GetCurrent(), (LongPoint{68, 20}));
    EXPECT_EQ(view_.updates, 1);
    delete final;
}

TEST_F(MouseTracking, AutoScrollWaitsForTheHysteresisUnlessTrackingBeforeMoving) {
    std::vector<ScrollCall> calls;
    FakeScroller scroller;
    scroller.calls = &calls;
    scroller.extent = {0, 0, 5, 5};  // the press point already lies outside

    Recorder* action = MakeAction({10, 10}, &scroller);
    // {11, 10} is 1 unit from the press, under the hysteresis of 4, so being outside is not acted
    // on yet. With SetTrackBeforeMove the same script scrolls once.
    delete Track(action, {10, 10}, {4, 4}, {Screen(11, 10)});
    EXPECT_TRUE(calls.empty());

    action = MakeAction({10, 10}, &scroller);
    action->SetTrackBeforeMove(true);
    delete Track(action, {10, 10}, {4, 4}, {Screen(11, 10)});
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(MouseTracking, AnActionHandsOverToAnotherThatIsPerformed) {
    Recorder* first = MakeAction({10, 10});
    // This start differs from the press point, so the anchor {10, 10} checked below must have been
    // passed on in the hand-over at {20, 20}.
    Recorder* second = MakeAction({0, 0});
    first->handOverPhase = kTrackMove;
    first->successor = second;
    input_.Script({Screen(20, 20), Screen(30, 30)});
    first->Process();

    EXPECT_EQ(destroyed_, 1);  // the replaced one
    EXPECT_EQ(performed_, 1);
    EXPECT_EQ(app_.application.GetLastCommand(), second);
    EXPECT_EQ(second->GetAnchor(), (LongPoint{10, 10}));
    EXPECT_EQ(second->GetCurrent(), (LongPoint{30, 30}));
    EXPECT_EQ(second->GetHysteresis(), (ShortPoint{1, 1}));
    // The successor erases the feedback the first one drew.
    ASSERT_GE(drawings_.size(), 4u);
    EXPECT_FALSE(drawings_[3].on);
    EXPECT_EQ(drawings_[3].current, (LongPoint{20, 20}));
}

TEST_F(MouseTracking, AViewThatCannotFocusFailsTheTracking) {
    // Focus returns false, so tracking raises a failure instead of returning. The action has been
    // destroyed by then, and the test has nothing to delete.
    view_.canFocus = false;
    Recorder* action = MakeAction({10, 10});
    Raised raised = RaisedBy([&] { Track(action, {10, 10}, {1, 1}, {Screen(20, 20)}); });
    EXPECT_EQ(raised.code, -1);
    EXPECT_EQ(destroyed_, 1);
}

TEST_F(MouseTracking, InTheBackgroundOnlyTheReleaseIsAwaited) {
    app_.foreground = false;
    Recorder* action = MakeAction({10, 10});
    input_.Script({Screen(20, 20)});
    input_.last = Screen(20, 20);
    input_.moves.clear();  // the button is already up
    RMouseAction* final = app_.TrackMouseAction({10, 10}, {1, 1}, action);
    // Press and release with no move turn between them, although the mouse is away from the press
    // point.
    ASSERT_EQ(turns_.size(), 2u);
    EXPECT_EQ(turns_[1].phase, kTrackRelease);
    delete final;
}

class DragScroll : public ::testing::Test {
protected:
    void TearDown() override { SetFocusedView(nullptr); }

    ScriptedInput input_;
    RecordingApplication app_;
    FakeView view_;
    FakeScroller scroller_;
    std::vector<ScrollCall> calls_;
};

TEST_F(DragScroll, DraggingScrollsByTheDistanceCutToTheRange) {
    scroller_.calls = &calls_;
    // Of a horizontal range of 100, 90 is used up, and the vertical limit of 0 leaves no room on
    // that axis. The wide extents keep the pointer inside throughout.
    scroller_.translation = {0, 90};
    scroller_.limit = {0, 100};
    scroller_.extent = view_.extent = {0, 0, 500, 500};
    auto* action =
        new RScrollByDragMouseAction(80, &app_.application, &view_, &scroller_, {50, 50});
    input_.Script({{20, 50}});  // left by 30
    RMouseAction* final = app_.TrackMouseAction({50, 50}, {1, 1}, action);
    ASSERT_EQ(calls_.size(), 1u);
    // Dragging left by 30 asks for 90 + 30 = 120, cut to the limit of 100, which leaves 10. The
    // mouse at h 20 then lies over content at 20 + 10 = 30, the new anchor.
    EXPECT_EQ(calls_[0].delta, (LongPoint{0, 10}));
    EXPECT_EQ(scroller_.translation, (LongPoint{0, 100}));
    // The view is not the scroller: the point follows the scrolled contents.
    EXPECT_EQ(final->GetAnchor(), (LongPoint{50, 30}));
    delete final;

    // At the end of the range a further drag scrolls nothing.
    action = new RScrollByDragMouseAction(80, &app_.application, &view_, &scroller_, {50, 50});
    input_.Script({{10, 50}});
    delete app_.TrackMouseAction({50, 50}, {1, 1}, action);
    // Still the one call from the first drag: with the translation at 100 the cut delta is zero,
    // and ScrollWithBars is not called at all.
    EXPECT_EQ(calls_.size(), 1u);

    // Dragging the other way stops at 0.
    action = new RScrollByDragMouseAction(80, &app_.application, &view_, &scroller_, {50, 50});
    // Right by 200 asks for 100 - 200 = -100, cut to 0, so the delta is -100 and not -200.
    input_.Script({{250, 50}});
    delete app_.TrackMouseAction({50, 50}, {1, 1}, action);
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[1].delta, (LongPoint{0, -100}));
    EXPECT_EQ(scroller_.translation, (LongPoint{0, 0}));
}

TEST_F(DragScroll, WithoutAScrollerTheDragIsCancelled) {
    auto* action = new RScrollByDragMouseAction(80, &app_.application, &view_, nullptr, {5, 5});
    input_.Script({{20, 50}});
    // A null scroller makes tracking end with a null result, so a caller has to check the pointer
    // before using it.
    EXPECT_EQ(app_.TrackMouseAction({5, 5}, {1, 1}, action), nullptr);
}

}  // namespace
