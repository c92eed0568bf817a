#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/pictures/PixMapReading.h"

namespace {

// The textbook byte unpack, one byte at a time, dropping output past outSize.
std::vector<uint8_t> ReferenceUnpack(const std::vector<uint8_t>& packed, int32_t outSize) {
    std::vector<uint8_t> out;
    size_t i = 0;
    while (i + 2 <= packed.size() && int32_t(out.size()) < outSize) {
        const uint8_t flag = packed[i++];
        if (flag >= 0x80) {
            for (int32_t n = 0; n < 257 - flag && int32_t(out.size()) < outSize; ++n)
                out.push_back(packed[i]);
            ++i;
        } else {
            for (int32_t n = 0; n <= flag && i < packed.size(); ++n, ++i)
                if (int32_t(out.size()) < outSize) out.push_back(packed[i]);
        }
    }
    return out;
}

// Runs of every length both kinds, in an order set by the seed, the last one maybe cut off.
std::vector<uint8_t> MixedRuns(uint32_t seed, int32_t runs) {
    std::vector<uint8_t> packed;
    for (int32_t r = 0; r < runs; ++r) {
        seed = seed * 1103515245u + 12345u;
        const int32_t length = 1 + int32_t((seed >> 16) % 128);
        if ((seed >> 8) & 1) {
            packed.push_back(uint8_t(257 - std::max(length, 2)));
            packed.push_back(uint8_t(seed >> 24));
        } else {
            packed.push_back(uint8_t(length - 1));
            for (int32_t n = 0; n < length; ++n) packed.push_back(uint8_t(seed + 7 * n));
        }
    }
    return packed;
}

// Long and short runs close to either end of the output and of the packed bytes, where the
// unpack must stop its wide steps. Both sides sit in blocks of their exact size (a vector
// made at its size allocates no more), so that the sanitizer sees any byte read or written
// past them.
TEST(UnpackBitsTest, MatchesTheTextbookUnpackAtEveryEdge) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        std::vector<uint8_t> packed = MixedRuns(seed, 1 + int32_t(seed % 12));
        if (seed % 3 == 0)
            packed.erase(packed.end() - ptrdiff_t(seed % 17 % packed.size()), packed.end());
        const std::vector<uint8_t> exactPacked(packed);
        const int32_t full = int32_t(ReferenceUnpack(packed, 1 << 20).size());
        for (int32_t fromFull : {-full, 1 - full, -full / 2, -15, -1, 0, 1, 40}) {
            const int32_t outSize = std::max(full + fromFull, 0);
            const std::vector<uint8_t> expected = ReferenceUnpack(packed, outSize);
            std::vector<uint8_t> out(static_cast<size_t>(outSize));
            const int32_t written =
                UnpackBits(exactPacked.data(), int32_t(packed.size()), out.data(), outSize, 1);
            ASSERT_EQ(written, int32_t(expected.size())) << "seed " << seed << " size " << outSize;
            out.resize(size_t(written));
            EXPECT_EQ(out, expected) << "seed " << seed << " size " << outSize;
        }
    }
}

}  // namespace
