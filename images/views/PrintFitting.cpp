/*
 * Works out where an image lands on a printed page. The page's points and the image's pixels are
 * both turned into printer pixels, and the image is scaled down only if its own size passes an
 * edge. The arithmetic is 64-bit, and only the final edges are cut to 16 bits.
 */
#include "images/views/PrintFitting.h"

#include <cstdint>

namespace {

constexpr int64_t kOne = 0x10000;
constexpr int64_t kPointsPerInch = 72;

int16_t ToShort(int64_t value) {
    if (value > INT16_MAX) return INT16_MAX;
    if (value < INT16_MIN) return INT16_MIN;
    return static_cast<int16_t>(value);
}

}  // namespace

ShortRect FitImageToPage(const PrintPage& page, int32_t width, int32_t height,
                         FixedNumber resolution) {
    // These values are divisors further down or would give an empty result, so the answer is an
    // empty rectangle.
    if (page.dpi <= 0 || width <= 0 || height <= 0 || resolution <= 0) return {};
    // Points (16.16) to whole printer pixels.
    auto toPixels = [&](int64_t points) { return points * page.dpi / kPointsPerInch / kOne; };
    // kOne is one point in 16.16, taken off each side.
    const int64_t top = page.rect[0] + kOne;
    const int64_t left = page.rect[1] + kOne;
    const int64_t bottom = page.rect[2] - kOne;
    const int64_t right = page.rect[3] - kOne;
    if (bottom <= top || right <= left) return {};
    const int64_t areaTop = toPixels(top);
    const int64_t areaLeft = toPixels(left);
    const int64_t areaBottom = toPixels(bottom);
    const int64_t areaRight = toPixels(right);
    // The image's own size at the printer's resolution.
    const int64_t imageWidth = int64_t{width} * kOne * page.dpi / resolution;
    // 600 image pixels at 150 dpi on a 300 dpi printer become 1200.
    const int64_t imageHeight = int64_t{height} * kOne * page.dpi / resolution;
    int64_t destinationRight = areaLeft + imageWidth;
    int64_t destinationBottom = areaTop + imageHeight;
    if (destinationRight > areaRight || destinationBottom > areaBottom) {
        // Ratios as 16.16 numbers of the area's pixels to the image's own pixels; the
        // smaller one keeps the proportions and the image inside.
        const int64_t widthRatio = (right - left) * page.dpi / kPointsPerInch / width;
        const int64_t heightRatio = (bottom - top) * page.dpi / kPointsPerInch / height;
        // The smaller ratio belongs to the tighter side, which gets the area's edge exactly; the
        // other is rounded to the nearest pixel. With an area 2250 wide and an image of 4500 by
        // 3000, a width ratio of one half gives a height of 1500.
        if (widthRatio <= heightRatio) {
            destinationRight = areaRight;
            destinationBottom = areaTop + (int64_t{height} * widthRatio + kOne / 2) / kOne;
        } else {
            destinationBottom = areaBottom;
            destinationRight = areaLeft + (int64_t{width} * heightRatio + kOne / 2) / kOne;
        }
    }
    return {ToShort(areaTop), ToShort(areaLeft), ToShort(destinationBottom),
            ToShort(destinationRight)};
}
