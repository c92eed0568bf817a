#pragma once
#include "winsys/api/WinDef.h"

// Internal to winsys: writes a shown top-level window's surface into the folder named
// for surfaces, if any, as its destruction begins.
void KeepSurfaceBeforeDestroy(HWND window);
