#pragma once
#include <cstdint>

#include "winsys/api/WinDef.h"

// The window classes of native windows, each registered on the first creation of its
// kind and tried again after a failed registration. Their window bytes hold the native
// window object, one pointer slot per word the classes reserve.

// The class name of the kind, registered now when it is not yet; null for other kinds.
const char* RegisterNativeWindowClass(int16_t kind);
bool IsDocumentWindowClass(HWND window);
void SetReparenting(bool reparenting);
