/*
 * Exercises ProgressTask on ticks moved by Advance, in its two displays: a window of its own while
 * progressAtOnce is 0, the application's status bar while it is 1. A test starts a task, moves the
 * ticks and calls Update or SetStep, because the display opens inside those calls, then reads the
 * views by their four-character identifiers. A cancel leaves Update as a failure, which
 * UpdateInFrame catches. Finish, a cancel or the destructor ends a task, and the tests then check
 * that the window or the bar has been given back.
 */
#include <gtest/gtest.h>

#include "foundation/failure/Failure.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/utilities/UISettings.h"
#include "foundation/utilities/ValueRecords.h"
#include "framework/progress/ProgressTask.h"
#include "framework/progress/TProgressBar.h"
#include "framework/windows/RDialogBehavior.h"
#include "tests/framework/ScriptedDialog.h"
#include "tests/framework/status/StatusBarFixture.h"
#include "winsys/api/WinKeys.h"
#include "winsys/control/WinsysControl.h"

namespace framework_test {
namespace {

constexpr uint32_t kBarID = FourCharCode("PBAR");

// The dialog behaviour of a progress window whose user presses Cancel at the next step.
class CancelAtNextStep : public RDialogBehavior {
public:
    // Dismisses from inside a step, as a real button press would, so setting pressed between
    // updates has no effect until the task next runs the modal loop.
    void ModalStep() override {
        ++steps;
        if (pressed) Dismiss(FourCharCode("cncl"), false);
    }
    bool pressed = false;
    int steps = 0;
};

// The user's part stands in for the window's own dialog behaviour: it takes the window's
// dialog identifier and starts not dismissed.
void StandInForDialogBehavior(RWindow* display, RDialogBehavior* standIn) {
    // The window's own behaviour is taken off before it is deleted, so that the window keeps no
    // pointer to a dead object.
    if (RDialogBehavior* own = display->GetDialogBehavior()) {
        display->RemoveBehavior(own);
        delete own;
    }
    standIn->SetIdentifier(RWindow::kDialogBehaviorID);
    standIn->Reset();
    display->AddBehavior(standIn);
}

class ProgressTest : public StatusBarTest {
protected:
    void SetUp() override {
        StatusBarTest::SetUp();
        // Gives the bar a fill colour that the pixel checks can recognise: the high bytes of the
        // three channels make 0x3366CC.
        GetUISettings().colors[6] = {0x3333, 0x6666, 0xCCCC};
    }
    // Serves the progress window and the status bar alike, as both hold their bar under the same
    // identifier. The result is null if the view is missing or of another class.
    static TProgressBar* BarOf(RWindow* display) {
        return dynamic_cast<TProgressBar*>(display->FindSubview(kBarID));
    }
    // Runs an update the way a caller does, inside its own frame; the failure that reached
    // that frame, if any.
    static std::optional<CaughtFailure> UpdateInFrame(ProgressTask& task, int32_t increment) {
        return CatchFailure([&] { task.Update(increment, false); });
    }
    static void PressEscape() {
        // Down and up together make one complete press, so no key stays held for the next update.
        InjectKey(VK_ESCAPE, true);
        InjectKey(VK_ESCAPE, false);
    }
};

TEST_F(ProgressTest, InADialogAShortTaskShowsNothingAndALongOneItsWindowAfter120Ticks) {
    GetUISettings().progressAtOnce = 0;
    const int32_t windowsBefore = GetWindowList().Count();
    ProgressTask quick(100, "Copying", false);
    quick.Start();
    for (int i = 0; i < 10; ++i) {
        // Ten rounds of 11 ticks come to 110, which stays under the 120 ticks after which the
        // window would open.
        Advance(11);
        quick.Update(1, false);
    }
    EXPECT_EQ(quick.GetDisplay(), nullptr);
    // Progress is kept in sixteenths of a unit: ten updates by 1 give 160, not 10.
    EXPECT_EQ(quick.GetCurrent(), 10 * 16);
    quick.Finish();
    EXPECT_EQ(GetWindowList().Count(), windowsBefore);

    ProgressTask task(100, "Copying", false);
    task.Start();
    Advance(121);
    // SetStep sets the position outright and, at 121 ticks, is enough to open the window without a
    // call to Update.
    task.SetStep(50);
    RWindow* display = task.GetDisplay();
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->IsShown());
    RString255 title;
    display->GetTitle(&title);
    EXPECT_STREQ(title.GetBuffer(), "Copying");
    EXPECT_EQ(TextOf(display, "PROM"), "Working");
    EXPECT_EQ(TextOf(display, "PERC"), "50 %");
    task.SetMessage(RString255("Second file"));
    EXPECT_EQ(TextOf(display, "MESS"), "Second file");

