#pragma once
#include "winsys/api/WinUser.h"

// Internal to winsys: the procedure of the "MDICLIENT" class.
LRESULT MdiClientProc(HWND client, UINT message, WPARAM wParam, LPARAM lParam);
