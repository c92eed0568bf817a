/*
 * Tests single bits of the word from GetModifierKeys, read afresh on each call, so no state is
 * kept here. The command key is Ctrl and the option key is Alt.
 */
#include "platform/events/ModifierKeys.h"

#include "platform/toolbox/ToolboxInput.h"

namespace {

constexpr uint16_t kModifierBit2 = 2;

bool IsBitSet(uint16_t bit) {
    return (GetModifierKeys() & bit) != 0;
}

}  // namespace

bool IsCommandKeyPressed() {
    return IsBitSet(kControlKeyDown);
}
bool IsOptionKeyPressed() {
    return IsBitSet(kAltKeyDown);
}
bool IsShiftKeyPressed() {
    return IsBitSet(kShiftKeyDown);
}
bool IsCapsLockOn() {
    return IsBitSet(kCapsLockOn);
}
bool IsModifierBit2Pressed() {
    return IsBitSet(kModifierBit2);
}
