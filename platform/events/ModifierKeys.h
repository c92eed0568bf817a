#pragma once

// Tests of the keys held now, on the key-state word of GetModifierKeys (ToolboxInput.h).
bool IsCommandKeyPressed();
bool IsOptionKeyPressed();
bool IsShiftKeyPressed();
bool IsCapsLockOn();
// No key sets this bit on this platform: always false.
bool IsModifierBit2Pressed();
