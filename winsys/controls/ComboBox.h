#pragma once
#include "winsys/controls/Control.h"

// Internal to winsys: the class procedures of "COMBOBOX" and of its drop-down list
// "ComboLBox". Every combo box behaves as a drop-down list (CBS_DROPDOWNLIST): a field
// showing the selected item and a button; items may be drawn by the parent
// (CBS_OWNERDRAWFIXED, CBS_OWNERDRAWVARIABLE: WM_MEASUREITEM and WM_DRAWITEM), and
// without CBS_HASSTRINGS such items hold only their data. The list is a top-level pop-up
// window below the field (above it when the screen ends), with a scroll bar when the
// items do not fit; while it is open the combo box follows mouse and keys in a modal loop.
// A release on an item or Enter chooses it (CBN_SELENDOK, CBN_CLOSEUP, then CBN_SELCHANGE
// when the selection changed); Escape or a press outside cancels (CBN_SELENDCANCEL,
// CBN_CLOSEUP). The extended interface opens the list with the down arrow, and F4 does
// nothing; otherwise the arrows change the selection while the list is closed.
// A drop-down combo box (CBS_DROPDOWN) has an edit field (ID 1001) in place of the
// selection field: it holds the focus and the window text (a chosen item's text goes into
// it, CB_LIMITTEXT limits it), its edits are CBN_EDITUPDATE and CBN_EDITCHANGE, its focus
// CBN_SETFOCUS and CBN_KILLFOCUS, and it hands the keys that open the list to the box.
LRESULT SystemComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
