#pragma once
#include "winsys/api/WinMenus.h"

// Internal to winsys: tracking menus in a modal loop of their own. The loop takes every
// message, offers it to the WH_MSGFILTER hooks with MSGF_MENU, and keeps the mouse and the
// keys for the menus; everything else is dispatched. It ends on a choice, on Escape from
// the last open menu, on a click outside every menu, on EndMenu, when the window goes,
// and when no input can come any more. The window gets WM_ENTERMENULOOP, WM_INITMENU,
// WM_INITMENUPOPUP for each menu opened, WM_MENUSELECT for each selection (and the closing
// one with 0xFFFF flags), WM_EXITMENULOOP, then the choice.

// The window procedure's share of the menu bar: SC_MOUSEMENU (the point in lParam) and
// SC_KEYMENU (the typed character in lParam, 0 to select the first title, a blank for the
// system menu) track the window's bar or system menu.
void TrackWindowMenu(HWND window, WPARAM command, LPARAM lParam);
// System keys that reach the default window procedure: Alt+character, and F10 or Alt
// pressed and released alone, open the menus of the top-level window.
void HandleMenuKey(HWND window, UINT message, WPARAM wParam);
