#pragma once
#include <cstdint>

#include "foundation/menus/MenuCommands.h"
#include "foundation/strings/FixedStrings.h"

class RReadStream;

// Readers of the menu resources (every number big-endian).
//
// 'MBAR': a 16-bit count N, then N 'CMNU' IDs in the order of the bar.
//
// 'CMNU': the menu ID (16 bits), width and height (32 bits), definition procedure (16
// bits), filler (16 bits) and enable flags (32 bits), all unused; the title as a counted
// string; then the items until an item text of length 0. Each item: its counted text ("-"
// is a separator), icon, key, mark and style bytes, one pad byte when the position is then
// odd, and the 32-bit command number. The key 0x1B marks an item that opens a submenu, whose
// ID is the mark.
//
// Data that ends early raises -39 (the stream's readers do so), and the readers then answer
// as if the list had ended, so that a caller without a catch frame stops cleanly.

// One item as stored; the text has its platform variant selected.
struct MenuResourceItem {
    RString255 text;
    uint8_t icon = 0;
    uint8_t key = 0;
    uint8_t mark = 0;
    uint8_t style = 0;
    int32_t command = 0;

    bool IsSeparator() const {
        return text.GetByteLength() == 1 && text.GetBuffer()[0] == kSeparatorText;
    }
    bool OpensSubMenu() const { return key == kSubMenuKey; }
};

// Reads the header and the title (its platform variant selected); answers the menu ID.
int16_t ReadMenuHeader(RReadStream& stream, RString& title);

// Reads the next item's text: false at the empty text that ends the list. A stored text
// whose first character is NUL reads with a blank in its place.
bool ReadMenuItemText(RReadStream& stream, MenuResourceItem& item);
// Reads the rest of the item whose text was just read; false when the data ended.
bool ReadMenuItemFields(RReadStream& stream, MenuResourceItem& item);
// Both of the above.
bool ReadMenuItem(RReadStream& stream, MenuResourceItem& item);

// Reads the count of an 'MBAR' and checks that the data holds that many IDs (-39 when not,
// and the answer is 0); ReadBigEndianShort then reads each ID.
int32_t ReadMenuBarCount(RReadStream& stream);
