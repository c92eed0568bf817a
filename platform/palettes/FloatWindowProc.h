#pragma once
#include "winsys/api/WinDef.h"

// The window procedure of "FloatWindow", the class of floating palettes.
LRESULT FloatWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
