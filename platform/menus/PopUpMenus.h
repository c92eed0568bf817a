#pragma once
#include <cstdint>

#include "winsys/api/WinDef.h"

class MenuItemList;
class RMenuBar;
class MenuItemPainter;
class RNativeWindow;

// Pop-up menus at a point in a window's client coordinates. While one is tracked the window
// procedures capture the chosen command instead of executing it (MenuTracking.h).

// Tracks the menu (which stays the caller's) with the button that is held. Without
// returnCommand the command the window was sent is taken from its queue and captured;
// answers the captured command, else what the tracking answered (0 for none).
int32_t TrackPopupMenuAt(HWND window, HMENU menu, int16_t h, int16_t v, bool returnCommand);

// A menu of the list's items (a separator for "-"), greyed unless enabled and checked when
// checked, in the window (the frame window when null): the chosen item's number from 1,
// 0 for none.
int16_t PopUpStringMenu(const MenuItemList& list, RNativeWindow* window, int16_t h, int16_t v);

// A menu of the view's items, each drawn by the view; unless single-column, every item after
// the first starts a new column, so the items stand in one row. The chosen item's number
// from 1, 0 for none.
int16_t PopUpMenuAt(MenuItemPainter& view, RNativeWindow* window, int16_t h, int16_t v);

// The first menu of a bar made for one pop-up (the menu set's pop-up hook): 0 when the bar
// is not a Win32 bar or has no menu.
int32_t PopUpBarMenu(RMenuBar& bar, RNativeWindow* window, int16_t h, int16_t v);

// The window's handle, the frame window's for null or a window of no platform handle.
HWND WindowOrFrame(RNativeWindow* window);
