#pragma once
#include <cstdint>

#include "foundation/resources/ResourceHandle.h"

// Command numbers are signed 16-bit values carried in 32-bit words. One with bit 15 set is
// made from a menu and an item: ((menu ID | 0x80) << 8) | item, for menu IDs below 128 and
// items counted from 1. Every other number comes from a 'CMNU' item or from a caller.

inline constexpr uint32_t kMenuBarType = FourCharCode("MBAR");
inline constexpr uint32_t kCommandMenuType = FourCharCode("CMNU");

// Menu IDs of the submenu table and of commands made from a menu and an item.
inline constexpr int16_t kMenuIdLimit = 128;
// The key byte of a 'CMNU' item that opens a submenu.
inline constexpr uint8_t kSubMenuKey = 0x1B;
// The one-character item text of a separator.
inline constexpr char kSeparatorText = '-';

constexpr bool IsMenuItemCommand(int32_t command) {
    return (static_cast<uint32_t>(command) & 0x8000) != 0;
}

constexpr int32_t MakeMenuItemCommand(int16_t menuID, int32_t item) {
    return static_cast<int32_t>(
        ((static_cast<uint32_t>(menuID) | 0x80) << 8 | static_cast<uint32_t>(item)) & 0xFFFF);
}
