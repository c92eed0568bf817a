/*
 * Exercises what surrounds a row of tabs: reading the list of tabs from raw bytes, selecting a tab
 * by resting a drag on it, panes that are hidden and kept while another one shows, and views that
 * follow a right edge. The reader's test needs no window; the others open template 540 and start
 * from its tab view. Mouse and clock are scripted, so the waiting in a drag takes no real time to
 * arrange.
 */
#include <memory>
#include <string>
#include <vector>

#include "foundation/failure/FailureCodes.h"
#include "foundation/resources/ResourceStream.h"
#include "foundation/strings/FixedStrings.h"
#include "framework/tabs/RShowHideTabView.h"
#include "framework/tabs/RTabButton.h"
#include "framework/tabs/TRightView.h"
#include "framework/tabs/TTabsView.h"
#include "framework/tabs/TabsResource.h"
#include "platform/toolbox/ToolboxInput.h"
#include "tests/framework/TemplateWindowSupport.h"
#include "winsys/control/WinsysControl.h"

namespace framework_test {
namespace {

// Turns ticks into the milliseconds the clock is advanced by: 31 ticks are 496.
constexpr DWORD kTickMilliseconds = 16;

// The data is a two-byte count, high byte first, then for each tab a two-byte template number, a
// length byte and that many characters. A failure of 0 in the table means that the reader returns
// normally.
TEST(TabsResourceReader, CountsAndTitlesAreCheckedAgainstTheData) {
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        int16_t failure;
        size_t tabs;
    };
    // The longest title that is accepted: one tab, template 0x021D, length 31 and 31 letters, 36
    // bytes in all.
    const std::vector<uint8_t> thirtyOne = [] {
        std::vector<uint8_t> data{0x00, 0x01, 0x02, 0x1D, 31};
        data.insert(data.end(), 31, 'a');
        return data;
    }();
    // The length byte and the letters grow together, so the data is complete and the length alone
    // makes the reader fail.
    std::vector<uint8_t> thirtyTwo = thirtyOne;
    thirtyTwo[4] = 32;
    thirtyTwo.push_back('b');
    const Case cases[] = {
        {"two tabs", {0x00, 0x02, 0xFF, 0xFF, 0x01, 'A', 0x02, 0x1E, 0x02, 'B', 'c'}, 0, 2},
        {"none", {0x00, 0x00}, 0, 0},
        {"31 characters", thirtyOne, 0, 1},
        {"32 characters", thirtyTwo, kFailStringTooLong, 0},
        {"no count", {0x00}, kFailEndOfFile, 0},
        {"a count past the data", {0xFF, 0xFF, 0x00, 0x01, 0x00}, kFailEndOfFile, 0},
        {"a title cut short", {0x00, 0x01, 0x00, 0x01, 0x05, 'a', 'b'}, kFailEndOfFile, 0},
        {"a missing template", {0x00, 0x01, 0x00}, kFailEndOfFile, 0},
    };
    // The vector is assigned only if the reader returns, so a case that fails leaves it empty and
    // expects 0 tabs. With a count of 0xFFFF, for example, the first entry reads well and the
    // second runs out of data.
    for (const Case& c : cases) {
        std::vector<TabsResourceEntry> tabs;
        RReadStream stream(c.data.data(), static_cast<int32_t>(c.data.size()));
        EXPECT_EQ(FailureOf([&] { tabs = ReadTabsResource(stream); }), c.failure) << c.name;
        EXPECT_EQ(tabs.size(), c.tabs) << c.name;
    }
    RReadStream stream(cases[0].data.data(), static_cast<int32_t>(cases[0].data.size()));
    const std::vector<TabsResourceEntry> tabs = ReadTabsResource(stream);
    // The template number is signed: 0xFFFF reads as -1, while 0x021E is 542.
    EXPECT_EQ(tabs[0].paneTemplateID, -1);
    EXPECT_STREQ(tabs[1].title.GetBuffer(), "Bc");
    EXPECT_EQ(tabs[1].paneTemplateID, 0x021E);
}

class TabPanesTest : public TemplateWindowTest {
protected:
    TabPanesTest() : TemplateWindowTest("tabs.rsrc") {}
    void SetUp() override {
        TemplateWindowTest::SetUp();
        window = OpenTemplate(540);
        tabs = Item<TTabsView>(window, "TABV");
        ASSERT_NE(tabs, nullptr);
    }
    // The point over the middle of the tab, in the tab view's coordinates and on the screen.
    LongPoint PointOver(int32_t id, POINT* screen) {
        RTabButton* button = tabs->FindTabButton(id);
        LongRect extent;
        button->GetExtent(&extent);
        // Points hold the vertical part first: an extent of {0, 0, 22, 50} gives {11, 25}.
        LongPoint point{(extent.top + extent.bottom) / 2, (extent.left + extent.right) / 2};
        // Button and tab view share the root's coordinates, so the point goes up from the one and
        // down into the other, wherever the strip stands.
        button->LocalToRoot(&point);
        tabs->RootToLocal(&point);
        ShortPoint inWindow;
        tabs->LocalToWindowPoint(point, &inWindow);
        *screen = {inWindow.h, inWindow.v};
        ClientToScreen(HandleOf(window), screen);
        return point;
    }

