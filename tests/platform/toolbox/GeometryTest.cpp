/*
 * Checks the toolbox's geometry: conversion between Windows rectangles and 16-bit ones, the screen
 * and frame areas, the search for the taskbar and for program windows, and scaling by dialog base
 * units. Results depend on state set beforehand: the registered shell windows, the objects known
 * to the test client, and the base units last given to SetDialogBaseUnits. The taskbar tests have
 * their own fixture because they need a window class registered first.
 */
#include "platform/toolbox/DialogUnits.h"
#include "platform/toolbox/ScreenGeometry.h"
#include "tests/support/platform/ToolboxTestSupport.h"

namespace {

using test_support::ToolboxTest;

TEST_F(ToolboxTest, RectanglesConvertFieldByFieldAndClampTo16Bits) {
    ShortRect rect;
    // RECT is braced as left, top, right, bottom. Four different values make a swapped field
    // visible.
    RectToShortRect({10, 20, 30, 40}, &rect);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.bottom, 40);
    EXPECT_EQ(rect.right, 30);
    RECT back;
    ShortRectToRect(rect, &back);
    EXPECT_EQ(back.left, 10);
    EXPECT_EQ(back.top, 20);
    EXPECT_EQ(back.right, 30);
    EXPECT_EQ(back.bottom, 40);

    RectToShortRect({-70000, 0, 40000, 5}, &rect);
    // The lower limit is -32767 and not -32768, so the clamped range is symmetric about 0.
    EXPECT_EQ(rect.left, -32767);
    EXPECT_EQ(rect.right, 32767);
}

