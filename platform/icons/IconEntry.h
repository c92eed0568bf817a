#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"

// The seven looks an icon is kept in, one bit each; a request may combine them.
inline constexpr uint32_t kIconPlain = 1;
inline constexpr uint32_t kIconDarkened = 2;
inline constexpr uint32_t kIconDimmed = 4;
inline constexpr uint32_t kIconOnButtonFace = 8;
inline constexpr uint32_t kIconDarkenedOnButtonFace = 16;
inline constexpr uint32_t kIconDimmedOnButtonFace = 32;
inline constexpr uint32_t kIconHighlighted = 64;
inline constexpr uint32_t kAllIconVariants = 127;
inline constexpr int32_t kIconVariantCount = 7;

// One cached icon: its key (-1 until its first variant is placed), the strip it lives in
// (always 0), the variant bits rendered so far and the cell of each variant, in bit order.
// A cell is meaningful once its bit is present. Entries come uncleared from a size class
// of their own.
struct IconEntry {
    int32_t key;
    int16_t strip;
    int16_t present;
    ShortRect cells[kIconVariantCount];

    // The cell of one variant bit; -1 for a value that is not one of the seven bits.
    const ShortRect& GetVariantRect(uint32_t variant) const;
    ShortRect& VariantRect(uint32_t variant);
};
static_assert(sizeof(IconEntry) == 64);

// A new entry (key -1, nothing present); raises -108 when memory runs out.
IconEntry* NewIconEntry();
// Null when memory runs out, whatever frame is installed (for tests that use them up).
IconEntry* TryAllocateIconEntry();
void FreeIconEntry(IconEntry* entry);

// The position (0 to 6) of a single variant bit; -1 for any other value.
int32_t IconVariantIndex(uint32_t variant);

// The key of a resource icon: an ID with bits above the low 16 is a key already;
// otherwise the current resource file's number goes into the high half, so that equal IDs
// of different files stay apart.
int32_t MakeIconKey(int32_t id);
// Keys of icons made from bitmaps: a process-wide count from 0x80000000 up.
int32_t NewBitmapIconKey();
bool IsBitmapIconKey(int32_t key);
