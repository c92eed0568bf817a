/*
 * Takes the tab view of template 540 through layout, clicks, keys, scrolling, and adding and
 * removing tabs. The fixture opens and paints the window and finds the tab view and the host that
 * receives the panes; its helpers collect the titles, play a click through the button's tracker
 * and read how far the strip is scrolled. Tabs are named by their position counted from 1, so
 * inserting or removing one renumbers those after it. Panes are built on selection once pane
 * management is switched on.
 */
#include <memory>
#include <string>
#include <vector>

#include "foundation/events/REvent.h"
#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/utilities/UISettings.h"
#include "framework/drawers/BackgroundDrawers.h"
#include "framework/tabs/RTabButton.h"
#include "framework/tabs/TTabsView.h"
#include "platform/ports/RGDPort.h"
#include "tests/framework/TemplateWindowSupport.h"
#include "winsys/control/WinsysControl.h"

namespace framework_test {
namespace {

class TabViewTest : public TemplateWindowTest {
protected:
    TabViewTest() : TemplateWindowTest("tabs.rsrc") {}
    void SetUp() override {
        TemplateWindowTest::SetUp();
        window = OpenTemplate(540);
        // The program's windows paint their background; the tabs draw over it.
        window->AddDrawer(new RGrayDrawer, 10, true);
        // The drawer was added after the window opened, so the window is painted once more here,
        // before a test draws or takes a picture.
        window->GetNativeWindow()->InvalidateRect({0, 0, 320, 300});
        window->UpdateNow();
        tabs = Item<TTabsView>(window, "TABV");
        ASSERT_NE(tabs, nullptr);
        host = Item<RView>(window, "HOST");
    }
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (int32_t id = 1; id <= tabs->GetTabCount(); ++id) {
            RString255 title;
            RTabButton* button = tabs->FindTabButton(id);
            if (button == nullptr) {
                // A missing button leaves a mark in its place, so the titles after it keep their
                // positions in a comparison.
                titles.push_back("?");
                continue;
            }
            button->GetTitle(&title);
            titles.push_back(title.GetBuffer());
        }
        return titles;
    }
    // A press and release on the tab, through its tracker.
    void Click(int32_t id) {
        RTabButton* button = tabs->FindTabButton(id);
        // A failed check here leaves only this helper; the test that called it goes on.
        ASSERT_NE(button, nullptr) << id;
        // Press and release use the same point inside the button, which is what makes this a
        // click. The tracker is called directly, so no mouse event or queue is involved.
        RTabButtonTracker tracker(button, {5, 5});
        LongPoint point{5, 5};
        LongPoint anchor = point;
        LongPoint previous = point;
        tracker.TrackMouse(kTrackPress, &anchor, &previous, &point, false);
        tracker.TrackMouse(kTrackRelease, &anchor, &previous, &point, false);
    }
    // An arrow counts as live only if it is enabled and also not dimmed.
    static bool IsLive(RView* arrow) { return arrow->IsEnabled() && !arrow->IsDimmed(); }
    int32_t StripOffset() {
        LongRect extent;
        // The left side of the strip's extent grows as the strip scrolls to the right and is 0 at
        // the start.
        tabs->GetTabStrip()->GetExtent(&extent);
        return extent.left;
    }

    RWindow* window = nullptr;
    TTabsView* tabs = nullptr;
    RView* host = nullptr;
};

TEST_F(TabViewTest, TabsOfTheResourceAreLaidOutByTheirBoldTitles) {
    EXPECT_EQ(tabs->GetTabCount(), 7);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"one", "two", "three", "four", "five", "six",
                                                  "the seventh tab"}));
    // The six short tabs lie edge to edge, from 0 to 50 up to 250 to 300, so the seventh begins at
    // 300.
    int32_t left = 0;
    for (int32_t id = 1; id <= 6; ++id) {
        LongRect frame;
        tabs->FindTabButton(id)->GetFrame(&frame);
        EXPECT_EQ(frame, (LongRect{0, left, 22, left + 50})) << "short titles take 50: " << id;
        left += 50;
    }
    RGDPort* port = tabs->GetPort();
    // A copy of the style is changed, so the settings themselves keep their face. The port must
    // have the style before the title is measured.
    UITextStyle bold = GetUISettings().textStyle;
    bold.SetFace(1);
    port->SetTextStyle(bold);
    const int32_t width = port->TextWidth(RString63("the seventh tab")) + 8;
    // Were the title no wider than the 50 that short ones take, the next check could not tell a
    // measured width from the minimum.
    ASSERT_GT(width, 50);
    LongRect frame;
    tabs->FindTabButton(7)->GetFrame(&frame);
    EXPECT_EQ(frame.right - frame.left, width);
    EXPECT_EQ(tabs->GetSelectedTab(), TTabsView::kNoTab) << "nothing selected before asked";
    LongRect limits;
    // The last number adds two arrows of 20, six tabs of 50, the seventh tab and 8 more: a seventh
    // tab of 80 would make it 428.
    tabs->GetTabRowRect(&limits);
    // The styled row's strip starts 20 pixels in, after its left arrow.
    EXPECT_EQ(limits, (LongRect{26, 50, 26, 2 * 20 + 300 + width + 8}));
}

