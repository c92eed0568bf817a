#pragma once
#include "winsys/api/WinDef.h"

// Internal to winsys: the characters of the keys on a US keyboard.
struct KeyModifiers {
    bool shift;
    bool capsLock;
    bool control;
};

// The character a key down types, or 0 when it types none.
BYTE CharacterForKey(int virtualKey, KeyModifiers modifiers);
// The character on the key cap: letters in upper case, symbols unshifted; 0 for none.
BYTE UnshiftedCharacter(int virtualKey);