    // 50 of 100 fills 10 of the 20 segments of a bar 204 pixels wide.
    GetUISettings().segmentedProgressBars = 1;
    TProgressBar* bar = BarOf(display);
    // The pixel positions below rest on this width: 2 pixels of margin at both ends and 20
    // segments at a pitch of 10 make 204. Half of that is the filled width of 102.
    ASSERT_EQ(bar->GetSize().h, 204);
    EXPECT_EQ(bar->GetFilledWidth(), 102);
    ShortRect extent;
    ASSERT_TRUE(bar->Focus(true));
    bar->Redraw();
    bar->GetExtentInWindow(&extent);
    // Into the window's client pixels.
    extent.OffsetInPlace(nullptr, static_cast<int16_t>(-bar->GetPortOrigin().h),
                         static_cast<int16_t>(-bar->GetPortOrigin().v));
    // Samples one pixel inside each segment. Segment 9 is read at left + 96 and must be filled;
    // segment 10 is read at left + 106, past the filled 102 pixels, and must not be.
    int filled = 0;
    for (int segment = 0; segment < 20; ++segment)
        filled += PixelAt(display, extent.left + 2 + segment * 10 + 4, extent.top + 8) == 0x3366CC;
    EXPECT_EQ(filled, 10);
    // The last pixel of the tenth segment, at left + 99, shows that the segment is drawn to its
    // full 8 pixels.
    EXPECT_EQ(PixelAt(display, extent.left + 2 + 9 * 10 + 7, extent.top + 8), 0x3366CCu);
    // A segment takes 8 pixels of its pitch of 10, so offsets 8 and 9 are the gap.
    for (int gap : {8, 9})
        EXPECT_NE(PixelAt(display, extent.left + 2 + gap, extent.top + 8), 0x3366CCu)
            << "the gap after the first segment";
    KeepPicture(display, "progress-window");