TEST_F(TabViewTest, AClickSelectsItsTabAndBuildsItsPaneInTheHost) {
    // Switched on before the click, as the click is expected to build the pane.
    tabs->SetPaneManagement(true);
    EventSpy spy(tabs);
    Click(2);
    EXPECT_EQ(tabs->GetSelectedTab(), 2);
    EXPECT_EQ(spy.events, std::vector<int32_t>{TTabsView::kTabChangedEvent});
    RView* pane = tabs->GetCurrentPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetSuperview(), host);
    EXPECT_EQ(pane->GetSize(), host->GetSize());
    EXPECT_EQ(tabs->FindTabButton(2)->GetHilite(), 1);
    Snapshot(window, "tabs-second");

    // A press on another tab that leaves it before the release changes nothing.
    RTabButton* first = tabs->FindTabButton(1);
    {
        RTabButtonTracker tracker(first, {5, 5});
        LongPoint point{5, 5};
        // Only the horizontal part leaves the button, 40 pixels to the left of it.
        LongPoint outside{5, -40};
        tracker.TrackMouse(kTrackPress, &point, &point, &point, false);
        EXPECT_EQ(first->GetHilite(), 1);
        tracker.TrackMouse(kTrackMove, &point, &point, &outside, true);
        EXPECT_EQ(first->GetHilite(), 0) << "back to its own look";
        // The release comes with the point still outside, so the selection stays where it was
        // although the press had highlighted this tab.
        tracker.TrackMouse(kTrackRelease, &point, &point, &outside, false);
    }
    EXPECT_EQ(tabs->GetSelectedTab(), 2);

    Click(1);
    EXPECT_EQ(tabs->GetCurrentPane()->GetViewIdentifier(), Code("PAN1"));
    EXPECT_EQ(host->CountSubviews(), 1) << "the second pane was deleted";
    EXPECT_EQ(tabs->FindTabButton(2)->GetHilite(), 0);
    EXPECT_EQ(window->GetHelpID(), 4101) << "the pane's help";
    Snapshot(window, "tabs-first");
    RView* firstPane = tabs->GetCurrentPane();
    Click(1);
    EXPECT_EQ(tabs->GetCurrentPane(), firstPane) << "selecting it again builds nothing";

    Click(3);
    EXPECT_EQ(tabs->GetSelectedTab(), 1) << "a tab without a pane keeps the one before";
    EXPECT_EQ(tabs->GetCurrentPane(), firstPane);

    // Passing true greys the title here; it does not make the tab available.
    tabs->SetTabState(2, true);
    EXPECT_TRUE(tabs->FindTabButton(2)->HasGreyTitle());
}

TEST_F(TabViewTest, ControlTabAndTheArrowKeysMoveAroundFramedTabs) {
    // Starting on the last of the seven tabs makes the first step forward wrap around.
    tabs->SelectTab(7);
    // Sends one key to the tab view and returns the tab selected afterwards, so the checks below
    // build on one another and their order matters.
    const auto key = [&](uint16_t character, bool command, bool shift) {
        TypedKey typed(character, command, shift);
        tabs->DoKeyEvent(&typed.event);
        return tabs->GetSelectedTab();
    };
    EXPECT_EQ(key(9, true, false), 7) << "not framed: nothing moves";
    tabs->SetFramed(true);
    EXPECT_EQ(key(9, true, false), 1) << "from the last to the first";
    EXPECT_EQ(key(9, true, true), 7) << "and back";
    // Key 28 steps back and 29 forward: from 7 to 6, to 7 again, then around the end to 1.
    EXPECT_EQ(key(28, false, false), 6);
    EXPECT_EQ(key(29, false, false), 7);
    EXPECT_EQ(key(29, false, false), 1);
    EXPECT_EQ(key(9, false, false), 1) << "Tab alone is the dialog's";
}

