/*
 * Builds and hands out the menus that carry a window's system commands. A window shows one of two
 * shared standard menus, one for document windows and one for the rest, until GetSystemMenu gives
 * it a copy of its own. ShownSystemMenu chooses between copy and standard, and UpdateSystemMenu
 * greys entries to fit the window's state. A shared menu keeps the greying of the last window it
 * was updated for, so it needs updating again before it is shown for another.
 */
#include "winsys/menus/SystemMenus.h"

#include <map>

#include "winsys/menus/MenuRecords.h"
#include "winsys/windows/WindowRecords.h"

namespace {

struct SystemMenuState {
    std::map<HWND, HMENU> copies;
    HMENU standard = nullptr;
    HMENU standardChild = nullptr;
};

SystemMenuState& State() {
    static SystemMenuState state;
    return state;
}

bool IsDocumentWindow(HWND window) {
    return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0;
}

// Document windows close with Ctrl+F4 and have a command to go to the next one.
HMENU MakeSystemMenu(bool documentWindow) {
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenuA(menu, MF_STRING, SC_MOVE, "&Move");
    AppendMenuA(menu, MF_STRING, SC_SIZE, "&Size");
    AppendMenuA(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenuA(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, SC_CLOSE, documentWindow ? "&Close\tCtrl+F4" : "&Close\tAlt+F4");
    if (documentWindow) {
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu, MF_STRING, SC_NEXTWINDOW, "Nex&t\tCtrl+F6");
    }
    return menu;
}

HMENU& StandardFor(HWND window) {
    return IsDocumentWindow(window) ? State().standardChild : State().standard;
}

void Enable(HMENU menu, UINT command, bool enable) {
    EnableMenuItem(menu, command, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

}  // namespace

HMENU GetSystemMenu(HWND window, BOOL revert) {
    if (FindWindowRecord(window) == nullptr) return nullptr;
    auto& copies = State().copies;
    auto found = copies.find(window);
    // Reverting drops the copy, so ShownSystemMenu falls back to the standard menu; the result is
    // null even when there was no copy.
    if (revert != FALSE) {
        if (found != copies.end()) {
            DestroyMenu(found->second);
            copies.erase(found);
        }
        return nullptr;
    }
    // A copy that has since been destroyed fails IsMenu, and a new one takes its place in the map.
    if (found != copies.end() && IsMenu(found->second)) return found->second;
    HMENU copy = MakeSystemMenu(IsDocumentWindow(window));
    copies[window] = copy;
    return copy;
}

HMENU ShownSystemMenu(HWND window) {
    auto found = State().copies.find(window);
    if (found != State().copies.end() && IsMenu(found->second)) return found->second;
    // Held by reference so that a menu made here lands in the shared slot.
    HMENU& standard = StandardFor(window);
    if (!IsMenu(standard)) standard = MakeSystemMenu(IsDocumentWindow(window));
    return standard;
}

void UpdateSystemMenu(HWND window, HMENU menu) {
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    const bool minimised = IsIconic(window) != FALSE;
    const bool maximised = IsZoomed(window) != FALSE;
    // A maximised window with a thick frame and both boxes gets Restore and Minimize enabled, and
    // Move, Size and Maximize greyed.
    Enable(menu, SC_RESTORE, minimised || maximised);
    Enable(menu, SC_MOVE, !maximised);
    Enable(menu, SC_SIZE, !maximised && !minimised && (style & WS_THICKFRAME) != 0);
    Enable(menu, SC_MINIMIZE, !minimised && (style & WS_MINIMIZEBOX) != 0);
    Enable(menu, SC_MAXIMIZE, !maximised && (style & WS_MAXIMIZEBOX) != 0);
}

void ResetSystemMenus() {
    State() = SystemMenuState{};
}
