/*
 * Runs the platform's window procedures on real windows and checks how they count modal windows,
 * offer menus, filter messages during tracking and paint frames and controls. Messages are mostly
 * sent straight to a window or handed to the handler function, and the outcome is read from the
 * message queue, the result value or the pixels. The modal count, the tracking state and the hooks
 * are shared by the whole process, so the fixture resets the first two around each test and sets
 * the hooks it needs at the start. Menus come from a resource file that is current while a test
 * runs.
 */
#include <string>

#include "foundation/hooks/FoundationHooks.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/utilities/UISettings.h"
#include "platform/events/InputState.h"
#include "platform/menus/RWinMenuBar.h"
#include "platform/windowprocs/CommonMessages.h"
#include "platform/windowprocs/MenuTracking.h"
#include "platform/windowprocs/SystemMenus.h"
#include "platform/windowprocs/WindowProcedures.h"
#include "tests/platform/events/EventFixture.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace events_test {
namespace {

// The hooks are set to lambdas without captures, so what they record has to live outside the
// fixture. SetUp empties both variables, or one test would see the targets and beeps of the test
// before.
REventHandler* lastTarget = nullptr;
std::vector<int16_t> beeps;

class WindowProcsTest : public EventTest {
protected:
    void SetUp() override {
        // The base goes first so that the hooks set below replace whatever it installs.
        EventTest::SetUp();
        ResetModalWindowCount();
        GetMenuTrackingState() = {};
        lastTarget = nullptr;
        beeps.clear();
        ApplicationHooks& hooks = GetFoundationHooks().application;
        hooks.setTarget = [](REventHandler* handler) { lastTarget = handler; };
        hooks.beep = [](int16_t kind) { beeps.push_back(kind); };
        GetFoundationHooks().menus.newMenuBar = NewWinMenuBar;
        menus_ = OpenResourceFile(
            (std::string(VELMORA_TEST_RESOURCES) + "/platform-menus.rsrc").c_str());
        // Stops here when the file did not open, before a null file can be made the current one.
        ASSERT_NE(menus_, nullptr);
        SetCurrentResourceFile(menus_);
    }
    void TearDown() override {
        // The menus are freed while their resource file is still open, and the base is torn down
        // last, the reverse of SetUp.
        FreeMenus();
        CloseResourceFile(menus_);
        ResetModalWindowCount();
        GetMenuTrackingState() = {};
        SetApplicationActive(false);
        EventTest::TearDown();
    }
    static UINT LastItemID(HMENU menu, int back = 0) {
        // Positions start at 0, so in a menu of 3 items the last is 3 - 1 - 0 = 2, and a back of 1
        // gives position 1.
        return GetMenuItemID(menu, GetMenuItemCount(menu) - 1 - back);
    }

private:
    RResourceFile* menus_ = nullptr;
};

TEST_F(WindowProcsTest, PlainWindowsStayModalUntilTheLastOneIsHidden) {
    HWND document = MakeProgramWindow(NativeWindowSpec::kDocument);
    HWND first = MakeProgramWindow(NativeWindowSpec::kMovableDialog);
    HWND second = MakeProgramWindow(NativeWindowSpec::kMovableDialog);
    // The document does not count as modal, so three windows give a count of 2. While the count is
    // above 0 the frame and the document stay disabled.
    EXPECT_EQ(GetModalWindowCount(), 2);
    EXPECT_FALSE(IsWindowEnabled(frame));
    EXPECT_FALSE(IsWindowEnabled(document));
    EXPECT_TRUE(IsWindowEnabled(second)) << "the plain window shown takes the input";

    ShowWindow(second, SW_HIDE);
    EXPECT_EQ(GetModalWindowCount(), 1);
    EXPECT_FALSE(IsWindowEnabled(frame)) << "one plain window is still shown";
    ShowWindow(first, SW_HIDE);
    EXPECT_EQ(GetModalWindowCount(), 0);
    EXPECT_TRUE(IsWindowEnabled(frame));
    EXPECT_TRUE(IsWindowEnabled(document));
    // The window is hidden already, so this sent message is a second hide notice for it. Taken at
    // face value it would bring the count to -1, and the next modal window shown would then only
    // reach 0.
    SendMessageA(first, WM_SHOWWINDOW, FALSE, 0);
    EXPECT_EQ(GetModalWindowCount(), 0) << "the count never goes below 0";
}

// A plain window is closed by destroying it while it shows: the frame takes the input and
// the activation back, so the program stays the active application.
TEST_F(WindowProcsTest, ThePlainWindowShownGivesTheFrameBackWhenDestroyed) {
    HWND dialog = MakeProgramWindow(NativeWindowSpec::kMovableDialog);
    // Without the dialog being active beforehand, the frame's activation at the end would prove
    // nothing.
    ASSERT_EQ(GetActiveWindow(), dialog);
    DestroyWindow(dialog);
    EXPECT_EQ(GetModalWindowCount(), 0);
    EXPECT_TRUE(IsWindowEnabled(frame));
    EXPECT_EQ(GetActiveWindow(), frame);
}

TEST_F(WindowProcsTest, ARightClickOnTheCaptionShowsTheWindowsOwnCommands) {
    HWND document = MakeProgramWindow(NativeWindowSpec::kDocument);
    Objects().contextMenuID = 21;  // one item: command 140
    TakeEvents();
    // The keys are scripted before the click is sent, because the pop-up runs its own message loop
    // inside SendMessageA and the call returns only after a choice. Up reaches the last item,
    // Return picks it.
    ScriptInput([] { PressKey(VK_UP); });  // up from the first item to the last
    ScriptInput([] { PressKey(VK_RETURN); });
    SendMessageA(document, WM_NCRBUTTONUP, HTCAPTION, MAKELPARAM(100, 60));
    MSG posted;
    // The chosen command is posted and not sent, so it waits in the document's queue and has to be
    // taken from there.
    ASSERT_TRUE(PeekMessageA(&posted, document, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(posted.wParam, 140u);
    EXPECT_EQ(lastTarget, reinterpret_cast<REventHandler*>(ObjectOf(document)))
        << "the window's target becomes the application's";
    EXPECT_EQ(menuSetups, 1);
    EXPECT_EQ(GetActivePopUpMenuBar(), nullptr) << "the temporary bar is gone";
}

TEST_F(WindowProcsTest, TheSystemMenuGetsTheCommandsAfterASeparator) {
    HWND document = MakeProgramWindow(NativeWindowSpec::kDocument);
    HMENU menu = NativeOf(document)->GetSystemMenu();
    const int systemItems = GetMenuItemCount(menu);
    PrepareSystemMenu(document, 21, menu);
    // The two additions are the separator, at position systemItems because positions start at 0,
    // and command 140 after it.
    ASSERT_EQ(GetMenuItemCount(menu), systemItems + 2);
    EXPECT_EQ(GetMenuState(menu, systemItems, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    EXPECT_EQ(LastItemID(menu), 140u);

    menu = NativeOf(document)->GetSystemMenu();
    EXPECT_EQ(GetMenuItemCount(menu), systemItems) << "the window's menu is rebuilt each time";
    // A menu ID of -1 means the window has no commands of its own, so not even the separator is
    // added. ID 999 names no menu and raises a failure, after which no temporary bar may be left
    // active.
    PrepareSystemMenu(document, -1, menu);
    EXPECT_EQ(GetMenuItemCount(menu), systemItems);
    EXPECT_EQ(RaisedCode([&] { PrepareSystemMenu(document, 999, menu); }), kFailNullObject);
    EXPECT_EQ(GetActivePopUpMenuBar(), nullptr);
}

TEST_F(WindowProcsTest, SystemMenuChoicesBelowTheSystemRangeBecomeCommands) {
    HWND document = MakeProgramWindow(NativeWindowSpec::kDocument);
    TakeEvents();
    SendMessageA(document, WM_SYSCOMMAND, 140, 0);
    MSG posted;
    ASSERT_TRUE(PeekMessageA(&posted, document, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(posted.wParam, 140u);
    // 140 was turned into a command, whereas 0xE000 posts none. The commands offered in the system
    // menu therefore need IDs well below that value.
    SendMessageA(document, WM_SYSCOMMAND, 0xE000, 0);
    EXPECT_FALSE(PeekMessageA(&posted, document, WM_COMMAND, WM_COMMAND, PM_REMOVE));
}

TEST_F(WindowProcsTest, TheModalFilterLetsOnlyWhatTheTrackingNeedsThrough) {
    struct Row {
        const char* name;
        bool controlTracking;
        bool popUpTracking;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        // True when the filter keeps the message from the window. The result is compared only in
        // that case, since otherwise the window's own answer counts.
        bool handled;
        LRESULT result;
    };
    // In WM_COMMAND the high word of wParam is the notification code and lParam is the control, or
    // 0 for a menu. MAKEWPARAM(5, 3) with 0x40 is thus code 3 from control 5, which is held back,
    // while code 0, a click, passes. Command 77 with lParam 0 comes from a menu and passes during
    // control tracking, but a tracking pop-up keeps it.
    const Row rows[] = {
        {"nothing tracks", false, false, WM_PAINT, 0, 0, false, 0},
        {"a paint while a control tracks", true, false, WM_PAINT, 0, 0, false, 0},
        {"a key while a control tracks", true, false, WM_KEYDOWN, VK_LEFT, 0, true, 0},
        {"scrolling", true, false, WM_VSCROLL, 1, 0, false, 0},
        {"owner-drawn items", true, false, WM_DRAWITEM, 0, 0, false, 0},
        {"a click notification", true, false, WM_COMMAND, MAKEWPARAM(5, 0), 0x40, false, 0},
        {"another notification", true, false, WM_COMMAND, MAKEWPARAM(5, 3), 0x40, true, 0},
        {"a menu command", true, false, WM_COMMAND, 77, 0, false, 0},
        {"a pop-up's command", false, true, WM_COMMAND, 77, 0, true, 1},
        {"a pop-up's selection", false, true, WM_MENUSELECT, MAKEWPARAM(2, 0), 0x40, false, 0},
        {"a move while a pop-up tracks", false, true, WM_MOUSEMOVE, 0, 0, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetControlTracking(row.controlTracking);
        // Set afresh for each row, because the pop-up's command ends the tracking and would leave
        // the rows after it without a tracking pop-up.
        GetMenuTrackingState() = {};
        GetMenuTrackingState().tracking = row.popUpTracking;
        // No row expects -1, so a filter that handles a message without setting the result is
        // caught.
        LRESULT result = -1;
        EXPECT_EQ(FilterModalMessage(frame, row.message, row.wParam, row.lParam, &result),
                  row.handled);
        if (row.handled) {
            EXPECT_EQ(result, row.result);
        }
    }
    EXPECT_TRUE(GetMenuTrackingState().tracking) << "the last row left the pop-up tracking";
    GetMenuTrackingState().tracking = true;
    LRESULT result = 0;
    // A command that arrives during pop-up tracking is stored for the code that runs the pop-up.
    // It is marked as chosen and the tracking flag is cleared, which tells the loop to end.
    FilterModalMessage(frame, WM_COMMAND, 77, 0, &result);
    EXPECT_EQ(GetMenuTrackingState().capturedCommand, 77);
    EXPECT_TRUE(GetMenuTrackingState().commandChosen);
    EXPECT_FALSE(GetMenuTrackingState().tracking);
    SetControlTracking(false);
}

TEST_F(WindowProcsTest, ClicksInOtherWindowsBeepWhileQuitIsBlocked) {
    HWND document = MakeProgramWindow(NativeWindowSpec::kDocument);
    LRESULT result = 0;
    SetApplicationActive(true);
    quitBlocked = true;
    EXPECT_TRUE(HandleCommonWindowMessage(document, WM_MOUSEACTIVATE, 0, 0, &result));
    // This answer leaves the window inactive and also discards the click, so nothing in the
    // document reacts to it. The single beep of kind 10 is all the user notices.
    EXPECT_EQ(result, MA_NOACTIVATEANDEAT);
    EXPECT_EQ(beeps, (std::vector<int16_t>{10}));
    quitBlocked = false;
    EXPECT_FALSE(HandleCommonWindowMessage(document, WM_MOUSEACTIVATE, 0, 0, &result));
}

TEST_F(WindowProcsTest, TheSizeRuleLeavesTheProgramsOwnMovesAlone) {
    HWND document = MakeProgramWindow(NativeWindowSpec::kDocument);
    TakeEvents();
    // Creating the window may already have produced events, and they must not be counted with
    // those of the move below.
    handled.clear();
    NativeOf(document)->SetBounds({10, 10, 150, 250}, true);
    for (const auto& event : handled) EXPECT_NE(event->kind, kWindowResizedEvent);
    handled.clear();
    // This goes straight to the system and not through SetBounds, so it looks to the window
    // procedure like a size given by the user.
    MoveWindow(document, 0, 0, 300, 200, TRUE);
    int resized = 0;
    for (const auto& event : handled) resized += event->kind == kWindowResizedEvent ? 1 : 0;
    EXPECT_EQ(resized, 1) << "a size the user gave goes to the application";
}

}  // namespace
}  // namespace events_test

namespace events_test {
namespace {

TEST_F(WindowProcsTest, ProgramWindowsAnswerTheirSizeLimitsAndGrowBox) {
    HWND document = MakeProgramWindow(NativeWindowSpec::kDocument);
    // The order is height before width, least before greatest: at least 25 high and 80 wide. The
    // limits are for the contents, so the window's least size adds the borders, and the height
    // also adds the caption.
    Objects().sizeLimits = {25, 80, 500, 600};
    MINMAXINFO info{};
    LRESULT result = 0;
    // Returns false although the structure was filled in, so the system's own handling still
    // follows.
    EXPECT_FALSE(HandleCommonWindowMessage(document, WM_GETMINMAXINFO, 0,
                                           reinterpret_cast<LPARAM>(&info), &result));
    EXPECT_EQ(info.ptMinTrackSize.x, 80 + 2 * GetSystemMetrics(SM_CXBORDER));
    EXPECT_EQ(info.ptMinTrackSize.y,
              25 + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYBORDER));
    EXPECT_EQ(info.ptMaxTrackSize.x, 0) << "only floating windows take the maximum";

    Objects().growBox = {100, 200, 116, 216};
    // The grow box is given as top, left, bottom, right, and a POINT as x, y. So (205, 105) lies 5
    // pixels inside its top left corner, and 10 pixels further left, at x = 195, is outside. The
    // hit test takes screen coordinates, hence the conversion.
    POINT inside{205, 105};
    ClientToScreen(document, &inside);
    EXPECT_TRUE(HandleCommonWindowMessage(document, WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y),
                                          &result));
    EXPECT_EQ(result, HTBOTTOMRIGHT);
    EXPECT_FALSE(HandleCommonWindowMessage(document, WM_NCHITTEST, 0,
                                           MAKELPARAM(inside.x - 10, inside.y), &result));
    HWND dialog = MakeProgramWindow(NativeWindowSpec::kMovableDialog);
    POINT corner{205, 105};
    ClientToScreen(dialog, &corner);
    EXPECT_FALSE(
        HandleCommonWindowMessage(dialog, WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y), &result))
        << "a window of the frame keeps the system's answer";
}

TEST_F(WindowProcsTest, GreyBackgroundsColourControlsAndDialogs) {
    HWND dialog = MakeProgramWindow(NativeWindowSpec::kMovableDialog);
    HDC dc = GetDC(dialog);
    const WPARAM context = reinterpret_cast<WPARAM>(dc);
    LRESULT result = 0;
    UISettings& settings = GetUISettings();
    // The settings are shared by the whole process, so they are copied here and put back at the
    // end.
    const UISettings saved = settings;
    settings.threeDLook = 0;
    EXPECT_FALSE(HandleControlColors(&result, dialog, WM_CTLCOLORDLG, context, 0));
    settings.threeDLook = 1;
    ASSERT_TRUE(HandleControlColors(&result, dialog, WM_CTLCOLORDLG, context, 0));
    EXPECT_EQ(result, reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE)));
    EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_BTNFACE));

    // Colour parts have 16 bits and the system's have 8, so the high byte is taken: 0x8000 becomes
    // 0x80. Black leaves the message to the system.
    settings.colors[10] = {0x8000, 0, 0};
    ASSERT_TRUE(HandleControlColors(&result, dialog, WM_CTLCOLOREDIT, context, 0));
    EXPECT_EQ(result, reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(GetTextColor(dc), RGB(0x80, 0, 0));
    settings.colors[10] = {0, 0, 0};
    EXPECT_FALSE(HandleControlColors(&result, dialog, WM_CTLCOLOREDIT, context, 0))
        << "the system's own text colour needs no brush";

    // The background is kept from being erased only while a control tracks. At other times the
    // message has to go on to the system.
    EXPECT_FALSE(HandleControlColors(&result, dialog, WM_ERASEBKGND, context, 0));
    SetControlTracking(true);
    EXPECT_TRUE(HandleControlColors(&result, dialog, WM_ERASEBKGND, context, 0));
    SetControlTracking(false);
    settings = saved;
    ReleaseDC(dialog, dc);
}

}  // namespace
}  // namespace events_test

