#pragma once
#include <cstdint>

// A file decides how deeply node, master and shader blocks nest, and each reads the blocks
// inside it by recursion: one count bounds them together. At kMaxBlockReadDepth blocks a
// read still fits a cooperative thread's 256 KB stack under the sanitizers with room to
// spare (docs/node-blocks.md gives the measure); a block deeper than that fails with -36.
inline constexpr int32_t kMaxBlockReadDepth = 64;

// One level of the count, for as long as a block is read; entering beyond the limit fails
// with -36 and leaves the count as it was.
class BlockReadDepth {
public:
    BlockReadDepth();
    ~BlockReadDepth();
    BlockReadDepth(const BlockReadDepth&) = delete;
    BlockReadDepth& operator=(const BlockReadDepth&) = delete;
};