TEST_F(ToolboxTest, TheScreenIsTheOnlyScreen) {
    ShortRect screen, first, main;
    GetScreenRect(&screen);
    EXPECT_EQ(screen.top, 0);
    EXPECT_EQ(screen.left, 0);
    EXPECT_EQ(screen.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(screen.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_TRUE(GetFirstScreenRect(&first));
    GetMainScreenRect(&main);
    EXPECT_EQ(first, screen);
    EXPECT_EQ(main, screen);
}

TEST_F(ToolboxTest, TheFrameClientAreaIsTheDocumentClientsOrBelowTheMenu) {
    HWND frame = MakeFrame();
    RECT frameClient;
    GetClientRect(frame, &frameClient);
    ShortRect area;
    GetFrameClientArea(&area);
    // With no document client window set, the area is the frame's client area with its top moved
    // down by the height of the menu.
    EXPECT_EQ(area.top, GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(area.right, frameClient.right);
    EXPECT_EQ(area.bottom, frameClient.bottom);

    // The MDICLIENT class takes this structure as its creation parameter: no window menu, and 100
    // as the id of the first document window.
    CLIENTCREATESTRUCT create{nullptr, 100};
    HWND mdiClient = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 300, 200,
                                     frame, nullptr, nullptr, &create);
    ASSERT_NE(mdiClient, nullptr);
    SetShellWindows(frame, mdiClient);
    RECT client;
    GetClientRect(mdiClient, &client);
    GetFrameClientArea(&area);
    // Once the document client is registered, the area is in that window's own coordinates, so it
    // starts at 0 and no menu height is added.
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(area.right, client.right);
    EXPECT_EQ(area.bottom, client.bottom);
}

TEST_F(ToolboxTest, AMaximisedFrameIsOffsetByItsBorder) {
    HWND frame = MakeFrame();
    // The offset starts at 5, 5 so that the zeros below must have been written by the call.
    ShortPoint offset{5, 5};
    GetMaximizedFrameOffset(&offset);
    EXPECT_EQ(offset.h, 0);
    EXPECT_EQ(offset.v, 0);
    ShowWindow(frame, SW_MAXIMIZE);
    RECT window;
    GetWindowRect(frame, &window);
    GetMaximizedFrameOffset(&offset);
    // A maximised window can start outside the screen. Its origin plus one border width is the
    // offset: an origin of -4 with a border of 1 would give -3.
    EXPECT_EQ(offset.h, window.left + GetSystemMetrics(SM_CXBORDER));
    EXPECT_EQ(offset.v, window.top + GetSystemMetrics(SM_CYBORDER));
}

class TaskbarTest : public ToolboxTest {
protected:
    void SetUp() override {
        ToolboxTest::SetUp();
        // Window class names are compared without regard to case. This spelling differs in case
        // from the shell's own Shell_TrayWnd.
        WNDCLASSA tray{0,       DefWindowProcA, 0,       0,       nullptr,
                       nullptr, nullptr,        nullptr, nullptr, "SHELL_traywnd"};
        ASSERT_NE(RegisterClassA(&tray), 0);
    }
    HWND MakeTaskbar() {
        return CreateWindowExA(0, "SHELL_traywnd", nullptr, WS_POPUP, 0, 740, 1024, 28, nullptr,
                               nullptr, nullptr, nullptr);
    }
};

TEST_F(TaskbarTest, TheTaskbarIsFoundByItsClassIgnoringCase) {
    EXPECT_EQ(SearchTaskbarWindow(), nullptr);
    // Another popup is present as well, so the search has to go by class and cannot take just any
    // window.
    MakeWindow(WS_POPUP, 0, 0, 10, 10);
    HWND taskbar = MakeTaskbar();
    EXPECT_EQ(SearchTaskbarWindow(), taskbar);
}

TEST_F(TaskbarTest, AnAbsentTaskbarIsNotSearchedForAgain) {
    EXPECT_EQ(FindTaskbarWindow(), nullptr);
    MakeTaskbar();
    // The first failed lookup is remembered, so FindTaskbarWindow still gives null although
    // SearchTaskbarWindow would now find the window.
    EXPECT_EQ(FindTaskbarWindow(), nullptr);
}

TEST_F(ToolboxTest, OnlyProgramWindowsAreFoundUnderAPoint) {
    // The test only compares this address, so the address of an int will do.
    int object = 0;
    client_.knownObject = reinterpret_cast<RWindow*>(&object);
    client_.knownWindow = MakeWindow(WS_POPUP | WS_VISIBLE, 100, 100, 50, 50);
    MakeWindow(WS_POPUP | WS_VISIBLE, 300, 100, 50, 50);
    EXPECT_EQ(GetWindowUnderPoint({120, 120}), client_.knownObject);
    // A window is here, but the client does not know it; at 600, 600 there is none of the test's
    // windows at all.
    EXPECT_EQ(GetWindowUnderPoint({320, 120}), nullptr);
    EXPECT_EQ(GetWindowUnderPoint({600, 600}), nullptr);
}

TEST_F(ToolboxTest, DialogUnitsScaleOnlyWithLargerBaseUnits) {
    struct Case {
        int width, height;
        int32_t h, v;
        int32_t scaledH, scaledV;
    };
    // The units scale by width / 8 and height / 16, and fractions are dropped: at 12 x 24, 7
    // becomes 7 * 12 / 8 = 10.5, so 10, and 5 becomes 7. At 10 x 16 nothing changes, although the
    // width is above 8.
    const Case cases[] = {
        {8, 16, 80, 32, 80, 32},   {9, 16, 80, 32, 80, 32}, {10, 16, 80, 32, 80, 32},
        {10, 20, 80, 32, 100, 40}, {12, 24, 7, 5, 10, 7},   {16, 32, -8, -16, -16, -32},
    };
    for (const Case& c : cases) {
        SetDialogBaseUnits(c.width, c.height);
        int32_t h = c.h, v = c.v;
        ScaleFromDialogUnits(&h, &v);
        EXPECT_EQ(h, c.scaledH) << c.width << "x" << c.height;
        EXPECT_EQ(v, c.scaledV) << c.width << "x" << c.height;
    }
}

TEST_F(ToolboxTest, ScalingToDialogUnitsIsTheInverse) {
    SetDialogBaseUnits(10, 20);
    int32_t h = 100, v = 40;
    // 100 * 8 / 10 = 80 and 40 * 16 / 20 = 32, the values that 10 x 20 scaled up in the cases
    // above.
    ScaleToDialogUnits(&h, &v);
    EXPECT_EQ(h, 80);
    EXPECT_EQ(v, 32);
    // At 9 x 16 there is no scaling in this direction either, so h and v keep the results of the
    // previous call.
    SetDialogBaseUnits(9, 16);
    ScaleToDialogUnits(&h, &v);
    EXPECT_EQ(h, 80);
    EXPECT_EQ(v, 32);
}

TEST_F(ToolboxTest, ScaledValuesBeyond32BitsAreClamped) {
    SetDialogBaseUnits(16, 32);
    // A 16 x 32 base doubles both values, which takes the two extremes out of the 32-bit range.
    int32_t h = INT32_MAX, v = INT32_MIN;
    ScaleFromDialogUnits(&h, &v);
    EXPECT_EQ(h, INT32_MAX);
    EXPECT_EQ(v, INT32_MIN);
}

}  // namespace
