/*
 * Turns 16-bit-per-component colours into pixel values and back. Both directions use the colour
 * table when there is one and otherwise choose the bit layout by depth, so a caller must pass the
 * same depth and table both ways. Table entries are widened before they are compared or returned.
 */
#include "images/PixelColors.h"

#include <algorithm>
#include <cstdlib>

namespace {

int32_t Distance(const RGB16& a, const RGB16& b) {
    return std::max(
        {std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
}

}  // namespace

RGB16 ExpandColorEntry(uint32_t entry) {
    return {uint16_t(((entry >> 16) & 0xFF) << 8), uint16_t(((entry >> 8) & 0xFF) << 8),
            uint16_t((entry & 0xFF) << 8)};
}

uint32_t ColorToPixelValue(int16_t depth, const uint32_t* table, int32_t count,
                           const RGB16& color) {
    if (table != nullptr && count > 0) {
        uint32_t best = 0;
        int32_t bestDistance = INT32_MAX;
        for (int32_t i = 0; i < count; ++i) {
            // White at 0xFFFF lies 255 from the entry 0x00FFFFFF, which expands to 0xFF00, so it
            // is found by nearness, not as an exact match.
            const int32_t distance = Distance(color, ExpandColorEntry(table[i]));
            if (distance == 0) return uint32_t(i);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = uint32_t(i);
            }
        }
        return best;
    }
    if (depth == 16) {
        return uint32_t(color.red >> 11) << 26 | uint32_t(color.green >> 11) << 21 |
               uint32_t(color.blue >> 11) << 16;
    }
    return uint32_t(color.red >> 8) << 16 | uint32_t(color.green >> 8) << 8 |
           uint32_t(color.blue >> 8);
}

RGB16 PixelValueToColor(int16_t depth, const uint32_t* table, int32_t count, uint32_t pixel) {
    if (table != nullptr && count > 0) {
        const uint32_t index = pixel & 0xFF;
        return index < uint32_t(count) ? ExpandColorEntry(table[index]) : RGB16{};
    }
    if (depth == 16) {
        // 0x842 repeats the five bits at shifts 11, 6 and 1: 31 gives 0xFFFE, and shifting that
        // right by 11 gives 31 again.
        auto component = [&](int shift) { return uint16_t(((pixel >> shift) & 31) * 0x842); };
        return {component(26), component(21), component(16)};
    }
    auto component = [&](int shift) { return uint16_t(((pixel >> shift) & 0xFF) * 0x101); };
    return {component(16), component(8), component(0)};
}

uint32_t ReplicatePixelValue(int16_t depth, uint32_t pixel) {
    if (depth <= 8 && depth > 0) {
        // The mask keeps stray high bits out of neighbouring pixels; at depth 4, 0xA becomes
        // 0xAAAAAAAA.
        const uint32_t mask = (1u << depth) - 1;
        uint32_t word = 0;
        for (int shift = 0; shift < 32; shift += depth) word |= (pixel & mask) << shift;
        return word;
    }
    // The pixel stands in the upper half, so 0x7C000000 gives 0x7C007C00.
    if (depth == 16) return (pixel >> 16) * 0x10001u;
    return pixel;
}
