#pragma once
#include "foundation/geometry/ShortRect.h"
#include "foundation/utilities/UITextStyle.h"
#include "winsys/api/WinDef.h"

// The program's tool tip: one small borderless pop-up window that sizes itself to its
// text and paints it on the tool-tip colours. At most one tip exists; showing a tip
// destroys the previous one. Callers decide when a tip shows, where and with which text.

inline constexpr char kToolTipClassName[] = "KVToolTips";

// Registers the tip's window class at start-up; raises -1 when that fails.
void RegisterToolTipClass();

// Shows a tip with the text at a screen point. (-1, -1) puts it below the cursor; -1 in v
// only, 30 pixels right of the cursor; -1 in h only, 30 pixels below it. The tip is kept
// on the screen, above the cursor when there is no room below. With a text style the tip
// draws in the style's font; such a tip is not shown on versions before 4.00. An empty
// text shows nothing.
void ShowToolTip(ShortPoint point, const char* text, const UITextStyle* style);
// Destroys the tip, and its font when that was made for it.
void HideToolTip();
// The tip's window; null when there is none.
HWND GetToolTipWindow();

LRESULT ToolTipWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