    task.Finish();
    EXPECT_EQ(task.GetDisplay(), nullptr);
    EXPECT_EQ(GetWindowList().Count(), windowsBefore);
}

TEST_F(ProgressTest, WithoutValuesThePromptGrowsDotsOncePerThirtyTicks) {
    GetUISettings().progressAtOnce = 0;
    ProgressTask task(100, "Sorting", false);
    task.Start();
    Advance(121);
    // The dots run through a cycle of four, from three dots back to none. The first entry already
    // has one dot because the update that opens the window also takes the first step.
    const char* expected[] = {"Working.", "Working..", "Working...", "Working", "Working."};
    for (const char* text : expected) {
        // An increment of 0 lets the task refresh without reporting progress, which is what brings
        // out the dots.
        task.Update(0, false);
        ASSERT_NE(task.GetDisplay(), nullptr);
        EXPECT_EQ(TextOf(task.GetDisplay(), "PROM"), text);
        Advance(10);
        task.Update(0, false);
        EXPECT_EQ(TextOf(task.GetDisplay(), "PROM"), text) << "no change within 30 ticks";
        // With the 10 ticks above this makes 31, just past the interval of 30, so the next round's
        // first update moves on by one text.
        Advance(21);
    }
    task.Finish();

    // A task without a total shows neither values nor dots.
    ProgressTask open(0, "Sorting", false);
    open.Start();
    Advance(121);
    // Progress is reported against a total of 0, so there is no share to work out: the percentage
    // and the filled width must both stay at 0.
    open.Update(3, false);
    Advance(31);
    open.Update(0, false);
    ASSERT_NE(open.GetDisplay(), nullptr);
    EXPECT_EQ(TextOf(open.GetDisplay(), "PROM"), "Working");
    EXPECT_EQ(TextOf(open.GetDisplay(), "PERC"), "0 %");
    EXPECT_EQ(BarOf(open.GetDisplay())->GetFilledWidth(), 0);
}

TEST_F(ProgressTest, InTheStatusBarATaskShowsAtTheFirstUpdateAndGivesTheBarBackAfter) {
    RWindow* bar = OpenStatusBar();
    ASSERT_NE(bar, nullptr);
    GetUISettings().progressAtOnce = 1;
    EXPECT_FALSE(BarOf(bar)->IsShown());
    ProgressTask task(100, "Rendering", false);
    task.Start();
    // No ticks have passed since Start, so the 120 tick delay of the window plainly does not apply
    // here.
    task.SetStep(50);
    EXPECT_EQ(task.GetDisplay(), bar);
    EXPECT_TRUE(BarOf(bar)->IsShown());
    EXPECT_EQ(TextOf(bar, "STTX"), "Rendering");
    EXPECT_EQ(TextOf(bar, "PERC"), "50 %");
    // The bar is 144 pixels wide in the status bar, against 204 in the window, so step 50 of 100
    // fills 72.
    EXPECT_EQ(BarOf(bar)->GetFilledWidth(), 144 / 2);
    GetUISettings().segmentedProgressBars = 1;
    BarOf(bar)->Focus(true);
    BarOf(bar)->Redraw();
    KeepPicture(bar, "progress-status-bar");
    task.SetStatusText(RString255("Rendering tiles"));
    EXPECT_EQ(TextOf(bar, "STTX"), "Rendering tiles");

    task.Finish();
    EXPECT_FALSE(BarOf(bar)->IsShown());
    // The idle text is checked after an update of the bar, not straight after Finish.
    bar->UpdateNow();
    EXPECT_EQ(TextOf(bar, "STTX"), "Ready");
}

TEST_F(ProgressTest, EscapeInTheStatusBarEndsACancellableTaskSilently) {
    ASSERT_NE(OpenStatusBar(), nullptr);
    GetUISettings().progressAtOnce = 1;
    for (bool cancellable : {true, false}) {
        SCOPED_TRACE(cancellable ? "cancellable" : "not cancellable");
        ProgressTask task(100, "Saving", cancellable);
        // Pressed before Start on purpose: Start must drop it, or the first update below would
        // already cancel the task.
        PressEscape();
        task.Start();
        Advance(31);
        EXPECT_FALSE(UpdateInFrame(task, 1)) << "a press before the start is forgotten";
        PressEscape();
        Advance(31);
        std::optional<CaughtFailure> failure = UpdateInFrame(task, 1);
        if (!cancellable) {
            EXPECT_FALSE(failure);
            EXPECT_TRUE(task.IsActive());
            // Escape did not end this task, so it has to be finished here; the cancellable one is
            // already over when its failure arrives.
            task.Finish();
            continue;
        }
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->code, 0);
        EXPECT_EQ(failure->message, kSilentCancelMessage);
        EXPECT_FALSE(task.IsActive()) << "finished before the failure left it";
        EXPECT_FALSE(IsProgressActive());
        EXPECT_EQ(task.GetDisplay(), nullptr);
    }
    EXPECT_TRUE(statusApplication.reported.empty());
}

TEST_F(ProgressTest, CancelInTheProgressWindowEndsTheTaskSilently) {
    GetUISettings().progressAtOnce = 0;
    const int32_t windowsBefore = GetWindowList().Count();
    ProgressTask task(100, "Exporting", true);
    task.Start();
    Advance(121);
    ASSERT_FALSE(UpdateInFrame(task, 1));
    RWindow* display = task.GetDisplay();
    ASSERT_NE(display, nullptr);
    ASSERT_NE(display->FindSubview(FourCharCode("cncl")), nullptr);
    // The pointer is used up to the update that cancels and not after it, since that update closes
    // the window.
    auto* dialog = new CancelAtNextStep;
    StandInForDialogBehavior(display, dialog);
    Advance(31);
    ASSERT_FALSE(UpdateInFrame(task, 1));
    EXPECT_EQ(dialog->steps, 2) << "two steps of the modal loop per refresh";

    dialog->pressed = true;
    Advance(31);
    std::optional<CaughtFailure> failure = UpdateInFrame(task, 1);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, kSilentCancelMessage);
    EXPECT_FALSE(task.IsActive());
    EXPECT_EQ(GetWindowList().Count(), windowsBefore) << "the window was closed";
    EXPECT_TRUE(statusApplication.reported.empty());
}

