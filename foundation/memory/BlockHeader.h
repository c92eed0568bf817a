#pragma once
#include <cstddef>
#include <cstdint>

// Every block, pooled or large, sits behind a 16-byte header slot so that user areas
// keep the 16-byte alignment this platform's objects need. Only the last 4 bytes of the
// slot carry the block's header (tag, class index, offset); the rest is unused.

inline constexpr size_t kHeaderSlotSize = 16;
inline constexpr size_t kBlockAlignment = 16;

enum BlockTag : uint8_t {
    kTagFreePoolBlock = 0xF3,
    kTagUsedPoolBlock = 0xA3,
    kTagLargeBlock = 0xA1,
    kTagFreedLargeBlock = 0xF1,
};

struct BlockHeader {
    uint8_t tag;
    uint8_t classIndex;
    // Used pool block: its own offset in the page; free pool block: the page offset of
    // the next free block (0 ends the chain); large block: 0.
    uint16_t offset;
};
static_assert(sizeof(BlockHeader) == 4);

inline BlockHeader* HeaderOf(void* userArea) {
    return static_cast<BlockHeader*>(userArea) - 1;
}
inline void* UserAreaOf(BlockHeader* header) {
    return header + 1;
}

inline constexpr size_t RoundUpToAlignment(size_t size) {
    return (size + kBlockAlignment - 1) & ~(kBlockAlignment - 1);
}
