#pragma once
#include <cstdint>

#include "foundation/geometry/FixedMath.h"
#include "winsys/api/WinPrint.h"

// Paper sizes in points (16.16) for the drivers' paper codes; false for a code without
// one (24 to 26, and above 41).
bool PaperSizeForCode(int16_t code, FixedNumber* width, FixedNumber* height);

// The paper that a device mode describes, in points: the default US letter, the named
// paper, or the paper's width and length in tenths of millimetres; swapped in landscape
// and divided by the scale (in percent).
void PaperSizeOfMode(const DEVMODEA& mode, FixedNumber* width, FixedNumber* height);
