#pragma once
#include "winsys/api/WinDef.h"

// Moves the window so that it is centred on the screen: half the difference of the screen's
// and the window's size, rounded down.
void CenterWindowOnScreen(HWND window);
