/*
 * Checks the text shown in the status bar, the status view a window can have of its own, and the
 * views that stick to their superview's edges. A status view takes its text from the application's
 * active window, so the tests set activeWindow, trigger an update or an activation, and read the
 * text back. A running progress task takes precedence over the window's text. A window's own
 * status area is the stand-by: it appears when the bar is hidden by command 68 and goes when the
 * bar returns.
 */
#include <gtest/gtest.h>

#include "foundation/utilities/UISettings.h"
#include "foundation/utilities/ValueRecords.h"
#include "framework/controls/ControlUnit.h"
#include "framework/controls/RScrollBar.h"
#include "framework/progress/ProgressTask.h"
#include "framework/scrollviews/RScrollView.h"
#include "framework/scrollviews/RScrollViewScrollBar.h"
#include "framework/scrollviews/ScrollViewUnit.h"
#include "framework/status/CornerViews.h"
#include "framework/status/StatusViews.h"
#include "platform/controls/ControlWindows.h"
#include "tests/framework/status/StatusBarFixture.h"

namespace framework_test {
namespace {

// The first identifies the status view inside the bar, the second the one that a window holds
// itself.
constexpr uint32_t kBarStatusID = FourCharCode("PSt ");
constexpr uint32_t kOwnStatusID = FourCharCode("WSt ");

// A window that offers its own text for the status bar.
class TextWindow : public RWindow {
public:
    void AdjustStatusText(RString* text) override {
        // With nothing offered the text is left as it came in, so the caller's default stands.
        if (!offered.empty()) text->AssignNulTerminated(offered.c_str());
    }
    std::string offered;
};

using StatusViewTest = StatusBarTest;

TEST_F(StatusViewTest, TheBarShowsItsIdleTextAndRedrawsOnlyWhenTheTextChanges) {
    RWindow* bar = OpenStatusBar();
    ASSERT_NE(bar, nullptr);
    auto* status = dynamic_cast<TStatusView*>(bar->FindSubview(kBarStatusID));
    ASSERT_NE(status, nullptr);
    // Drawing first clears the pending update, so the checks below see just what Update
    // invalidates.
    bar->UpdateNow();
    EXPECT_EQ(TextOf(bar, "STTX"), "Ready");
    EXPECT_FALSE(bar->NeedsUpdate());

    // The first flag asks for drawing at once, the second forces an update even if the text is the
    // same.
    status->Update(false, false);
    EXPECT_FALSE(bar->NeedsUpdate()) << "an unchanged text invalidates nothing";
    status->Update(false, true);
    EXPECT_TRUE(bar->NeedsUpdate()) << "a forced update invalidates all the same";
    bar->UpdateNow();

    // This window is not opened or listed. It merely supplies a text through activeWindow.
    TextWindow window;
    window.offered = "Editing";
    statusApplication.activeWindow = &window;
    status->Update(true, false);
    EXPECT_EQ(TextOf(bar, "STTX"), "Editing") << "drawn at once";
    EXPECT_EQ(std::string(status->GetCurrentText().GetBuffer()), "Editing");

    window.offered = "Held";
    // While the text is held, a redraw keeps showing the old one although the window now offers
    // "Held". An explicit Update still fetches the new text.
    status->SetHoldsText(true);
    bar->Invalidate();
    bar->UpdateNow();
    EXPECT_EQ(TextOf(bar, "STTX"), "Editing") << "the held text stays";
    status->Update(true, false);
    EXPECT_EQ(TextOf(bar, "STTX"), "Held");
    // The window is a local that dies with the test, while the application lives on into teardown,
    // so the pointer must be cleared.
    statusApplication.activeWindow = nullptr;
}

TEST_F(StatusViewTest, ActivatingAWindowShowsItsTextUnlessAProgressTaskRuns) {
    RWindow* bar = OpenStatusBar();
    ASSERT_NE(bar, nullptr);
    auto* first = new TextWindow;
    first->offered = "First";
    auto* second = new TextWindow;
    second->offered = "Second";
    for (TextWindow* window : {first, second}) {
        window->SetNextHandler(&statusApplication);
        window->SetFrame({40, 40, 140, 240}, false);
        AddToWindowList(window);
        window->FinishCreate(nullptr);
        // Being in this vector keeps teardown from deleting the windows as leftovers.
        windows.push_back(window);
        window->Open();
    }
    // The active window is set before the activation, which is when its text is looked up.
    statusApplication.activeWindow = first;
    first->Activate(true);
    bar->UpdateNow();
    EXPECT_EQ(TextOf(bar, "STTX"), "First");

    // Set before the task starts, so that its text is already expected after the first Update.
    GetUISettings().progressAtOnce = 1;
    ProgressTask task(10, "Reading", false);
    task.Start();
    task.Update(1, false);
    bar->UpdateNow();
    EXPECT_EQ(TextOf(bar, "STTX"), "Reading");
    // The second window becomes active while the task runs. Its text must wait, even through a
    // full redraw.
    statusApplication.activeWindow = second;
    second->Activate(true);
    bar->Invalidate();
    bar->UpdateNow();
    EXPECT_EQ(TextOf(bar, "STTX"), "Reading") << "the progress text stays while the task runs";

    // Ending the task brings up the text of the window that is active by now, without another
    // activation.
    task.Finish();
    bar->UpdateNow();
    EXPECT_EQ(TextOf(bar, "STTX"), "Second");
    statusApplication.activeWindow = nullptr;
}

// A window whose bottom-left bar holds its own status view and the 'APLY' view beside it.
struct StatusArea {
    RView* bottom;
    TStatusView* status;
    RView* apply;
    RScrollView* scroller;
    RView* horizontalBar;
};

// Lays out a 60 wide bottom bar with the 100 wide status view and the 60 wide 'APLY' view both at
// its left edge. They overlap, which works as long as the status view is hidden. The scroll bars
// are laid out here, so callers can note their starting position.
StatusArea MakeStatusArea(RView* window) {
    RView* bottom = new RView;
    RView::InitFromValues(bottom, nullptr, window, {280, 0}, {20, 60}, 4, 4);
    bottom->SetIdentifier(FourCharCode("BOTL"));
    auto* status = new TStatusView;
    RView::InitFromValues(status, nullptr, bottom, {0, 0}, {20, 100}, 4, 4);
    status->SetIdentifier(kOwnStatusID);
    status->FinishCreate(nullptr);
    // The view starts hidden, matching a status bar that shows.
    status->Show(false, false);
    RView* apply = new RView;
    RView::InitFromValues(apply, nullptr, bottom, {0, 0}, {20, 60}, 4, 4);
    apply->SetIdentifier(FourCharCode("APLY"));
    auto* scroller = new RScrollView;
    RView::InitFromValues(scroller, nullptr, window, {0, 0}, {260, 380}, 4, 4);
    scroller->SetIdentifier(FourCharCode("SCRL"));
    RView* horizontal = scroller->CreateScrollBar(RScrollBar::kHorizontal);
    scroller->LayoutScrollBars(false);
    return {bottom, status, apply, scroller, horizontal};
}

TEST_F(StatusViewTest, AWindowsOwnStatusAreaMakesRoomWhileTheBarIsHiddenAndGivesItBack) {
    RWindow* bar = OpenStatusBar();
    ASSERT_NE(bar, nullptr);
    RegisterControlClasses();
    InitControlUnit();
    InitScrollViewUnit();
    RWindow* window = MakeNative(NativeWindowSpec::kDocument, {40, 40}, {300, 400});
    const StatusArea area = MakeStatusArea(window);
    // Noted before any change, to check later that the area gives back exactly what it took.
    const int32_t barLeft = area.horizontalBar->GetLocation().h;
    const LongRect insets = area.scroller->GetBarInsets();
    UpdateWindowStatusArea(window, kOwnStatusID);
    EXPECT_FALSE(area.status->IsShownItself()) << "nothing changes while the bar shows";

    // The command removes the bar, so the earlier bar pointer must not be used from here on.
    statusApplication.DoMenuCommand(68);
    ASSERT_EQ(statusApplication.GetStatusBar(), nullptr);
    UpdateWindowStatusArea(window, kOwnStatusID);
    EXPECT_TRUE(area.status->IsShownItself());
    // The status view needs 100 pixels, so 'APLY' moves from 0 to 100, the bottom bar grows from
    // 60 to 160 and the scroll bar starts 100 further right.
    EXPECT_EQ(area.apply->GetLocation(), (LongPoint{0, 100}));
    EXPECT_EQ(area.bottom->GetSize(), (LongPoint{20, 160}));
    EXPECT_EQ(area.horizontalBar->GetLocation().h, barLeft + 100) << "the scroll bar makes room";
    // The room must be made once per change of state. If the shift were added again, 'APLY' would
    // end up at 200.
    UpdateWindowStatusArea(window, kOwnStatusID);
    EXPECT_EQ(area.apply->GetLocation(), (LongPoint{0, 100})) << "a second call changes nothing";

    statusApplication.DoMenuCommand(68);
    ASSERT_NE(statusApplication.GetStatusBar(), nullptr);
    UpdateWindowStatusArea(window, kOwnStatusID);
    EXPECT_FALSE(area.status->IsShownItself());
    EXPECT_EQ(area.apply->GetLocation(), (LongPoint{0, 0}));
    EXPECT_EQ(area.bottom->GetSize(), (LongPoint{20, 60}));
    EXPECT_EQ(area.horizontalBar->GetLocation().h, barLeft);
    EXPECT_EQ(area.scroller->GetBarInsets(), insets);
    // Its text comes from the framework's status list.
    RString255 text;
    EXPECT_TRUE(area.status->GetStatusText(&text));
    EXPECT_STREQ(text.GetBuffer(), "Ready");
}

TEST_F(StatusViewTest, CornerViewsFollowTheirSuperviewsEdges) {
    TestWindow* window = MakeWindow(300, 200);
    RView* superview = MakeView(window, {0, 0}, {200, 300});
    auto* glued = new TBotLeftView;
    auto* bottom = new TRelBotLeftView;
    auto* right = new TRelTopRightView;
    // The three views differ in what they keep. The first sits in the bottom-left corner, the
    // second keeps its distance from the bottom, and the third keeps its distance from the right.
    // Resizing drives them.
    RView::InitFromValues(glued, nullptr, superview, {150, 20}, {30, 40}, 4, 4);
    RView::InitFromValues(bottom, nullptr, superview, {150, 20}, {30, 40}, 4, 4);
    RView::InitFromValues(right, nullptr, superview, {10, 250}, {30, 40}, 4, 4);

    // The superview grows by 30 both ways. The glued view lands at 230 - 30 = 200 and snaps from
    // 20 to the left edge, the second moves down to 180, and the third moves right to 280.
    superview->SetSize({230, 330}, false);
    EXPECT_EQ(glued->GetLocation(), (LongPoint{200, 0}));
    EXPECT_EQ(glued->GetSize(), (LongPoint{30, 40}));
    EXPECT_EQ(bottom->GetLocation(), (LongPoint{180, 20}));
    EXPECT_EQ(right->GetLocation(), (LongPoint{10, 280}));
    // Shrinking by 50 and 30 takes the same paths back: 180 - 30 = 150 for the glued view, 180 -
    // 50 = 130 for the second and 280 - 30 = 250 for the third.
    superview->SetSize({180, 300}, false);
    EXPECT_EQ(glued->GetLocation(), (LongPoint{150, 0}));
    EXPECT_EQ(bottom->GetLocation(), (LongPoint{130, 20}));
    EXPECT_EQ(right->GetLocation(), (LongPoint{10, 250}));
}

}  // namespace
}  // namespace framework_test
