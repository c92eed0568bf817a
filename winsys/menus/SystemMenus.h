#pragma once
#include "winsys/api/WinMenus.h"

// Internal to winsys: the system menus of windows.

// The window's system menu as it shows: its own copy, or the standard one for its kind
// (made on first use and shared).
HMENU ShownSystemMenu(HWND window);
// Greys the commands that the window's state rules out (restore while normal, moving
// and sizing while maximised, the missing caption buttons).
void UpdateSystemMenu(HWND window, HMENU menu);
void ResetSystemMenus();
