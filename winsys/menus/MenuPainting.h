#pragma once
#include "winsys/api/WinUser.h"
#include "winsys/menus/MenuRecords.h"

// Internal to winsys: drawing menus. Items show in the menu colours; a highlighted item
// (MFS_HILITE) in the selection colours; greyed items in the grey text colour.

// Paints the window's menu bar into its frame, when it has one.
void PaintMenuBar(HWND window);

// The window class of pop-up menus; its windows show the menu in GWLP_USERDATA.
LPCSTR PopupMenuClass();