TEST_F(TabViewTest, TheArrowsScrollTheStripAndDimAtItsEnds) {
    RView* left = Item<RView>(window, "LEFT");
    RView* right = Item<RView>(window, "RGHT");
    // The row is 300 wide and the two arrows take 20 each, which leaves 260.
    EXPECT_EQ(tabs->GetTabStrip()->GetSize().h, 260) << "the row's width less the arrows'";
    EXPECT_FALSE(IsLive(left)) << "the first tab shows whole";
    EXPECT_TRUE(IsLive(right));
    EXPECT_FALSE(tabs->FindTabButton(6)->IsFullyVisible());
    Snapshot(window, "tabs-arrows-start");
    std::vector<int32_t> offsets;
    // The limit of three steps ends the loop even if the right arrow stays live; the check after
    // it then fails instead of the test hanging.
    for (int step = 0; step < 3 && IsLive(right); ++step) {
        // The event is handed over as if the arrow had sent it, and the sender decides the
        // direction.
        tabs->HandleEvent(TTabsView::kIconHitEvent, right, nullptr);
        offsets.push_back(StripOffset());
        Snapshot(window, "tabs-arrows-right-" + std::to_string(step));
    }
    // The last offset is read below, which needs at least one step to have been made.
    ASSERT_FALSE(offsets.empty());
    EXPECT_TRUE(IsLive(left));
    EXPECT_FALSE(IsLive(right)) << "the last tab shows whole";
    EXPECT_TRUE(tabs->FindTabButton(7)->IsFullyVisible());
    // With a seventh tab of 80, for example, the frame ends at 380 and the strip has to stop at
    // 380 - 260 = 120.
    LongRect last;
    tabs->FindTabButton(7)->GetFrame(&last);
    // Two pixels past the last tab are asked for; the strip stops at its content's end.
    EXPECT_EQ(offsets.back(), last.right - 260) << "the last tab's right edge in sight";
    while (IsLive(left)) tabs->HandleEvent(TTabsView::kIconHitEvent, left, nullptr);
    EXPECT_EQ(StripOffset(), 0);
    EXPECT_TRUE(IsLive(right));
    Snapshot(window, "tabs-arrows-back");

    tabs->SelectTab(7);
    EXPECT_TRUE(tabs->FindTabButton(7)->IsFullyVisible()) << "a selection scrolls into view";
    EXPECT_FALSE(IsLive(right));
}

TEST_F(TabViewTest, TabsAreAddedInsertedAndRemovedWithTheSelectionKeepingItsButton) {
    tabs->SetPaneManagement(true);
    // Removing from the end keeps the numbers of the tabs still to be removed unchanged.
    for (int32_t id = 7; id > 3; --id) tabs->RemoveTab(id, true, true);
    ASSERT_EQ(tabs->GetTabCount(), 3);
    tabs->SelectTab(2);
    RTabButton* selected = tabs->FindTabButton(2);
    // The number is both request and answer: -1 adds at the end and comes back as 4, while the 2
    // below asks for that place.
    int32_t id = -1;
    tabs->AddTabButton(&id, -1, RString63("added"), true, false);
    EXPECT_EQ(id, 4);
    id = 2;
    tabs->AddTabButton(&id, -1, RString63("inserted"), true, true);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"one", "inserted", "two", "three", "added"}));
    // The selected tab was 2 and the insertion in front of it makes it 3. Its button is the same
    // object and its template number, 542, moves along with it.
    EXPECT_EQ(tabs->GetSelectedTab(), 3) << "the selection follows its button";
    EXPECT_EQ(tabs->FindTabButton(3), selected);
    EXPECT_EQ(tabs->FindTab(3)->paneTemplateID, 542);
    Snapshot(window, "tabs-inserted");

    // One character more than a title can hold. The count checked next shows that the failure
    // leaves no half-added tab behind.
    EXPECT_EQ(FailureOf([&] {
                  int32_t next = -1;
                  tabs->AddTabButton(&next, -1, RString255(std::string(64, 'x').c_str()), true,
                                     false);
              }),
              kFailStringTooLong);
    EXPECT_EQ(tabs->GetTabCount(), 5);

    // Removing the selected tab selects the one before it and shows its pane.
    tabs->RemoveTab(3, true, true);
    EXPECT_EQ(tabs->GetSelectedTab(), 2);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"one", "inserted", "three", "added"}));
    EXPECT_EQ(tabs->GetCurrentPane(), nullptr) << "the tab before has no pane";
    // Tab 1 has a pane, so the last removal has something to clear away.
    tabs->SelectTab(1);
    ASSERT_NE(tabs->GetCurrentPane(), nullptr);
    // The tabs after the selected one go first, as 4, 3 and 2. Removing tab 1 then finds no tab
    // before it, and selection, current pane and the host's contents all have to end up empty.
    for (int32_t remaining = 4; remaining > 1; --remaining) tabs->RemoveTab(remaining, true, true);
    tabs->RemoveTab(1, true, true);
    EXPECT_EQ(tabs->GetTabCount(), 0);
    EXPECT_EQ(tabs->GetSelectedTab(), TTabsView::kNoTab);
    EXPECT_EQ(tabs->GetCurrentPane(), nullptr);
    EXPECT_EQ(host->CountSubviews(), 0);
    Snapshot(window, "tabs-none");
}

}  // namespace
}  // namespace framework_test
