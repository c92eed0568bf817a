#include <cstdio>

#include "tests/winsys/controls/ControlsFixture.h"

namespace {

// Every control kind in one window, written to a PNG to look at; the checks are facts of
// a few pixels each.
TEST_F(ControlsTest, EveryControlDrawsItselfIntoTheWindow) {
    Make("BUTTON", "Default", BS_DEFPUSHBUTTON, 10, 10, 80, 24, 1);
    Make("BUTTON", "Push", BS_PUSHBUTTON, 100, 10, 80, 24, 2);
    HWND check = Make("BUTTON", "Check", BS_AUTOCHECKBOX, 10, 44, 90, 20, 3);
    HWND radio = Make("BUTTON", "Radio", BS_AUTORADIOBUTTON, 110, 44, 90, 20, 4);
    Make("BUTTON", "Group", BS_GROUPBOX, 210, 10, 180, 90, 5);
    Make("STATIC", "Static text", SS_LEFT, 220, 30, 160, 20, 6);
    Make("STATIC", nullptr, SS_ETCHEDHORZ, 220, 60, 160, 2, 7);
    Make("EDIT", "Edit field", WS_BORDER | ES_AUTOHSCROLL, 10, 74, 180, 24, 8);
    Make("EDIT", "Two\r\nlines", WS_BORDER | ES_MULTILINE, 10, 108, 180, 50, 9);
    HWND horizontal = Make("SCROLLBAR", nullptr, SBS_HORZ, 10, 270, 300, 16, 10);
    HWND vertical = Make("SCROLLBAR", nullptr, SBS_VERT, 370, 110, 16, 180, 11);
    HWND combo = Make("COMBOBOX", nullptr, CBS_DROPDOWNLIST, 210, 110, 150, 120, 12);
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Chosen"));
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(radio, BM_SETCHECK, BST_CHECKED, 0);
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 99, 10, 0, 0};
    SetScrollInfo(horizontal, SB_CTL, &info, TRUE);
    SetScrollInfo(vertical, SB_CTL, &info, TRUE);
    UpdateWindow(host);
    SavePng("controls.png");
    const std::string path = testing::TempDir() + "controls.png";
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);

    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    EXPECT_EQ(Pixel(10, 20), GetSysColor(COLOR_WINDOWFRAME));  // the default button's frame
    EXPECT_EQ(Pixel(100, 20), GetSysColor(COLOR_3DLIGHT));     // a plain one has none
    const int radioTop = 44 + (20 - 13) / 2;
    EXPECT_EQ(Pixel(110 + 6, radioTop + 6), text);            // the radio's dot
    EXPECT_EQ(Pixel(210, 60), GetSysColor(COLOR_BTNSHADOW));  // the group's frame
    EXPECT_EQ(Pixel(211, 61), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(Pixel(300, 60), GetSysColor(COLOR_BTNSHADOW));  // the etched line
    EXPECT_EQ(Pixel(300, 61), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(Pixel(100, 95), GetSysColor(COLOR_WINDOW));  // the field's paper
    // Scroll bars: arrows at the ends, the thumb next to the first arrow, the track after.
    EXPECT_EQ(Pixel(10, 278), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(Pixel(26, 270), GetSysColor(COLOR_3DLIGHT));  // the thumb's edge
    EXPECT_EQ(Pixel(200, 278), GetSysColor(COLOR_SCROLLBAR));
    EXPECT_EQ(Pixel(378, 250), GetSysColor(COLOR_SCROLLBAR));
    // The combo box's button, its arrow, and the selected item's text in the field.
    RECT field;
    GetWindowRect(combo, &field);
    int arrow = 0, ink = 0;
    for (int y = field.top; y < field.bottom; ++y) {
        for (int x = field.right - 18; x < field.right; ++x)
            arrow += Pixel(x, y) == GetSysColor(COLOR_BTNTEXT);
        for (int x = field.left + 2; x < field.right - 20; ++x) ink += Pixel(x, y) == text;
    }
    EXPECT_GT(arrow, 3);
    EXPECT_GT(ink, 10);
}

}  // namespace

namespace {

// A parent may destroy a control from inside the control's own notification.
TEST_F(ControlsTest, AControlDestroyedByItsParentMidNotificationEndsCleanly) {
    const struct {
        LPCSTR className;
        DWORD style;
        WORD code;
        std::function<void(HWND)> act;
    } cases[] = {
        {"BUTTON", BS_AUTOCHECKBOX, BN_CLICKED, [](HWND) { Click(20, 20); }},
        {"EDIT", WS_BORDER, EN_UPDATE,
         [](HWND field) {
             SetFocus(field);
             PressKey('A');
         }},
        {"COMBOBOX", CBS_DROPDOWNLIST, CBN_SELENDOK,
         [](HWND) {
             ScriptInput([] { PressKey(VK_DOWN); });
             ScriptInput([] { PressKey(VK_RETURN); });
             Click(20, 20);
         }},
    };
    for (const auto& c : cases) {
        HWND control = Make(c.className, "x", c.style, 10, 10, 100, 100, 1);
        SendMessageA(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item"));
        const WORD code = c.code;
        onCommand = [code](const Heard& h) {
            if (h.code == code) DestroyWindow(h.from);
        };
        c.act(control);
        Pump();
        EXPECT_FALSE(IsWindow(control)) << c.className;
        EXPECT_EQ(GetCapture(), nullptr) << c.className;
        onCommand = nullptr;
    }
    int popups = 0;
    EnumWindows(
        [](HWND w, LPARAM count) {
            *reinterpret_cast<int*>(count) += w != host;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&popups));
    EXPECT_EQ(popups, 0);  // the drop-down list went with its combo box
}

// With redrawing off a control keeps its pixels until redrawing is on and it is painted.
TEST_F(ControlsTest, RedrawingOffLeavesTheControlAsItWas) {
    HWND text = Make("STATIC", "", SS_BLACKRECT, 10, 10, 40, 20, 1);
    SendMessageA(text, WM_SETREDRAW, FALSE, 0);
    SetWindowLongA(text, GWL_STYLE, WS_CHILD | WS_VISIBLE | SS_WHITERECT);
    InvalidateRect(text, nullptr, TRUE);
    UpdateWindow(host);
    EXPECT_EQ(Pixel(20, 20), GetSysColor(COLOR_WINDOWFRAME));
    SendMessageA(text, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(text, nullptr, TRUE);
    UpdateWindow(host);
    EXPECT_EQ(Pixel(20, 20), GetSysColor(COLOR_WINDOW));
}

}  // namespace
