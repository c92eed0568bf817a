#pragma once
#include "winsys/api/WinDef.h"

// Internal to winsys: X key symbols in the program's terms.

// The virtual key of a key symbol, as the symbol's key on a US keyboard; 0 for none.
int VirtualKeyForKeysym(unsigned long keysym);
// The Windows-1252 character a key symbol types; 0 when it types none there.
BYTE Cp1252ForKeysym(unsigned long keysym);
