#pragma once
#include "winsys/api/WinDef.h"

class RMenuItemText;

// The owner-drawn text items of the program's menus (their item datum is an
// RMenuItemText): a text, a tab and a shortcut column, drawn in the menu font with the
// menu's own colours and check mark. The window procedures hand the measure and draw
// records of menu items here; items of the program's pop-up lists are drawn by the native
// controls.

struct MenuItemLook {
    bool selected = false;
    bool greyed = false;
    bool checked = false;
};

// The width of the text before the tab plus that of the text after it plus 24, and the
// height of the text, in the menu font.
void MeasureOwnerDrawnMenuItem(const RMenuItemText& item, UINT* width, UINT* height);
// Fills the item's rectangle and draws its check mark and both text columns.
void DrawOwnerDrawnMenuItem(HDC dc, const RECT& rect, const RMenuItemText& item,
                            const MenuItemLook& look);
