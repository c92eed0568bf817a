/*
 * Offers the scroll functions that take a window and a bar, over two kinds of storage: messages to
 * a control, or a map of values for a window's own bars. The position and range functions build a
 * SCROLLINFO and go through SetScrollInfo and GetScrollInfo, so that choice is made there.
 */
#include <map>

#include "winsys/api/WinUser.h"
#include "winsys/controls/ScrollValues.h"
#include "winsys/system/StateReset.h"

// SB_CTL goes to the control as its SBM_ message. A window's own bars (SB_HORZ, SB_VERT)
// keep their values here; winsys draws no frame, so they are values only.
namespace {

struct WindowBars {
    ScrollValues horizontal;
    ScrollValues vertical;
};

std::map<HWND, WindowBars> windowBars;

// Windows that went meanwhile lose their values when another window first takes some.
ScrollValues* BarOf(HWND window, int bar) {
    if (!IsWindow(window) || (bar != SB_HORZ && bar != SB_VERT)) return nullptr;
    // Dead windows are swept out only when a new one is added, so ordinary lookups need no pass
    // over the map.
    if (windowBars.find(window) == windowBars.end())
        std::erase_if(windowBars, [](const auto& entry) { return !IsWindow(entry.first); });
    // Creates the entry on first use, even for a read, with the defaults of ScrollValues: range 0
    // to 100, no page.
    WindowBars& bars = windowBars[window];
    return bar == SB_HORZ ? &bars.horizontal : &bars.vertical;
}

}  // namespace

int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw) {
    if (info == nullptr) return 0;
    if (bar == SB_CTL)
        return static_cast<int>(SendMessageA(window, SBM_SETSCROLLINFO, static_cast<WPARAM>(redraw),
                                             reinterpret_cast<LPARAM>(info)));
    ScrollValues* values = BarOf(window, bar);
    if (values == nullptr) return 0;
    values->Apply(*info);
    return values->position;
}

BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info) {
    if (info == nullptr) return FALSE;
    if (bar == SB_CTL)
        return static_cast<BOOL>(
            SendMessageA(window, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
    ScrollValues* values = BarOf(window, bar);
    if (values == nullptr) return FALSE;
    values->Read(*info);
    return TRUE;
}

// Answers the old position; 0 can also mean that the bar was not found.
int SetScrollPos(HWND window, int bar, int position, BOOL redraw) {
    SCROLLINFO before{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    if (!GetScrollInfo(window, bar, &before)) return 0;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, position, 0};
    SetScrollInfo(window, bar, &info, redraw);
    return before.nPos;
}

int GetScrollPos(HWND window, int bar) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(window, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw) {
    // Subtracted in 64 bits so the test itself cannot overflow: 0 to 2147483647 passes, -1 to
    // 2147483647 is refused.
    if (static_cast<long long>(maximum) - minimum > 0x7FFFFFFF) return FALSE;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, minimum, maximum, 0, 0, 0};
    // The probe finds out whether the bar exists, as the answer of SetScrollInfo cannot tell
    // failure from position 0.
    SCROLLINFO probe{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    if (!GetScrollInfo(window, bar, &probe)) return FALSE;
    SetScrollInfo(window, bar, &info, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND window, int bar, int* minimum, int* maximum) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    if (minimum == nullptr || maximum == nullptr || !GetScrollInfo(window, bar, &info))
        return FALSE;
    *minimum = info.nMin;
    *maximum = info.nMax;
    return TRUE;
}

BOOL EnableScrollBar(HWND window, UINT bar, UINT arrows) {
    if (bar == SB_CTL) return static_cast<BOOL>(SendMessageA(window, SBM_ENABLE_ARROWS, arrows, 0));
    return IsWindow(window) && (bar == SB_HORZ || bar == SB_VERT || bar == SB_BOTH);
}

// Drops the values of windows' own bars; scroll bar controls hold theirs themselves.
void ResetWindowScrollBars() {
    windowBars.clear();
}
