#pragma once
#include "winsys/api/WinDef.h"

// The window procedures of document windows (MDI children of class "Document") and of
// plain windows (movable dialogs, class "MoveableDialog").
LRESULT DocumentWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A shown plain window is modal: while any is shown the frame window and every program
// window other than the plain windows shown are disabled. The count never goes below 0.
int GetModalWindowCount();
void ResetModalWindowCount();

// The three-dimensional frame of plain windows on systems before the newer shell look,
// painted over the system's frame.
void PaintThreeDFrame(HWND window);
