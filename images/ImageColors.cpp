/*
 * Converts between 16-bit colour components and pixel values, and derives the fill value of new
 * tiles from the background. An image with a colour table uses indexes. Without one, 16-bit pixels
 * hold three 5-bit components in the upper half of the word, and other depths use 0x00RRGGBB.
 */
#include <algorithm>
#include <climits>

#include "images/Image.h"

namespace {

uint32_t EntryOf(const RGB16& color) {
    return static_cast<uint32_t>(color.red >> 8) << 16 |
           static_cast<uint32_t>(color.green >> 8) << 8 | color.blue >> 8;
}

// The largest single component difference, not the sum: differences of 0x1000, 0x3000 and 0 give
// 0x3000.
int32_t Distance(const RGB16& a, const RGB16& b) {
    auto difference = [](uint16_t x, uint16_t y) { return x > y ? x - y : y - x; };
    return std::max(
        {difference(a.red, b.red), difference(a.green, b.green), difference(a.blue, b.blue)});
}

// The pixel value repeated over a 32-bit word.
uint32_t Replicate(uint32_t pixel, int16_t bitsPerPixel) {
    if (bitsPerPixel >= 32) return pixel;
    // The pixel sits in the upper half, so that half is copied down: 0x7C000000 becomes
    // 0x7C007C00.
    if (bitsPerPixel == 16) return (pixel & 0xFFFF0000u) | (pixel >> 16);
    const uint32_t mask = (1u << bitsPerPixel) - 1;
    uint32_t word = 0;
    // An 8-bit 0x2A becomes 0x2A2A2A2A. The bit count must be above zero, or the loop would not
    // end.
    for (int32_t bit = 0; bit < 32; bit += bitsPerPixel)
        word = word << bitsPerPixel | (pixel & mask);
    return word;
}

}  // namespace

RGB16 TImage::PixelToRGB(uint32_t pixel) const {
    RGB16 color;
    if (colorTable_ != nullptr) {
        GetColorEntryRGB(static_cast<int32_t>(pixel & 0xFF), &color);
        return color;
    }
    if (bitsPerPixel_ == 16) {
        auto component = [&](int shift) {
            // The factor repeats the five bits at shifts 11, 6 and 1, so 31 becomes 0xFFFE.
            return static_cast<uint16_t>(((pixel >> shift) & 0x1F) * 0x842);
        };
        return {component(26), component(21), component(16)};
    }
    return {static_cast<uint16_t>(((pixel >> 16) & 0xFF) * 0x101),
            static_cast<uint16_t>(((pixel >> 8) & 0xFF) * 0x101),
            static_cast<uint16_t>((pixel & 0xFF) * 0x101)};
}

uint32_t TImage::RGBToPixel(const RGB16& color) const {
    if (colorTable_ != nullptr) {
        int32_t best = 0;
        int32_t bestDistance = INT32_MAX;
        // Stops early on an exact match; among equally near entries the lowest index wins.
        for (int32_t i = 0; i < colorCount_ && bestDistance > 0; ++i) {
            RGB16 entry;
            GetColorEntryRGB(i, &entry);
            const int32_t distance = Distance(color, entry);
            if (distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        return static_cast<uint32_t>(best);
    }
    if (bitsPerPixel_ == 16)
        return static_cast<uint32_t>(color.red >> 11) << 26 |
               static_cast<uint32_t>(color.green >> 11) << 21 |
               static_cast<uint32_t>(color.blue >> 11) << 16;
    return EntryOf(color);
}

void TImage::SetBackgroundColor(const RGB16& color) {
    background_ = color;
    // Depends on the present table and depth, so it must run again after either changes.
    fillValue_ = Replicate(RGBToPixel(color), bitsPerPixel_);
}
