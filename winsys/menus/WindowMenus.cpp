// The menu bar of a top-level window.
#include "winsys/menus/MenuRecords.h"
#include "winsys/painting/Painting.h"
#include "winsys/windows/WindowRecords.h"

namespace {

Window* TopLevelRecord(HWND window) {
    Window* record = FindWindowRecord(window);
    // A child window is treated like an unknown one, so GetMenu gives null for it and SetMenu and
    // DrawMenuBar fail.
    return record != nullptr && (record->style & WS_CHILD) == 0 ? record : nullptr;
}

}  // namespace

HMENU GetMenu(HWND window) {
    Window* record = TopLevelRecord(window);
    return record != nullptr ? record->menu : nullptr;
}

// The frame is worked out again, so the client area shrinks or grows by the bar.
BOOL SetMenu(HWND window, HMENU menu) {
    Window* record = TopLevelRecord(window);
    // Null is accepted and takes the bar away; an unknown handle is refused before anything
    // changes. The previous menu is not destroyed.
    if (record == nullptr || (menu != nullptr && FindMenuRecord(menu) == nullptr)) return FALSE;
    record->menu = menu;
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

BOOL DrawMenuBar(HWND window) {
    if (TopLevelRecord(window) == nullptr) return FALSE;
    RedrawFrame(window);
    return TRUE;
}

BOOL HiliteMenuItem(HWND window, HMENU menu, UINT position, UINT flags) {
    ItemPlace place = FindMenuItem(menu, position, (flags & MF_BYPOSITION) != 0);
    if (place.menu == nullptr) return FALSE;
    MenuItemRecord& item = place.Item();
    // Only the highlight bit changes: a greyed, highlighted item stays greyed when flags lack
    // MF_HILITE.
    item.state = (item.state & ~MF_HILITE) | (flags & MF_HILITE);
    // An item of any other menu changes state without a redraw.
    if (GetMenu(window) == menu) DrawMenuBar(window);
    return TRUE;
}
