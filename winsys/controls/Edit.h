#pragma once
#include "winsys/controls/Control.h"

// Internal to winsys: the class procedure of "EDIT", one line or many (ES_MULTILINE, lines
// ending in "\r\n"). Typing, the arrows (Shift extends the selection, Ctrl moves by words),
// Home, End, Backspace and Delete edit the text; the mouse places the caret and drags a
// selection. Cut, copy, paste and clear go through the clipboard as CF_TEXT (a password
// field never gives its text away). Each edit by the user, and WM_SETTEXT on a one-line
// field, sends EN_UPDATE then EN_CHANGE. The field keeps the window text equal to its
// own, so GetWindowTextA reads it.
LRESULT SystemEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
