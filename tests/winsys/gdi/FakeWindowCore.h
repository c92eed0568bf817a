#pragma once
#include "winsys/WindowHost.h"
#include "winsys/gdi/WindowDC.h"

// Test windows: a white surface of the given size whose client area is `client`.
HWND MakeFakeWindow(int32_t width, int32_t height, const RECT& client);
void DestroyFakeWindow(HWND window);
