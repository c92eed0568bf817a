#pragma once
#include "winsys/api/WinDef.h"

class RWindow;

// The program window (a window of the framework's window list) whose native window has
// the handle; null for any other window. The application's toolbox client searches its
// window list.
RWindow* FindWindowObject(HWND handle);

// Calls the function with the handle of every program window that has a native window,
// oldest first, and the data.
void ForEachProgramWindow(void (*function)(HWND window, void* data), void* data);
