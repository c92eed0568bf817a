/*
 * Turns a virtual key into a character or a function-key code, at most one of them nonzero. The
 * table is searched first, then the numeric-pad digits and F2 to F12 are worked out by range.
 */
#include "platform/menus/KeyTable.h"

namespace {

struct KeyCharacter {
    int8_t virtualKey;
    uint8_t character;
};

constexpr KeyCharacter kKeyCharacters[] = {
    {17, 6},    // Ctrl
    {33, 11},   // Page Up
    {34, 12},   // Page Down
    {35, 4},    // End
    {36, 1},    // Home
    {37, 28},   // Left
    {38, 30},   // Up
    {39, 29},   // Right
    {40, 31},   // Down
    {46, 127},  // Delete
    {91, 14},   // left Windows key
    {92, 15},   // right Windows key
    {93, 17},   // Applications key
    {112, 5},   // F1: help
};

constexpr int8_t kNumericPadZero = 96;
constexpr int8_t kNumericPadNine = 105;
constexpr int8_t kF2 = 113;
constexpr int8_t kF12 = 123;

}  // namespace

void MapKeyToCharacter(int32_t virtualKey, bool shift, uint8_t* character, uint8_t* keyCode,
                       bool numericPad) {
    *character = 0;
    *keyCode = 0;
    // Virtual keys from 128 to 255 turn negative here, 188 into -68 for example, and so match
    // neither the table nor the ranges below.
    const auto key = static_cast<int8_t>(virtualKey);
    for (const KeyCharacter& entry : kKeyCharacters) {
        if (entry.virtualKey != key) continue;
        *character = entry.character;
        return;
    }
    if (key >= kNumericPadZero && key <= kNumericPadNine) {
        if (numericPad) *character = static_cast<uint8_t>('0' + (key - kNumericPadZero));
        return;
    }
    // F2 is 113, which gives 2, or 18 with shift.
    if (key >= kF2 && key <= kF12) *keyCode = static_cast<uint8_t>(shift ? key - 95 : key - 111);
}
