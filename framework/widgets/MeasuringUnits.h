#pragma once
#include <cstdint>

#include "foundation/geometry/FixedMath.h"

class RString;

// The program's 3D measuring unit: a 1-based item of the unit menu ('CMNU' 1801), whose
// unit n has its size in internal units in 'ME3D' n - 1 (a big-endian single-precision
// float). The preferences take the current unit over once they are read; until then it
// is item 2 of 'STR#' 2010 (1 when that is missing or no number).
int16_t GetCurrent3DUnit();
void SetCurrent3DUnit(int16_t unit);

// The size of unit n as 16.16, truncated, and its menu name (empty past the menu's end).
// -5 when the unit has no 'ME3D'. Sizes that are not numbers read as 0; beyond +-32767.0
// they saturate.
void Read3DUnitEntry(int16_t unit, FixedNumber* factor, RString* name);
// The size of unit n (0: the current unit) as a double, 1.0 when it has no 'ME3D'.
double Get3DUnitFactor(int16_t unit);

// The first four bytes as a big-endian float, converted as Read3DUnitEntry converts it.
FixedNumber FixedFromBigEndianFloat(const uint8_t* bytes);
