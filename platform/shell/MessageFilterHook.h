#pragma once
#include "winsys/api/WinKeys.h"
#include "winsys/api/WinUser.h"

// The message filter of the program thread's menu loops. Left and right arrow key downs
// with the command key held are swallowed. While the program tracks a pop-up menu of its
// own, those keys close it instead: the key is remembered for the tracking, and an
// Escape down and up go to the tracking window. Everything else goes on to the next hook.
void InstallMessageFilterHook();
void RemoveMessageFilterHook();

// The window that tracks the program's own pop-up menu; null when none does.
void SetOwnPopupMenuWindow(HWND trackingWindow);
// The arrow key that closed the pop-up menu (VK_LEFT or VK_RIGHT), 0 for none; taking it
// forgets it.
WPARAM TakeArrowKeyThatClosedMenu();
