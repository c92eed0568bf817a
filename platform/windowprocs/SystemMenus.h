#pragma once
#include <cstdint>

#include "winsys/api/WinDef.h"

class RWindow;

// A window's system menu also shows the window's own commands: the items of its context
// menu's 'CMNU' after a separator, enabled by the application's menu set-up.

// The program window of the handle (null for others) becomes the application's target
// through its own target; the menu ID is its context menu's, -1 for none.
void GetWindowMenuID(HWND window, int16_t* menuID, RWindow** object);
// Appends the 'CMNU' items of the menu ID to the menu, through a pop-up bar that is active
// meanwhile; nothing for -1. -5 when the 'CMNU' is missing; a failure deletes the bar.
void PrepareSystemMenu(HWND window, int16_t menuID, HMENU menu);
// Prepares the menu and tracks it at the screen point; the choice is posted to the window,
// as WM_SYSCOMMAND for system commands (above 0xEFFF), else as WM_COMMAND.
void ShowWindowMenuAt(HWND window, int16_t menuID, HMENU menu, POINT point);
// The window's own system menu with its commands at the screen point; on a failure the
// menu goes back to the native window.
void ShowCaptionMenu(HWND window, POINT point);
