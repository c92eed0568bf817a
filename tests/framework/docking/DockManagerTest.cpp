/*
 * Drives the dock manager through real dockable windows whose native windows live in memory. The
 * fixture sets up the docking unit for a client of 500 by 400, and each test adds windows, shows
 * or docks them, and reads back their side, location and order. The later tests reach the same
 * state by other ways: the saved text block, the list of toolbars with its checks, and the frame's
 * menu. Window order matters throughout, since it decides who gets the first place in a band.
 */
#include <string>

#include "foundation/events/REvent.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "foundation/utilities/UISettings.h"
#include "framework/docking/DockManager.h"
#include "framework/docking/RDockableWindow.h"
#include "framework/docking/RToolbarListView.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/support/platform/MenuHostSupport.h"
#include "winsys/control/WinsysControl.h"

namespace {

using framework_test::FrameworkTest;

// A dockable window over memory windows: each showing makes a new one, as the platform's
// windows are made when shown and deleted when hidden.
class MemoryDockable : public RDockableWindow {
public:
    MemoryDockable(const char* title, int16_t width, int16_t height)
        : width_(width), height_(height) {
        SetTitle(RString63(title));
        SetDeterminers(kStoredLength, kStoredLength);
        StoreFrame({0, 0, height, width});
        normalBounds = {0, 0, height, width};
        SetNormalBounds(normalBounds);
    }
    // Takes the title from the spec at the time of showing. The new window is handed over through
    // nativeWindow_; nothing in this class deletes it.
    void CreateNativeWindow() override {
        auto* native = new MemoryNativeWindow(width_, height_);
        native->SetTitle(spec_.title);
        nativeWindow_ = native;
    }
    // The window keeps the size it was given on every axis.
    void GetPreferredSize(int32_t, ShortPoint* size, bool) override { *size = {width_, height_}; }

    LongRect normalBounds;

private:
    int16_t width_;
    int16_t height_;
};

class DockManagerTest : public FrameworkTest {
protected:
    // The modern shell setting selects the newer look of the layout, which is why the first docked
    // window in these tests sits at (1, 1) and not at (0, 0).
    void SetUp() override {
        FrameworkTest::SetUp();
        GetUISettings().modernShell = 1;
        manager = InitDockingUnit();
        application.SetFrameClientSize(500, 400);
    }
    // The windows are deleted while the manager still exists, and only then is the manager freed.
    // The shell setting is global, so it is put back for the tests that follow.
    void TearDown() override {
        for (MemoryDockable* window : windows) delete window;
        FreeDockManager();
        GetUISettings().modernShell = 0;
        FrameworkTest::TearDown();
    }
    // The window is created but not shown, and the fixture deletes it in TearDown.
    MemoryDockable* Add(const char* title, int16_t width, int16_t height) {
        windows.push_back(new MemoryDockable(title, width, height));
        return windows.back();
    }
    // A LongPoint is written vertical first, so {31, 1} means 31 down and 1 across.
    static LongPoint At(RDockableWindow* window) { return window->GetLocation(); }

