#pragma once
#include "winsys/api/WinDef.h"

// The message handling that every program window procedure shares. Each answers whether
// it handled the message; when it did, the procedure returns the result it wrote.

// Run first: while a window is re-parented its activation and paints are answered at once;
// while a native control or a pop-up menu of the program tracks the mouse, only what the
// tracking needs goes on (owner-drawn items, scrolling, menu commands, which a pop-up
// tracking captures), and everything else is answered 0.
bool FilterModalMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// After FilterModalMessage: builds the events of input and window changes (the translation
// decides whether each is handled at once, queued or freed) and answers erasure, mouse
// activation while quit is blocked, the size limits and the grow box of program windows.
bool HandleCommonWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                               LRESULT* result);

// The colours of controls and dialogs while the settings ask for grey backgrounds.
bool HandleControlColors(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Whether the program is the active application (the frame window's WM_ACTIVATEAPP).
bool IsApplicationActive();
void SetApplicationActive(bool active);
