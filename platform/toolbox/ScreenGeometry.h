#pragma once
#include "foundation/geometry/ShortRect.h"
#include "winsys/api/WinDef.h"

class RWindow;

// The screen and the frame window in the 16-bit rectangles of the framework. Coordinates
// beyond 16 bits are clamped to -32767..32767.

void RectToShortRect(const RECT& rect, ShortRect* result);
void ShortRectToRect(const ShortRect& rect, RECT* result);

// The whole screen; there is one, so the first screen and the main screen are the same.
void GetScreenRect(ShortRect* rect);
void GetMainScreenRect(ShortRect* rect);
bool GetFirstScreenRect(ShortRect* rect);

// The client area of the frame's document client window; when that is empty, the frame
// window's client area below its menu bar.
void GetFrameClientArea(ShortRect* rect);
// The same area on the screen.
void GetDocumentAreaScreenRect(ShortRect* rect);
// Where a maximised frame's client area starts past the screen edge; (0, 0) otherwise.
void GetMaximizedFrameOffset(ShortPoint* offset);

// The taskbar window, searched for once and then remembered (also when absent).
HWND FindTaskbarWindow();
// The search itself: the first top-level window of the taskbar's class, null when none.
HWND SearchTaskbarWindow();

// The program's window under a screen point; null over foreign windows and the desktop.
RWindow* GetWindowUnderPoint(ShortPoint point);
