/*
 * Fills events from key and character messages and keeps the two memories they need between
 * messages: the repeat record of the last key down and the pending byte of a double-byte
 * character. A key down updates the record and clears the pending byte, the characters that follow
 * are joined through that byte, and a key up closes the record. The answers of the key-up and
 * character functions steer what TranslateRow does with the message and its event.
 */
#include "platform/events/KeyEvents.h"

#include "foundation/events/REvent.h"
#include "foundation/strings/DoubleByte.h"
#include "platform/events/InputState.h"
#include "platform/events/RWinEvent.h"
#include "platform/menus/KeyTable.h"
#include "winsys/api/WinUser.h"

namespace {

// Bit 30 of a key message's lParam is set when the key was down before the message, which marks
// auto-repeat.
constexpr intptr_t kPreviousKeyState = intptr_t{1} << 30;
// An Alt release this soon after the last key down still opens the menu bar.
constexpr uint32_t kQuickAltRelease = 299;

bool WasAlreadyDown(const NativeMessage& message) {
    return (message.lParam & kPreviousKeyState) != 0;
}

bool IsDigit(uint8_t character) {
    return character >= '0' && character <= '9';
}

void RememberKeyDown(uint8_t character, uint32_t time) {
    KeyRepeatRecord& record = GetKeyRepeatRecord();
    // The same character while its key is held counts as a repeat and keeps the time of the first
    // press.
    if (record.keyDown != 0 && record.character == character) {
        record.repeat = 1;
        return;
    }
    record.character = character;
    record.lastKeyDownTime = time;
    record.keyDown = 1;
    record.repeat = 0;
}

}  // namespace

void TranslateKeyDown(REvent* event) {
    const NativeMessage& message = event->nativeMessage;
    const auto virtualKey = static_cast<int32_t>(message.wParam);
    // Comes first, because the choice of character below reads the Ctrl and Shift flags it fills.
    ReadEventModifiers(event, true);
    event->kind = kKeyDownEvent;
    uint8_t character = 0;
    uint8_t keyCode = 0;
    // Ctrl keys carry their key's own character, so that they can be routed as command keys.
    if (event->commandKeyDown)
        character = static_cast<uint8_t>(MapVirtualKeyA(UINT(message.wParam), MAPVK_VK_TO_CHAR));
    // Also reached with Ctrl held when the key has no character of its own.
    if (character == 0)
        MapKeyToCharacter(virtualKey, event->shiftKeyDown, &character, &keyCode, false);
    event->character = character;
    event->keyCode = keyCode;
    RememberKeyDown(character, message.time);
    if (WasAlreadyDown(message)) {
        event->kind = kAutoKeyEvent;
        event->autoRepeat = true;
        GetKeyRepeatRecord().repeat = 1;
    }
    // A new key starts a new character, so a lead byte left over from before is not joined to it.
    SetPendingByte(0);
}

bool TranslateKeyUp(REvent* event) {
    const NativeMessage& message = event->nativeMessage;
    const auto virtualKey = static_cast<int32_t>(message.wParam);
    event->kind = kKeyUpEvent;
    uint8_t character = 0;
    uint8_t keyCode = 0;
    MapKeyToCharacter(virtualKey, false, &character, &keyCode, false);
    // A key without a character reports its virtual key code, sign-extended from 8 bits: 0x70
    // stays 0x0070, but 0xA0 becomes 0xFFA0.
    event->character =
        character != 0 ? character : static_cast<uint16_t>(static_cast<int8_t>(virtualKey));
    event->keyCode = keyCode;
    KeyRepeatRecord& record = GetKeyRepeatRecord();
    // Cleared before the modifiers are read, so a key-up event is not marked as a repeat.
    record.keyDown = 0;
    record.repeat = 0;
    ReadEventModifiers(event, true);
    if (virtualKey != VK_MENU) return false;
    // With the last key down at 1000 ms, an Alt release at 1299 passes and one at 1300 does not,
    // unless the last character was a digit, as when a character is entered by its number with Alt
    // held.
    return message.time - record.lastKeyDownTime <= kQuickAltRelease || IsDigit(record.character);
}

bool TranslateCharacter(REvent* event) {
    NativeMessage& message = event->nativeMessage;
    SetActiveWindow(static_cast<HWND>(message.window));
    event->kind = kKeyDownEvent;
    const auto byte = static_cast<uint8_t>(message.wParam);
    event->character = byte;
    // Emptied until the character is known to be complete; after a lead byte it stays 0, and the
    // second byte's message gets the joined value.
    message.wParam = 0;
    const uint8_t pending = GetPendingByte();
    // With 0x81 pending as a lead byte, a following 0x40 gives 0x4081.
    if (CharByteCount(pending) == 2) {
        // The second byte goes into the high half, the lead byte stays in the low half.
        event->character = static_cast<uint16_t>(byte << 8 | pending);
        SetPendingByte(0);
        message.wParam = event->character;
    } else {
        SetPendingByte(byte);
        if (CharByteCount(byte) == 1) message.wParam = byte;
    }
    if (WasAlreadyDown(message)) {
        event->kind = kAutoKeyEvent;
        // Set before the modifiers are read, so that autoRepeat comes out true for this event.
        GetKeyRepeatRecord().repeat = 1;
    }
    event->SetMenusChanged(true);
    ReadEventModifiers(event, true);
    const bool controlCharacter = event->character < 32;
    // Ctrl with a letter also yields a control character, such as 3 for Ctrl+C. The key down has
    // already carried that key as a command, so its character is refused here.
    return message.message == WM_SYSCHAR || !(event->commandKeyDown && controlCharacter);
}
