#pragma once
#include <cstdint>

// The program's own characters for keys that type none: arrows, paging, Delete, the
// Windows keys and help on F1, with key codes 2 to 12 for F2 to F12 (18 to 28 with shift).
// Character and key code are 0 when the table has nothing for the key; numeric-pad digits
// give their digit only when numericPad is set.
void MapKeyToCharacter(int32_t virtualKey, bool shift, uint8_t* character, uint8_t* keyCode,
                       bool numericPad);
