/*
 * Checks a menu bar painted into a window's client area by sending it mouse and key input and
 * reading back pixels, open menus and posted commands. The fixture builds the window, its device
 * context, the port and the bar in that order, then paints the titles. Tracking runs until its
 * menu closes, so a test first presses on a title, queues its checks and further input with
 * ScriptInput, and only then calls Track or a pop-up call. Checks made after that call cover the
 * restored titles and the command.
 */
#include "platform/menus/PopUpMenus.h"
#include "platform/ports/RWinGDPort.h"
#include "platform/toolbox/ToolboxTime.h"
#include "tests/platform/menus/MenuBarFixture.h"
#include "tests/support/platform/MenuHostSupport.h"

namespace {

using test_support::MenuHost;

// An owner-drawn bar of two titles, "Tools" and "View", inside the host window.
class InWindowMenuBarTest : public MenuBarTest {
protected:
    void SetUp() override {
        MenuBarTest::SetUp();
        host = std::make_unique<MenuHost>();
        dc = GetDC(host->window);
        port = std::make_unique<RWinGDPort>(dc);
        bar = std::make_unique<RWinMenuBar>(false);
        bar->Reset(nullptr, true);
        AddMenu(*bar, 40, 0);
        AddMenu(*bar, 41, 1);
        RString255 tools;
        tools.AssignNulTerminated("Tools");
        // The second title begins after a left margin of 3, the width of "Tools" and a gap of 5.
        // If the port measured "Tools" as 30 wide, viewLeft would be 38. This has to agree with
        // the layout DrawMenuTitles uses, because the tests click and sample pixels at this
        // position.
        viewLeft = static_cast<int16_t>(3 + port->TextWidth(tools) + 5);
        bar->DrawMenuTitles(port.get(), nullptr, {0, 0, 20, 320});
    }
    void TearDown() override {
        // Taken down in reverse order of building: the port was made on the device context, so it
        // goes before the context is released, and ReleaseDC still needs a living window.
        bar.reset();
        port.reset();
        ReleaseDC(host->window, dc);
        host.reset();
        MenuBarTest::TearDown();
    }
    // Row 1 is where the tests expect a title's background, so opening a menu shows up here as a
    // change from the menu colour to the highlight colour.
    COLORREF TitlePixel(int16_t left) const { return MenuHost::PixelOf(host->window, left, 1); }
    void Track() { bar->TrackMenus(port.get(), nullptr, {0, 0}, nullptr, nullptr); }
    // Presses the button on a title: the window takes the press that starts a tracking.
    static void PressOn(int16_t left) {
        // The point lies 4 right of the title's left edge and 5 down, inside the 20-high bar. Pump
        // then delivers the press before the caller starts tracking.
        InjectMouseMove(left + 4, 5);
        InjectMouseButton(MouseButton::Left, true);
        Pump();
    }
    // The command the window was given, 0 for none.
    uint16_t PostedCommand() const {
        MSG message;
        // PM_REMOVE takes the message out of the queue, so a command is reported once and a second
        // call answers 0 unless another was posted.
        if (!PeekMessageA(&message, host->window, WM_COMMAND, WM_COMMAND, PM_REMOVE)) return 0;
        return LOWORD(message.wParam);
    }
    // Runs while a title's menu is open: that title is highlighted and its menu shown.
    void ExpectOpen(int16_t left) const {
        EXPECT_EQ(MenuHost::ShownMenus().size(), 1u);
        EXPECT_EQ(TitlePixel(left), GetSysColor(COLOR_HIGHLIGHT));
    }

