#pragma once
#include <vector>

#include "winsys/api/WinUser.h"
#include "winsys/dialogs/FileDialogPaths.h"

// Internal to winsys: the list of a file dialog's folder, a system class ("FileDialogList").
// Each row shows an entry's name beside a folder or a file mark. A click selects one row;
// with LBS_EXTENDEDSEL a click with Ctrl adds or removes a row and one with Shift selects
// the rows from the last one clicked. The arrows, Page Up, Page Down, Home and End move
// the selection; the wheel and the scroll bar move the rows. The parent hears LBN_SELCHANGE
// when the selection changes and LBN_DBLCLK on a double click (after the click's selection).
// It answers the list-box messages LB_GETCOUNT, LB_GETTEXT, LB_GETTEXTLEN, LB_GETITEMDATA
// (1 for a folder), LB_GETSEL, LB_SETSEL, LB_GETSELCOUNT, LB_GETSELITEMS, LB_GETITEMRECT,
// LB_ADDSTRING (a file), LB_DELETESTRING and LB_RESETCONTENT. The same list is the system's
// list-box class, which the old-style dialog templates name for their lists.
constexpr char kFileListClass[] = "FileDialogList";
constexpr char kListBoxClass[] = "LISTBOX";
LRESULT FileListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Replaces the rows, none selected, the first on top.
void SetFileListEntries(HWND list, std::vector<FileDialogEntry> entries);
// The selected rows in their order.
std::vector<FileDialogEntry> SelectedFileListEntries(HWND list);