namespace events_test {
namespace {

TEST_F(WindowProcsTest, TheThreeDimensionalFrameIsOutlinedAndItsCaptionBevelled) {
    HWND dialog = MakeProgramWindow(NativeWindowSpec::kMovableDialog);
    PaintThreeDFrame(dialog);
    // This context covers the whole window with its frame, and (0, 0) is the window's top left
    // corner. The window's size therefore gives the last column and row: 200 wide makes right 199.
    HDC dc = GetWindowDC(dialog);
    RECT bounds;
    GetWindowRect(dialog, &bounds);
    const int right = bounds.right - bounds.left - 1;
    const int bottom = bounds.bottom - bounds.top - 1;
    EXPECT_EQ(GetPixel(dc, 0, bottom / 2), RGB(0, 0, 0)) << "the outer line";
    // The light edge on the left and the shadow on the right, one pixel inside the outer line,
    // make the frame look raised.
    EXPECT_EQ(GetPixel(dc, 1, bottom / 2), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(GetPixel(dc, right - 1, bottom / 2), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(dc, 3, bottom / 2), GetSysColor(COLOR_BTNFACE)) << "the border strip";
    // The row just above the caption: with a frame 4 pixels high it is row 3. Shadow along the
    // top, where the raised frame has light, gives the sunken look.
    const int captionTop = GetSystemMetrics(SM_CYFRAME) - 1;
    EXPECT_EQ(GetPixel(dc, right / 2, captionTop), GetSysColor(COLOR_BTNSHADOW))
        << "the caption is sunk";
    ReleaseDC(dialog, dc);
}

}  // namespace
}  // namespace events_test
