#pragma once
#include "winsys/windows/WindowRecords.h"

// Internal to winsys: class lookup. A name is a string or an atom; names compare
// without regard to case. A class of the given instance comes first, then global
// classes, then the system's own (which any instance may use).
WindowClass* FindWindowClass(LPCSTR name, HINSTANCE instance);
