/*
 * Checks that each cooperative thread keeps its own focused view although there is one current
 * focus for the whole program. Workers are spawned with or without a view, focus views and yield;
 * the program thread runs them in turns and looks at GetFocusedView after each. Focus references
 * carry a view across a switch, so the tests also check that the counts return to 0 and that a
 * view destroyed meanwhile is not restored.
 */
#include "foundation/events/ViewInterface.h"
#include "platform/PlatformHooks.h"
#include "platform/toolbox/FocusSaving.h"
#include "platform/toolbox/ToolboxClient.h"
#include "tests/support/foundation/ThreadTestSupport.h"

namespace {

// A view that takes the drawing focus whenever asked and, like the framework's views,
// tells the focus references when it goes.
class DrawingView : public RViewInterface {
public:
    // Without this report a reference saved for a sleeping thread would still point to the deleted
    // view.
    ~DrawingView() override { FocusRef::ViewDestroyed(this); }

    bool Focus(bool) override {
        SetFocusedView(this);
        return true;
    }
    void GetLocalExtent(LongRect*) override {}
    bool ContainsPoint(const LongPoint&) override { return false; }
    void ScreenToLocal(const ShortPoint&, LongPoint*) override {}
    void LocalToRoot(LongPoint*) override {}
    void RootToLocal(LongPoint*) override {}
    void UpdateNow() override {}
    RGDPort* GetPort() override { return nullptr; }

    uint32_t SavedCount() { return FocusRef::ForView(this)->GetCount(); }
};

class ThreadFocusSaving : public CoThreadTest {
protected:
    void SetUp() override {
        InstallPlatformHooks();
        CoThreadTest::SetUp();
        SetToolboxClient(nullptr);
        // The focused view is global, so one left by an earlier test is dropped here.
        SetFocusedView(nullptr);
    }
    void TearDown() override {
        CoThreadTest::TearDown();
        // The test body's local views are gone by now, so the focus must not go on pointing to one
        // of them.
        SetFocusedView(nullptr);
    }

    // Gives the workers turns until none is left; the program thread must find its own
    // focus after each.
    void RunWorkersToTheEnd(RViewInterface* programFocus) {
        // At most 10 turns: a worker that does not end makes the check below fail and does not
        // hang the test.
        for (int turn = 0; turn < 10 && GetThreadScheduler()->HasReadyThreads(); ++turn) {
            LetWorkersRun();
            EXPECT_EQ(GetFocusedView(), programFocus) << "turn " << turn;
        }
        EXPECT_FALSE(GetThreadScheduler()->HasReadyThreads());
    }
};

TEST_F(ThreadFocusSaving, EachThreadDrawsIntoTheViewItHadFocused) {
    DrawingView program, own, elsewhere, chosen;
    RViewInterface* seenByOwn[2] = {};
    RViewInterface* seenByFree = nullptr;
    SetTimeSlice(1);
    Spawn(
        [&](int32_t) {
            seenByOwn[0] = GetFocusedView();
            elsewhere.Focus(false);
            TickAndYield();
            seenByOwn[1] = GetFocusedView();
        },
        &own);
    // This worker is given no view, so its focus is whichever view it chose itself.
    Spawn([&](int32_t) {
        chosen.Focus(false);
        TickAndYield();
        seenByFree = GetFocusedView();
    });
    program.Focus(false);
    RunWorkersToTheEnd(&program);

    EXPECT_EQ(seenByOwn[0], &own);
    // A thread spawned with a view gets that view back at its next turn, even though it had
    // focused another one before yielding.
    EXPECT_EQ(seenByOwn[1], &own);
    EXPECT_EQ(seenByFree, &chosen);
    // A count of 0 shows that each reference taken at a switch was released again.
    for (DrawingView* view : {&program, &own, &elsewhere, &chosen})
        EXPECT_EQ(view->SavedCount(), 0u);
}

TEST_F(ThreadFocusSaving, AThreadWhoseViewWentMeanwhileDrawsNowhere) {
    DrawingView program;
    auto* transient = new DrawingView;
    // Starts as a non-null value so that the null checked at the end must have come from the
    // worker.
    RViewInterface* seenAfterYield = &program;
    SetTimeSlice(1);
    Spawn([&](int32_t) {
        transient->Focus(false);
        TickAndYield();
        seenAfterYield = GetFocusedView();
    });
    program.Focus(false);
    // One turn is enough for the worker to focus the transient view and yield, so the view is
    // deleted while the worker sleeps.
    LetWorkersRun();
    delete transient;
    RunWorkersToTheEnd(&program);
    EXPECT_EQ(seenAfterYield, nullptr);
}

TEST_F(ThreadFocusSaving, KillingAThreadClearsTheFocus) {
    DrawingView program, own;
    int32_t id = Spawn(
        [](int32_t) {
            // This worker does not end by itself, so the test kills it and does not call
            // RunWorkersToTheEnd.
            for (;;) TickAndYield();
        },
        &own);
    program.Focus(false);
    LetWorkersRun();
    EXPECT_EQ(GetFocusedView(), &program);
    KillCoThread(id, 0);
    // The kill clears the current focus, even though it belonged to the program thread and not to
    // the killed one.
    EXPECT_EQ(GetFocusedView(), nullptr);
    // The reference held for the sleeping worker is released with it.
    EXPECT_EQ(own.SavedCount(), 0u);
}

}  // namespace
