#pragma once
#include "winsys/api/WinDef.h"

// Files dropped on a window that accepts them arrive as WM_DROPFILES with a drop handle
// in wParam; the receiver reads the paths and releases the handle with DragFinish.

void DragAcceptFiles(HWND window, BOOL accept);
UINT DragQueryFileA(HDROP drop, UINT index, LPSTR path, UINT capacity);
BOOL DragQueryPoint(HDROP drop, POINT* point);
void DragFinish(HDROP drop);
