#pragma once
#include <vector>

#include "winsys/api/WinGDI.h"
#include "winsys/menus/MenuRecords.h"

// Internal to winsys: where menu items lie. A menu bar is one line of titles across the
// window's frame, just above the client area; a pop-up menu is a column of items with
// their shortcut texts (after a tab) aligned on the right.

// The bar's rectangle in window coordinates; empty when the window shows no bar.
RECT MenuBarRect(HWND window);
// Each item's rectangle: bar items in window coordinates, pop-up items in the pop-up
// window's client coordinates.
std::vector<RECT> BarItemRects(HWND window, HMENU menu);
std::vector<RECT> PopupItemRects(HMENU menu);
// The client size a pop-up window needs.
SIZE PopupSize(HMENU menu);
// Both at once, with the x of each bar between columns.
struct PopupLayout {
    std::vector<RECT> rects;
    SIZE size{0, 0};
    std::vector<int> bars;
};
PopupLayout LayOutPopup(HMENU menu);
// Owner-drawn items take the size their owner answers to WM_MEASUREITEM; asked each time
// the menu opens.
void MeasureOwnerDrawnItems(HMENU menu, HWND owner);
// The index of the item under the point, -1 for none.
int ItemAt(const std::vector<RECT>& rects, POINT point);
// The character after the item's single "&", upper case; 0 when it has none.
char MnemonicOf(const MenuItemRecord& item);

// The font menus are drawn in, selected into the DC.
HGDIOBJ SelectMenuFont(HDC dc);