    RWindow* window = nullptr;
    TTabsView* tabs = nullptr;
};

TEST_F(TabPanesTest, ADragRestingOnATabSelectsItAndOneMovingOnDoesNot) {
    tabs->SelectTab(1);
    POINT screen{};
    const LongPoint over = PointOver(3, &screen);
    InjectMouseMove(screen.x, screen.y);
    SetLeftButtonDown(true);
    struct Case {
        const char* name;
        std::function<void()> step;
        bool answersItself;
        int32_t selected;
    };
    // The cases run in order on one tab view. The third has an empty step and needs no wait,
    // because the second left tab 3 selected.
    const Case cases[] = {
        {"moving on", [screen] { InjectMouseMove(screen.x + 4, screen.y); }, false, 1},
        {"resting 30 ticks", [] { AdvanceClock(31 * kTickMilliseconds); }, true, 3},
        {"still on the tab it selected", [] {}, true, 3},
    };
    for (const Case& c : cases) {
        // The step is scripted before the call that it is meant to interrupt. The pointer then
        // goes back to the middle of the tab, which undoes the 4 pixels of the first case.
        ScriptInput(c.step);
        InjectMouseMove(screen.x, screen.y);
        RView* answer = tabs->FindViewAt(0, over, nullptr);
        EXPECT_EQ(answer == tabs, c.answersItself) << c.name;
        EXPECT_EQ(tabs->GetSelectedTab(), c.selected) << c.name;
    }
    EXPECT_TRUE(tabs->EndDragTracking(0, over, nullptr));

    // Letting go sooner, without moving, selects as well.
    const LongPoint second = PointOver(2, &screen);
    InjectMouseMove(screen.x, screen.y);
    ScriptInput([] { SetLeftButtonDown(false); });
    EXPECT_EQ(tabs->FindViewAt(0, second, nullptr), tabs);
    EXPECT_EQ(tabs->GetSelectedTab(), 2);
    // The button ends up released whether or not the scripted step was run.
    SetLeftButtonDown(false);
    Snapshot(window, "tabs-spring-loaded");
}

TEST_F(TabPanesTest, ShowAndHidePanesStayAliveAndAPaneThatFailsKeepsItsTab) {
    auto* show = Item<RShowHideTabView>(window, "SHTV");
    ASSERT_NE(show, nullptr);
    EXPECT_TRUE(show->IsFramed());
    EXPECT_EQ(show->GetTabCount(), 0);
    EXPECT_EQ(FailureOf([&] { show->AddTabPane(nullptr, RString63("none")); }), kFailNullObject);

    // The search goes through SHOW, so it finds the HOST inside that view and not one elsewhere in
    // the window.
    RView* host = Item<RView>(Item<RView>(window, "SHOW"), "HOST");
    std::vector<RView*> panes;
    for (const char* title : {"General", "Details"}) {
        auto* pane = new RView;
        // The pane starts without a superview; adding it to the tabs is what places it in the
        // host, as checked below.
        RView::InitFromValues(pane, nullptr, nullptr, {0, 0}, {100, 296}, RView::kDefaultDeterminer,
                              RView::kDefaultDeterminer);
        show->AddTabPane(pane, RString63(title));
        panes.push_back(pane);
    }
    EXPECT_EQ(show->GetSelectedTab(), 2) << "each new pane is selected";
    EXPECT_EQ(panes[0]->GetSuperview(), host);
    EXPECT_FALSE(panes[0]->IsShown());
    EXPECT_TRUE(panes[1]->IsShown());
    EXPECT_EQ(show->FindTabButton(2)->GetEraseView(), panes[1]);
    // The pointers in panes stay valid across the switch, because the pane left behind is only
    // hidden and disabled.
    show->SelectTab(1);
    EXPECT_TRUE(panes[0]->IsShown());
    EXPECT_FALSE(panes[1]->IsShown());
    EXPECT_FALSE(panes[1]->IsEnabled());
    Snapshot(window, "tabs-show-hide");

    // A field of the shown pane that does not validate keeps the pane.
    struct Refusing : public RView {
        // A result other than 0 is a refusal. Both methods give the same answer, so it does not
        // matter which of them is asked.
        int32_t CheckValue() override { return 4; }
        int32_t Validate() override { return CheckValue(); }
    };
    auto* refusing = new Refusing;
    // The view sits in the first pane, the one showing, so leaving tab 1 has to get past it.
    RView::InitFromValues(refusing, nullptr, panes[0], {10, 10}, {20, 40},
                          RView::kDefaultDeterminer, RView::kDefaultDeterminer);
    show->SelectTab(2);
    EXPECT_EQ(show->GetSelectedTab(), 1);
    EXPECT_TRUE(panes[0]->IsShown());
}

TEST_F(TabPanesTest, RightViewsFollowTheRightEdgeOfTheirSuperview) {
    auto* box = new RView;
    RView::InitFromValues(box, nullptr, window, {200, 10}, {40, 200}, RView::kStoredLength,
                          RView::kStoredLength);
    auto* flush = new TRightView;
    // The right edge is at 150 + 50 = 200, the width of the box. Widening the box to 260 moves the
    // view to 260 - 50 = 210.
    RView::InitFromValues(flush, nullptr, box, {5, 150}, {10, 50}, RView::kStoredLength,
                          RView::kStoredLength);
    auto* relative = new TRelRightView;
    // The right edge is at 120 + 30 = 150, which leaves 50 to the edge of the box. At a width of
    // 260 that gives 260 - 50 - 30 = 180.
    RView::InitFromValues(relative, nullptr, box, {20, 120}, {10, 30}, RView::kStoredLength,
                          RView::kStoredLength);
    box->SetSize({40, 260}, false);
    EXPECT_EQ(flush->GetLocation(), (LongPoint{5, 210})) << "flush right";
    EXPECT_EQ(relative->GetLocation(), (LongPoint{20, 180})) << "50 pixels from the edge, still";
    // Narrower than at the start, to show that the views move left as well: 100 - 50 = 50 and 100
    // - 50 - 30 = 20. The vertical positions stay.
    box->SetSize({40, 100}, false);
    EXPECT_EQ(flush->GetLocation(), (LongPoint{5, 50}));
    EXPECT_EQ(relative->GetLocation(), (LongPoint{20, 20}));
}

}  // namespace
}  // namespace framework_test
