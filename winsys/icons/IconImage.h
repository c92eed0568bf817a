#pragma once
#include <cstdint>
#include <vector>

#include "winsys/api/WinDef.h"

// Internal to winsys: the icon scaled to a square of the side, as 0xAARRGGBB pixels rows
// top to bottom, transparent where its mask keeps the ground (inverting pixels included);
// empty for no icon.
std::vector<uint32_t> IconImage(HICON icon, int side);
