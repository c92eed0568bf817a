#pragma once
#include "winsys/api/WinUser.h"

// Internal to winsys: keeping focus, activation and capture consistent when windows
// are hidden, disabled or destroyed.

// The window (or one of its descendants) stops being able to hold the focus, the
// activation or the capture; they move on as Windows moves them.
void WindowHidden(HWND window);
// Forgets every reference to a window that is being destroyed, without messages.
void ForgetWindow(HWND window);
// Activates a top-level window; `how` is WA_ACTIVE or WA_CLICKACTIVE.
void ActivateTopLevel(HWND window, WORD how);
// Activates the window that should follow the given one: its owner, else the first
// visible enabled top-level window other than it; null when none.
void ActivateNextAfter(HWND window);
