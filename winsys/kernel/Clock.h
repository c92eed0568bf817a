#pragma once
#include "winsys/api/WinDef.h"

// Internal to winsys: the clock behind GetTickCount.
bool IsClockVirtual();
// Moves a virtual clock forward to the given time; a real clock ignores it.
void JumpVirtualClockTo(DWORD time);
// True when time a is at or after time b, across the 32-bit wrap.
inline bool IsAtOrAfter(DWORD a, DWORD b) {
    return static_cast<int32_t>(a - b) >= 0;
}
