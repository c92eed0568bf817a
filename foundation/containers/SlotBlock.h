#pragma once
#include <cstddef>
#include <cstdint>

// The storage under element arrays and pointer lists: one block of `capacity` slots of
// `stride` bytes each, the first `count` of them in use, indexes 1-based. Every resize
// goes through the program's allocator; when it fails the block, count and capacity stay
// as they were and the call answers false (after raising -108 when the allocator itself
// did not).
struct SlotBlock {
    uint8_t* data = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;

    uint8_t* Slot(int32_t index, uint32_t stride) const {
        return data + static_cast<size_t>(index - 1) * stride;
    }

    // Reallocates to exactly `slots` slots (0 frees the block); the count is kept within.
    bool SetCapacity(int64_t slots, uint32_t stride);
    // The growth step: capacity + capacity / 16 + 10.
    bool Grow(uint32_t stride);
    bool GrowWhenFull(uint32_t stride) { return count < capacity || Grow(stride); }
    // Opens n unused slots before index `at` (1..count + 1) and counts them in use; grows
    // to exactly count + n when the capacity is smaller.
    bool OpenGap(int32_t at, int32_t n, uint32_t stride);
    // Removes slots at..at + n - 1, moving the rest down.
    void CloseGap(int32_t at, int32_t n, uint32_t stride);
    // Inserts n slots of `source` from its index `first` before `at`. The source may be
    // this block itself. Ranges are clipped to the slots that exist; a position outside
    // 1..count + 1 is ignored.
    void InsertRange(const SlotBlock& source, int32_t first, int32_t n, int32_t at,
                     uint32_t stride);
    void Free();

    // Where the bytes at `address` sit inside the block, or -1 when they are outside it.
    int64_t OffsetOf(const void* address, uint32_t stride) const;
};

// Element spacing: small elements are packed, larger ones kept 4-byte aligned.
inline uint16_t StrideForElementSize(uint16_t elementSize) {
    if (elementSize < 5) return elementSize;
    return static_cast<uint16_t>((elementSize + 3u) & ~3u);
}