    std::unique_ptr<MenuHost> host;
    HDC dc = nullptr;
    std::unique_ptr<RWinGDPort> port;
    std::unique_ptr<RWinMenuBar> bar;
    static constexpr int16_t kToolsLeft = 3;
    int16_t viewLeft = 0;
};

TEST_F(InWindowMenuBarTest, TitlesStandInTheMenuColours) {
    EXPECT_EQ(TitlePixel(0), GetSysColor(COLOR_MENU));
    EXPECT_EQ(TitlePixel(viewLeft), GetSysColor(COLOR_MENU));
    int ink = 0;
    // Counts the pixels in a 20 by 16 patch that match the text colour exactly; blended edge
    // pixels do not count. Asking for just over 10 of the 320 keeps the check independent of the
    // font's precise shapes.
    for (int x = viewLeft; x < viewLeft + 20; ++x)
        for (int y = 0; y < 16; ++y)
            ink += MenuHost::PixelOf(host->window, x, y) == GetSysColor(COLOR_MENUTEXT);
    EXPECT_GT(ink, 10) << "the second title's text";
    EXPECT_TRUE(MenuHost::SavePng(host->window, "in-window-bar.png"));
}

TEST_F(InWindowMenuBarTest, AClickOpensATitleAndAQuickSecondClickClosesIt) {
    PressOn(kToolsLeft);
    ScriptInput([this] {
        ExpectOpen(kToolsLeft);
        EXPECT_TRUE(MenuHost::SavePng(host->window, "in-window-bar-open.png"));
        Click(kToolsLeft + 4, 5);
    });
    Track();
    EXPECT_EQ(MenuHost::ShownMenus().size(), 0u);
    EXPECT_EQ(TitlePixel(kToolsLeft), GetSysColor(COLOR_MENU)) << "drawn normal again";

    // The click reaches the bar's view again at once: the menu stays closed.
    PressOn(kToolsLeft);
    bool opened = false;
    ScriptInput([&opened] { opened = !MenuHost::ShownMenus().empty(); });
    Track();
    // Gives the queued step a chance to run even if Track returned without opening a menu. The
    // step writes to the local flag by reference, so it should run before the flag is read.
    Pump();
    EXPECT_FALSE(opened);

    // Later, a click opens it again.
    AdvanceClock(1000);
    PressOn(kToolsLeft);
    ScriptInput([this] {
        ExpectOpen(kToolsLeft);
        PressKey(VK_ESCAPE);
    });
    Track();
    // The expectations inside scripted steps count only if the steps ran. A step still pending
    // would mean its checks were silently skipped.
    EXPECT_EQ(PendingScriptSteps(), 0u);
    EXPECT_EQ(PostedCommand(), 0);
}

TEST_F(InWindowMenuBarTest, ArrowsMoveBetweenTitlesAndAChoicePostsItsCommand) {
    PressOn(kToolsLeft);
    // The keys walk from Tools to View, wrap round to Tools, then wrap back to View, where Down
    // and Return choose command 170. Each step first checks the result of the key sent by the step
    // before it.
    ScriptInput([] { PressKey(VK_RIGHT); });
    ScriptInput([this] {
        ExpectOpen(viewLeft);
        EXPECT_EQ(TitlePixel(kToolsLeft), GetSysColor(COLOR_MENU));
        PressKey(VK_RIGHT);
    });
    ScriptInput([this] {
        ExpectOpen(kToolsLeft);  // past the last title comes the first
        PressKey(VK_LEFT);
    });
    ScriptInput([this] {
        ExpectOpen(viewLeft);  // before the first comes the last
        PressKey(VK_DOWN);
        PressKey(VK_RETURN);
    });
    Track();
    EXPECT_EQ(PendingScriptSteps(), 0u);
    EXPECT_EQ(PostedCommand(), 170) << "Zoom";
    EXPECT_FALSE(GetMenuTrackingState().tracking);
}

TEST_F(InWindowMenuBarTest, DraggingOntoAnotherTitleOpensItsMenu) {
    PressOn(kToolsLeft);
    ScriptInput([this] { InjectMouseMove(viewLeft + 4, 5); });
    ScriptInput([this] {
        ExpectOpen(viewLeft);
        PressKey(VK_ESCAPE);
    });
    Track();
    EXPECT_EQ(PendingScriptSteps(), 0u);
    EXPECT_EQ(PostedCommand(), 0);
}

}  // namespace

namespace {

TEST_F(InWindowMenuBarTest, ABarsMenuPopsUpAnswersItsCommandAndStaysTheBars) {
    // The second round proves that showing the menu did not take it away from the bar or destroy
    // it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ScriptInput([] {
            ASSERT_EQ(MenuHost::ShownMenus().size(), 1u);
            PressKey(VK_DOWN);
            PressKey(VK_RETURN);
        });
        EXPECT_EQ(bar->PopUpMenu(41, nullptr, 10, 30), 170);
        EXPECT_EQ(PostedCommand(), 0) << "captured, not carried out";
    }
    // The bar has no menu 99, so the answer is 0 at once, and no step is queued to close anything.
    EXPECT_EQ(bar->PopUpMenu(99, nullptr, 10, 30), 0);
    ScriptInput([] {
        PressKey(VK_DOWN);
        PressKey(VK_RETURN);
    });
    EXPECT_EQ(PopUpBarMenu(*bar, nullptr, 10, 30), 160) << "the first menu's first item";
}

}  // namespace
