#pragma once
#include <cstdint>

#include "winsys/api/WinDef.h"

// Lets the user choose a colour, starting from the high bytes of the three 16-bit
// components; answers whether one was chosen, each component then the chosen 8-bit value
// x 256. The custom colours offered are 16 shades of blue.
bool ChooseColorDialog(uint16_t* red, uint16_t* green, uint16_t* blue, HWND owner = nullptr);