// The progress window's own Cancel button, pressed during a refresh, ends the task as the
// dialog's behaviour dismisses the window with it.
TEST_F(ProgressTest, ThePressedCancelButtonOfTheProgressWindowEndsTheTask) {
    GetUISettings().progressAtOnce = 0;
    ProgressTask task(100, "Exporting", true);
    task.Start();
    auto& steps = ScriptedDialogSteps();
    // The list of steps is shared, so leftovers from another test would run ahead of the two added
    // below.
    steps.clear();
    Advance(121);
    // The window is made during this update; the behaviour joins it before its first step.
    std::optional<CaughtFailure> first = CatchFailure([&] { task.Update(1, false); });
    ASSERT_FALSE(first);
    RWindow* display = task.GetDisplay();
    ASSERT_NE(display, nullptr);
    StandInForDialogBehavior(display, dynamic_cast<RDialogBehavior*>(static_cast<RBehavior*>(
                                          CreateObjectByClassNameOrFail("TestScriptedDialog"))));
    // A refresh runs two steps, so this empty one takes the first and the button is pressed in the
    // second, both within a single update. The list being empty at the end proves that both ran.
    steps.push_back([](RWindow*) {});
    steps.push_back([](RWindow* window) { PressButton(window, FourCharCode("cncl")); });
    Advance(31);
    std::optional<CaughtFailure> failure = UpdateInFrame(task, 1);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, 0);
    EXPECT_EQ(failure->message, kSilentCancelMessage);
    EXPECT_FALSE(task.IsActive());
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(statusApplication.reported.empty()) << "no alert";
}

TEST_F(ProgressTest, NestedTasksShareTheBarAndATaskThatOpenedItClosesIt) {
    RWindow* bar = OpenStatusBar();
    ASSERT_NE(bar, nullptr);
    GetUISettings().progressAtOnce = 1;
    // This command switches the bar off here, so that the outer task has to open it and therefore
    // owes its closing.
    statusApplication.DoMenuCommand(68);
    ASSERT_EQ(statusApplication.GetStatusBar(), nullptr);

    ProgressTask outer(10, "Reading scene", false);
    ProgressTask inner(10, "Reading textures", false);
    outer.Start();
    outer.Update(1, false);
    EXPECT_EQ(statusApplication.GetStatusBar(), bar) << "the task opened the bar";
    inner.Start();
    inner.Update(1, false);
    EXPECT_EQ(inner.GetDisplay(), bar);
    inner.Finish();
    // The state is shared by the tasks: the inner one's end leaves it active, and the bar open,
    // while the outer one runs.
    EXPECT_TRUE(IsProgressActive());
    // Forces a redraw, the moment at which the idle text would come back. The inner task's text
    // stays, as its end does not restore the outer one's.
    bar->Invalidate();
    bar->UpdateNow();
    EXPECT_EQ(TextOf(bar, "STTX"), "Reading textures") << "no idle text while one task runs";
    outer.Finish();
    EXPECT_FALSE(IsProgressActive());
    EXPECT_EQ(statusApplication.GetStatusBar(), nullptr) << "and closed it again";

    // Hidden by the user meanwhile, the bar is not shown again by the task's end.
    ProgressTask hidden(10, "Writing", false);
    hidden.Start();
    hidden.Update(1, false);
    ASSERT_EQ(statusApplication.GetStatusBar(), bar);
    // The same command hides the bar that the task opened, so Finish finds it already closed and
    // must not toggle it back on.
    statusApplication.DoMenuCommand(68);
    hidden.Finish();
    EXPECT_EQ(statusApplication.GetStatusBar(), nullptr);

    // A task destroyed while it runs finishes first.
    {
        // Neither a total nor a title is given and Finish is not called, so leaving the scope is
        // what ends the task.
        ProgressTask dropped;
        dropped.Start();
        EXPECT_TRUE(IsProgressActive());
    }
    EXPECT_FALSE(IsProgressActive());
}

}  // namespace
}  // namespace framework_test
