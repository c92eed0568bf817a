/*
 * Answers queries for system metrics and system colours. Metrics are constants of one fixed
 * screen, except the double-byte flag, which is asked for at each call. Colours live in a
 * changeable copy of a standard table: SetSysColors writes to it and then tells the top-level
 * windows, GetSysColor reads from it, and the reset copies the standard table back.
 */
#include <array>
#include <cstddef>
#include <vector>

#include "winsys/api/WinUser.h"
#include "winsys/control/WinsysControl.h"
#include "winsys/system/StateReset.h"

namespace {

// A 1024 x 768 screen with the standard metrics of small system fonts.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kCaption = 19;
constexpr int kFrame = 4;
constexpr int kDialogFrame = 3;

// An index that is not listed gives 0, so a metric added later has to get its own case to be seen.
int Metric(int index) {
    switch (index) {
        case SM_CXSCREEN:
        case SM_CXFULLSCREEN:
        case SM_CXVIRTUALSCREEN:
            return kScreenWidth;
        case SM_CYSCREEN:
        case SM_CYVIRTUALSCREEN:
            return kScreenHeight;
        case SM_CYFULLSCREEN:
            // The full-screen client height leaves out the caption: 768 - 19 = 749.
            return kScreenHeight - kCaption;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
        case SM_CYVSCROLL:
        case SM_CXHSCROLL:
        case SM_CYVTHUMB:
        case SM_CXHTHUMB:
            return 16;
        case SM_CYCAPTION:
        case SM_CYMENU:
            return kCaption;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return kDialogFrame;
        case SM_CXFRAME:
        case SM_CYFRAME:
            return kFrame;
        case SM_CXEDGE:
        case SM_CYEDGE:
            return 2;
        case SM_CXICON:
        case SM_CYICON:
        case SM_CXCURSOR:
        case SM_CYCURSOR:
            return 32;
        case SM_CXSMICON:
        case SM_CYSMICON:
            return 16;
        case SM_CYSMCAPTION:
            return 15;
        case SM_CXSIZE:
        case SM_CYSIZE:
        case SM_CXMENUSIZE:
        case SM_CYMENUSIZE:
            return 18;
        case SM_CXSMSIZE:
        case SM_CYSMSIZE:
            return 12;
        case SM_CXMIN:
        case SM_CXMINTRACK:
            return 112;
        case SM_CYMIN:
        case SM_CYMINTRACK:
            return 27;
        case SM_CXMAXTRACK:
            // The largest tracking size exceeds the maximised one by 4: 1024 + 2 * 4 + 4 = 1036.
            return kScreenWidth + 2 * kFrame + 4;
        case SM_CYMAXTRACK:
            return kScreenHeight + 2 * kFrame + 4;
        case SM_CXMAXIMIZED:
            // A maximised window's frame hangs over the screen on both sides, which makes it 1024
            // + 2 * 4 = 1032 wide.
            return kScreenWidth + 2 * kFrame;
        case SM_CYMAXIMIZED:
            return kScreenHeight + 2 * kFrame;
        case SM_CXMINIMIZED:
        case SM_CXMINSPACING:
            return 160;
        case SM_CYMINIMIZED:
        case SM_CYMINSPACING:
            return 24;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
            return 4;
        case SM_CXDRAG:
        case SM_CYDRAG:
            return 2;
        case SM_CXICONSPACING:
        case SM_CYICONSPACING:
            return 75;
        case SM_CXMENUCHECK:
        case SM_CYMENUCHECK:
            return 13;
        case SM_CMOUSEBUTTONS:
            return 3;
        case SM_MOUSEPRESENT:
        case SM_MOUSEWHEELPRESENT:
        case SM_CMONITORS:
            return 1;
        default:
            return 0;
    }
}

// The position of an entry is its COLOR_ index, so entries must not be moved: index 5,
// COLOR_WINDOW, is white.
constexpr std::array<COLORREF, 25> kStandardColours = {
    RGB(192, 192, 192), RGB(0, 128, 128),   RGB(0, 0, 128),     RGB(128, 128, 128),
    RGB(192, 192, 192), RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(0, 0, 0),       RGB(255, 255, 255), RGB(192, 192, 192), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(0, 0, 128),     RGB(255, 255, 255), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(192, 192, 192),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(223, 223, 223), RGB(0, 0, 0),
    RGB(255, 255, 225)};

std::array<COLORREF, 25> colours = kStandardColours;

}  // namespace

int GetSystemMetrics(int index) {
    // This one depends on a setting that can change while the program runs, so it is answered
    // before the fixed metrics.
    if (index == SM_DBCSENABLED) return IsDoubleByteSystemOn() ? 1 : 0;
    return Metric(index);
}

DWORD GetSysColor(int index) {
    // An index out of range gives 0, which is also the value of black, so the result alone does
    // not show the mistake.
    if (index < 0 || index >= static_cast<int>(colours.size())) return 0;
    return colours[static_cast<size_t>(index)];
}

// Every top-level window hears of the change, as after a change in the control panel.
BOOL SetSysColors(int count, const int* indexes, const COLORREF* values) {
    // A count of 0 is valid even with null arrays; it changes no colour but still sends the
    // message.
    if (count < 0 || (count > 0 && (indexes == nullptr || values == nullptr))) return FALSE;
    for (int i = 0; i < count; ++i) {
        // An index out of range is skipped, and the remaining pairs still take effect.
        if (indexes[i] >= 0 && indexes[i] < static_cast<int>(colours.size()))
            colours[static_cast<size_t>(indexes[i])] = values[i];
    }
    // The windows are collected before the first message goes out, because a handler may create,
    // destroy or reorder windows and upset a walk in progress.
    std::vector<HWND> topLevel;
    for (HWND window = GetTopWindow(nullptr); window != nullptr;
         window = GetWindow(window, GW_HWNDNEXT))
        topLevel.push_back(window);
    // Sent only after the whole loop above, so a handler that reads the colours finds all the new
    // ones.
    for (HWND window : topLevel) SendMessageA(window, WM_SYSCOLORCHANGE, 0, 0);
    return TRUE;
}

void ResetSystemColours() {
    // No window is told of this change.
    colours = kStandardColours;
}
