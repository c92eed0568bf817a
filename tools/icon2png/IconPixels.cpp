/*
 * Expands the two bit planes of an icon, the image first and the mask second, into RGBA bytes by
 * testing one bit of each plane for every pixel.
 */
#include "tools/icon2png/IconPixels.h"

namespace {

constexpr size_t kPlaneBytes = kIconSide * kIconSide / 8;

bool BitAt(const std::string& plane, size_t offset, int x, int y) {
    const auto byte = static_cast<uint8_t>(plane[offset + size_t(y * kIconSide + x) / 8]);
    // Pixel x = 10 of row 0 lies in byte 1 under 0x80 >> 2, which is 0x20.
    return (byte & (0x80 >> (x % 8))) != 0;
}

}  // namespace

std::optional<std::vector<uint8_t>> IconPixels(const std::string& resource) {
    if (resource.size() != 2 * kPlaneBytes) return std::nullopt;
    std::vector<uint8_t> pixels;
    pixels.reserve(size_t(kIconSide * kIconSide * 4));
    for (int y = 0; y < kIconSide; ++y) {
        for (int x = 0; x < kIconSide; ++x) {
            const uint8_t grey = BitAt(resource, 0, x, y) ? 0 : 255;
            const uint8_t alpha = BitAt(resource, kPlaneBytes, x, y) ? 255 : 0;
            pixels.insert(pixels.end(), {grey, grey, grey, alpha});
        }
    }
    return pixels;
}
