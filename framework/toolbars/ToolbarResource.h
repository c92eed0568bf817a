#pragma once
#include <cstdint>
#include <vector>

#include "foundation/strings/FixedStrings.h"

class RReadStream;

// The 'TBAR' layout, big-endian: the tool-set name (a length byte and its characters),
// a 16-bit entry count, then per entry the command, the key and the menu command (16 bits
// each) and the title (a length byte and its characters). Commands -2 and -3 open and
// close a tool with variants, -1 ends a group.
inline constexpr uint32_t kToolbarResourceType = 0x54424152;  // 'TBAR'
inline constexpr int16_t kBeginVariantsEntry = -2;
inline constexpr int16_t kEndVariantsEntry = -3;
inline constexpr int16_t kEndGroupEntry = -1;

struct ToolbarEntry {
    int16_t command = 0;
    int16_t key = 0;
    int16_t menuCommand = -1;
    RString31 title;
};

struct ToolbarResourceData {
    RString63 name;
    std::vector<ToolbarEntry> entries;
};

// Reads and checks the whole resource before anything is handed on: a count or a text
// that runs past the data raises -39, a name above 63 or a title above 31 characters
// (after the platform's variant is picked) -7. On failure the data stays empty.
ToolbarResourceData ReadToolbarResource(RReadStream& stream);
