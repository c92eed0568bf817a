#pragma once
#include <string>

#include "winsys/api/WinUser.h"

// Internal to winsys: what a window manager is told of a top-level window, read from the
// window's record (kept apart from Xlib, whose names clash with the records').
enum class ManagerRole { Normal, Dialog, Utility, PopupMenu, DropdownMenu, Tooltip, Splash };

struct ManagedWindow {
    bool valid = false;
    ManagerRole role = ManagerRole::Normal;
    bool modal = false;       // a dialog whose owner is disabled while it runs
    HWND owner = nullptr;     // the owner's top-level window
    std::string text;         // Windows-1252
    HICON bigIcon = nullptr;  // the window's icons, else its class's
    HICON smallIcon = nullptr;
    bool sizable = false;  // has a sizing border
};

ManagedWindow DescribeManagedWindow(HWND window);
// The window's limits as it answers WM_GETMINMAXINFO.
MINMAXINFO QueryManagedMinMax(HWND window);
// Menus, drop-down lists and tips: placed and stacked by winsys alone, past the manager.
bool IsPopUpRole(ManagerRole role);
