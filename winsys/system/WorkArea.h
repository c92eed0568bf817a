#pragma once
#include "winsys/api/WinDef.h"

// Internal to winsys: the part of the screen that top-level windows maximise to, the whole
// screen unless a display host learned a smaller one from its window manager.
RECT WorkArea();
// A null or empty area gives the whole screen back.
void SetWorkArea(const RECT* area);
