/*
 * Turns an SW_ command into changes of visibility, activation and placement, and answers queries
 * about the resulting state. ShowWindow has the command translated into a ShowRequest, lets
 * ChangePlacement update the WS_MINIMIZE and WS_MAXIMIZE bits and work out a rectangle, then
 * leaves the moving and showing to SetWindowPos. The style bits in the window record are the
 * shared state that the queries read back. WM_SHOWWINDOW can destroy the window, so the record is
 * looked up again after it.
 */
#include "winsys/input/Activation.h"
#include "winsys/windows/Positioning.h"

namespace {

enum class Placement { Keep, Restore, Minimize, Maximize };

struct ShowRequest {
    bool show;
    bool activate;
    Placement placement;
};

// SW_MINIMIZE and SW_SHOWMINNOACTIVE give the same request; ShowWindow tells them apart later by
// the raw command. SW_SHOW and unlisted commands reach the default, which shows and activates the
// window where it is.
ShowRequest Interpret(int command) {
    switch (command) {
        case SW_HIDE:
            return {false, false, Placement::Keep};
        case SW_SHOWNORMAL:
        case SW_RESTORE:
        case SW_SHOWDEFAULT:
            return {true, true, Placement::Restore};
        case SW_SHOWNOACTIVATE:
            return {true, false, Placement::Restore};
        case SW_SHOWMINIMIZED:
            return {true, true, Placement::Minimize};
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
            return {true, false, Placement::Minimize};
        case SW_SHOWMAXIMIZED:
            return {true, true, Placement::Maximize};
        case SW_SHOWNA:
            return {true, false, Placement::Keep};
        default:
            return {true, true, Placement::Keep};
    }
}

// Iconic windows line up along the bottom of their parent's client area.
RECT MinimizedRect(const Window& record) {
    Window* parent = LookupWindowRecord(record.parent);
    RECT area = parent != nullptr ? parent->client : DesktopRecord().client;
    int height = area.bottom - area.top;
    int iconHeight = GetSystemMetrics(SM_CYMINIMIZED);
    // With an area 600 high and an icon height of 30, top is 570 and bottom is 600.
    return {0, height - iconHeight, GetSystemMetrics(SM_CXMINIMIZED), height};
}

// The rectangle for the new placement, with the window's style already changed; false
// when the placement stays as it is.
bool ChangePlacement(HWND window, Placement placement, RECT& target) {
    Window* record = LookupWindowRecord(window);
    bool minimized = (record->style & WS_MINIMIZE) != 0;
    bool maximized = (record->style & WS_MAXIMIZE) != 0;
    if (placement == Placement::Keep || (placement == Placement::Minimize && minimized) ||
        (placement == Placement::Maximize && maximized) ||
        (placement == Placement::Restore && !minimized && !maximized))
        return false;
    // The normal rectangle is saved only on leaving the plain state. A window going from minimized
    // to maximized keeps the older one, so a later restore does not bring back the icon's
    // rectangle.
    if (!minimized && !maximized) record->normal = record->rect;
    record->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    if (placement == Placement::Restore) {
        target = record->normal;
    } else if (placement == Placement::Minimize) {
        record->style |= WS_MINIMIZE;
        target = MinimizedRect(*record);
    } else {
        record->style |= WS_MAXIMIZE;
        MINMAXINFO info = QueryMinMaxInfo(window);
        target = {info.ptMaxPosition.x, info.ptMaxPosition.y,
                  info.ptMaxPosition.x + info.ptMaxSize.x, info.ptMaxPosition.y + info.ptMaxSize.y};
    }
    return true;
}

}  // namespace

BOOL ShowWindow(HWND window, int command) {
    Window* record = FindWindowRecord(window);
    // CreateWindowExA gives each window a parent, the desktop if nothing else, so a null parent
    // marks a record that must not be shown or hidden here.
    if (record == nullptr || record->parent == nullptr) return FALSE;
    // The return value is the earlier visibility, not success, so it has to be read before
    // anything changes.
    bool wasVisible = (record->style & WS_VISIBLE) != 0;
    ShowRequest request = Interpret(command);
    if (!request.show) {
        if (!wasVisible) return FALSE;
        SendMessageA(window, WM_SHOWWINDOW, FALSE, 0);
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    }
    if (!wasVisible) SendMessageA(window, WM_SHOWWINDOW, TRUE, 0);
    // The WM_SHOWWINDOW handler may have destroyed the window, and ChangePlacement uses the record
    // without a null check.
    if (LookupWindowRecord(window) == nullptr) return wasVisible;
    RECT target{};
    UINT flags = SWP_SHOWWINDOW | SWP_NOZORDER | (request.activate ? 0 : SWP_NOACTIVATE);
    if (ChangePlacement(window, request.placement, target)) {
        // The style bits have just changed, so SWP_FRAMECHANGED asks for the client area to be
        // recalculated even if the size stays equal.
        SetWindowPos(window, nullptr, target.left, target.top, target.right - target.left,
                     target.bottom - target.top, flags | SWP_FRAMECHANGED);
    } else {
        SetWindowPos(window, nullptr, 0, 0, 0, 0, flags | SWP_NOMOVE | SWP_NOSIZE);
    }
    if (request.placement == Placement::Minimize && IsDescendant(window, GetFocus()))
        SetFocus(nullptr);
    // Only SW_MINIMIZE passes activation on to another window; the other minimizing commands leave
    // that step out.
    if (command == SW_MINIMIZE && GetActiveWindow() == window) ActivateNextAfter(window);
    return wasVisible;
}

BOOL IsWindowVisible(HWND window) {
    return IsShownOnScreen(window);
}

BOOL IsIconic(HWND window) {
    Window* record = LookupWindowRecord(window);
    return record != nullptr && (record->style & WS_MINIMIZE) != 0;
}

BOOL IsZoomed(HWND window) {
    Window* record = LookupWindowRecord(window);
    return record != nullptr && (record->style & WS_MAXIMIZE) != 0;
}

BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement) {
    Window* record = FindWindowRecord(window);
    if (record == nullptr || placement == nullptr) return FALSE;
    bool minimized = (record->style & WS_MINIMIZE) != 0;
    bool maximized = (record->style & WS_MAXIMIZE) != 0;
    placement->length = sizeof(WINDOWPLACEMENT);
    placement->flags = 0;
    // Minimized is tested first and visibility last, so a hidden minimized window still reports
    // SW_SHOWMINIMIZED.
    placement->showCmd = minimized                           ? SW_SHOWMINIMIZED
                         : maximized                         ? SW_SHOWMAXIMIZED
                         : (record->style & WS_VISIBLE) != 0 ? SW_SHOWNORMAL
                                                             : SW_HIDE;
    placement->ptMinPosition = {-1, -1};
    placement->ptMaxPosition = {-1, -1};
    // In the plain state the saved rectangle may be out of date, because ChangePlacement refreshes
    // it only when leaving that state; the live one is used instead.
    placement->rcNormalPosition = minimized || maximized ? record->normal : record->rect;
    return TRUE;
}