    DockManager* manager = nullptr;
    std::vector<MemoryDockable*> windows;
};

// First and Second need 600 of the 500 pixels, so Second starts a row at 31 and Third follows it
// at 1 + 300 = 301. With Second hidden, First and Third need only 400 and share the first row.
TEST_F(DockManagerTest, ShownWindowsDockInRowsAndAHiddenOneClosesItsGap) {
    MemoryDockable* first = Add("First", 300, 30);
    MemoryDockable* second = Add("Second", 300, 30);
    MemoryDockable* third = Add("Third", 100, 30);
    for (MemoryDockable* window : windows) window->Show(true, true);
    EXPECT_EQ(first->GetDockSide(), kDockTop) << "a new window docks at the top";
    EXPECT_EQ(At(first), (LongPoint{1, 1}));
    EXPECT_EQ(At(second), (LongPoint{31, 1})) << "a second row below the first";
    EXPECT_EQ(At(third), (LongPoint{31, 301}));

    second->Show(false, true);
    EXPECT_FALSE(second->IsShown());
    EXPECT_EQ(second->GetDockSide(), kDockTop) << "it keeps the side it comes back to";
    EXPECT_EQ(At(third), (LongPoint{1, 301})) << "the gap closes: it fits the first row now";
    second->Show(true, true);
    EXPECT_EQ(At(second), (LongPoint{31, 1}));
    EXPECT_EQ(At(third), (LongPoint{31, 301})) << "back in its place of the order";
}

TEST_F(DockManagerTest, ADoubleClickTogglesBetweenFloatingAndTheLastSide) {
    MemoryDockable* window = Add("Tools", 120, 30);
    window->Show(true, true);
    REvent event(nullptr);
    event.kind = kMouseDownEvent;
    event.clickCount = 2;
    window->MouseDown({5, 5}, &event, nullptr);
    EXPECT_EQ(window->GetDockSide(), kDockFloating);
    LongRect frame;
    window->GetFrame(&frame);
    EXPECT_EQ(frame, window->GetUndockedBounds());
    window->MouseDown({5, 5}, &event, nullptr);
    EXPECT_EQ(window->GetDockSide(), kDockTop);

    // Docking at another side replaces the remembered one, so the two double clicks below float
    // the window and bring it back to the left, not to the top.
    DockWindowAt(window, kDockLeft, true);
    EXPECT_EQ(window->GetLastDockSide(), kDockLeft);
    window->MouseDown({5, 5}, &event, nullptr);
    window->MouseDown({5, 5}, &event, nullptr);
    EXPECT_EQ(window->GetDockSide(), kDockLeft);
}

TEST_F(DockManagerTest, TheDockStateRoundTripsAndNamesWindowsUpToAColon) {
    MemoryDockable* tools = Add("Modeling:Free", 120, 30);
    MemoryDockable* status = Add("Status", 200, 20);
    MemoryDockable* extra = Add("Extra", 80, 30);
    for (MemoryDockable* window : windows) window->Show(true, true);
    DockWindowAt(status, kDockBottom, true);
    DockWindowAt(extra, kDockLeft, true);
    extra->Show(false, true);

    RMemoryStream saved;
    manager->WriteTo(saved);
    // After writing, the stream's position is the length of the text; the stream must be rewound
    // before it can be read.
    std::string text(static_cast<size_t>(saved.GetPosition()), ' ');
    saved.SetPosition(0, RStream::kFromStart);
    saved.Read(text.data(), static_cast<int32_t>(text.size()));
    EXPECT_NE(text.find("\"Modeling\""), std::string::npos) << text;

    // Every window is moved or shown differently from what was saved, so the checks below can pass
    // only if ReadFrom restores the state.
    DockWindowAt(tools, kDockRight, true);
    DockWindowAt(status, kDockTop, true);
    extra->Show(true, true);
    saved.SetPosition(0, RStream::kFromStart);
    // ReadFrom starts at the opening brace, so the token written ahead of the block has to be
    // consumed first.
    TaggedText::GetToken(saved);
    manager->ReadFrom(saved);
    EXPECT_EQ(tools->GetDockSide(), kDockTop);
    EXPECT_EQ(status->GetDockSide(), kDockBottom);
    EXPECT_TRUE(status->IsShown());
    EXPECT_FALSE(extra->IsShown()) << "saved hidden";
    EXPECT_EQ(extra->GetDockSide(), kDockLeft);

    // A block that names only the status bar hides the others.
    RMemoryStream only("{ name \"Status\" dwin { shwn 1 dsts 4 } junk 7 }");
    // The unknown entry "junk 7" must be passed over without a failure. Status is the only window
    // named, so it goes behind the other two; positions count from one, which makes it number 3.
    manager->ReadFrom(only);
    EXPECT_TRUE(status->IsShown());
    EXPECT_FALSE(tools->IsShown());
    EXPECT_EQ(manager->WindowAt(3), status) << "named windows move to the end";
}

TEST_F(DockManagerTest, AMalformedBlockFailsAndKeepsWhatWasApplied) {
    MemoryDockable* tools = Add("Tools", 120, 30);
    MemoryDockable* other = Add("Other", 120, 30);
    tools->Show(true, true);
    other->Show(true, true);
    // The cases run in order on the same two windows, so each expected side includes what earlier
    // cases left. The second case moves Tools to the right before it fails, and the next two leave
    // it there: one fails on a ubnd with two numbers, the other names a window that does not
    // exist, which is no error.
    struct Case {
        const char* text;
        bool fails;
        int16_t toolsSide;
    } cases[] = {
        {"name \"Tools\" }", true, kDockTop},
        // The first window keeps what it was given before the data ended.
        {"{ name \"Tools\" dwin { dsts 3 } name \"Other\" dwin { dsts ", true, kDockRight},
        {"{ name \"Tools\" dwin { ubnd 1,2 } }", true, kDockRight},
        {"{ name \"Nobody\" dwin { dsts 3 } }", false, kDockRight},
        // Sides outside the four float; a last side outside them is the top.
        {"{ name \"Tools\" dwin { dsts 99 lsts -4 } }", false, kDockFloating},
    };
    for (const Case& c : cases) {
        RMemoryStream stream(c.text);
        const bool failed = CatchFailure([&] { manager->ReadFrom(stream); }).has_value();
        EXPECT_EQ(failed, c.fails) << c.text;
        EXPECT_EQ(tools->GetDockSide(), c.toolsSide) << c.text;
    }
    EXPECT_EQ(tools->GetLastDockSide(), kDockTop);
    // The last block names Tools without a shwn entry, and that is enough to have it shown.
    EXPECT_TRUE(tools->IsShown());
    EXPECT_FALSE(other->IsShown()) << "not named by the last block";
}

TEST_F(DockManagerTest, TheToolbarsListShowsAndHidesWindowsByTheirChecks) {
    MemoryDockable* tools = Add("Modeling:Free", 120, 30);
    MemoryDockable* status = Add("Status", 200, 20);
    tools->Show(true, true);
    auto* list = new RToolbarListView;
    list->InitTextList(MakeWindow(300, 200), nullptr, {0, 0}, {100, 150}, RView::kStoredLength,
                       RView::kStoredLength, 3, 18, 150, false, false, 0, 0, true, UITextStyle());
    // The list is set up with three rows; FinishCreate swaps them for one row per window of the
    // manager, checked if the window is shown.
    list->FinishCreate(nullptr);
    ASSERT_EQ(list->GetRowCount(), 2) << "the template's rows are replaced";
    EXPECT_STREQ(list->GetRows()[0].name.GetBuffer(), "Modeling");
    EXPECT_TRUE(list->GetRows()[0].checked);
    EXPECT_FALSE(list->GetRows()[1].checked);

    // A press toggles the row under it; the checks apply only when asked.
    list->MouseDown({20, 10}, nullptr, nullptr);
    // Points are vertical first: the press at 20 down checked Status in the second row, and this
    // one at 5 down unchecks Tools in the first.
    list->MouseDown({5, 10}, nullptr, nullptr);
    EXPECT_TRUE(tools->IsShown());
    list->ApplyChecks();
    EXPECT_FALSE(tools->IsShown());
    EXPECT_TRUE(status->IsShown());
    EXPECT_EQ(status->GetDockSide(), kDockTop);
}

TEST_F(DockManagerTest, TheFrameMenuListsTheWindowsAndAChoiceTogglesOne) {
    test_support::MenuHost host;
    // The menu's own items come from the program's data file.
    RResourceFile* data = OpenResourceFile(VELMORA_DATA_FILE);
    ASSERT_NE(data, nullptr);
    resources->SetNextFile(data);
    MemoryDockable* tools = Add("Tools", 120, 30);
    MemoryDockable* status = Add("Status", 200, 20);
    status->Show(true, true);
    // The script is queued before ShowMenu because that call does not return until a choice is
    // made; the steps run while the menu is up. The first Down selects the menu's own item, the
    // second skips the separator and lands on Tools.
    ScriptInput([&] {
        const std::vector<HWND> menus = test_support::MenuHost::ShownMenus();
        ASSERT_EQ(menus.size(), 1u);
        EXPECT_TRUE(test_support::MenuHost::SavePng(menus[0], "dock-menu.png"));
        // Past the menu's own item and its separator to the first window.
        for (int i = 0; i < 2; ++i) {
            InjectKey(VK_DOWN, true);
            InjectKey(VK_DOWN, false);
        }
        InjectKey(VK_RETURN, true);
        InjectKey(VK_RETURN, false);
    });
    manager->ShowMenu(10, 10);
    // Nothing left in the queue proves that the script ran while the menu was open.
    EXPECT_EQ(PendingScriptSteps(), 0u);
    EXPECT_TRUE(tools->IsShown()) << "the choice toggled it";
    EXPECT_TRUE(status->IsShown());
    // The data file is taken out of the resource chain before it is closed, so the chain never
    // refers to a closed file.
    resources->SetNextFile(nullptr);
    CloseResourceFile(data);
}

}  // namespace
