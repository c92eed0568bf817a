#pragma once
#include "winsys/windows/WindowRecords.h"

// Internal to winsys.
// WM_SIZE and WM_MOVE with the window's present client size and position.
void SendSizeAndMove(HWND window, UINT positionFlags);
// The default size limits a window is asked to confirm through WM_GETMINMAXINFO.
MINMAXINFO QueryMinMaxInfo(HWND window);
