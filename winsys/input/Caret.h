#pragma once
#include <optional>

#include "winsys/api/WinDef.h"

// Internal to winsys: the caret's side of the message queue and of painting.

// Turns the caret over when its blink time has passed on the clock; called whenever a
// message loop looks at an empty queue.
void BlinkCaret();
// When the caret next turns over; none when it is not shown.
std::optional<DWORD> NextCaretBlink();
// BeginPaint takes the caret off the window it paints, EndPaint puts it back.
void HideCaretForPaint(HWND window);
void ShowCaretAfterPaint(HWND window);
// The window that owns the caret, null when there is none.
HWND CaretOwner();
void ResetCaret();
