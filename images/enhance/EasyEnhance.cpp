/*
 * Picks enhancement settings from an image's size, depth and resolution alone. In the resampling
 * branch the target resolution is set first, because both new sides are scaled from it.
 */
#include "images/enhance/EasyEnhance.h"

#include "foundation/geometry/FixedMath.h"
#include "images/enhance/EnhanceSettings.h"

namespace {

constexpr int32_t kLowestPlainResolution = 50 << 16;
constexpr int32_t kHighestPlainResolution = 100 << 16;
constexpr int32_t kPrintResolution = 300 << 16;
constexpr int16_t kDeepestResampledDepth = 8;
constexpr int32_t kDefaultThreshold = 32;

}  // namespace

int32_t EasyEnhanceResolution(int32_t resolution) {
    // Both limits belong to the inner range: 50 dpi gives 200, 72 gives 288 and 100 gives 400,
    // while 101 gives 300.
    if (resolution < kLowestPlainResolution || resolution > kHighestPlainResolution)
        return kPrintResolution;
    return resolution * 4;
}

int16_t ScaleToResolution(int16_t size, int32_t from, int32_t to) {
    // An unknown resolution has no ratio, so the size stays; this also keeps a zero divisor out of
    // FixedDivide.
    if (from <= 0) return size;
    FixedNumber ratio;
    const FixedNumber target{to};
    const FixedNumber source{from};
    FixedDivide(&ratio, &target, &source);
    // Adding 0x8000, one half in 16.16, rounds: 101 pixels from 200 to 300 dpi have the ratio
    // 98304 (1.5), and 151.5 becomes 152.
    const int64_t scaled = (static_cast<int64_t>(size) * ratio.raw + 0x8000) >> 16;
    // 10000 pixels at a ratio of 4 would be 40000, which does not fit 16 bits and is held at
    // 32767.
    if (scaled > INT16_MAX) return INT16_MAX;
    return static_cast<int16_t>(scaled < 0 ? 0 : scaled);
}

void EasyEnhanceSettings(int16_t width, int16_t height, int16_t depth, int32_t resolution,
                         EnhanceSettings& settings) {
    if (depth <= kDeepestResampledDepth) {
        settings.targetResolution = EasyEnhanceResolution(resolution);
        settings.newWidth = ScaleToResolution(width, resolution, settings.targetResolution);
        settings.newHeight = ScaleToResolution(height, resolution, settings.targetResolution);
        settings.resample = 1;
        settings.addColors = 0;
    } else {
        settings.newWidth = width;
        settings.newHeight = height;
        settings.targetResolution = resolution;
        settings.resample = 0;
        settings.addColors = 1;
    }
    settings.targetDepth = depth;
    settings.threshold = kDefaultThreshold;
    settings.rmlp = 0;
    settings.ntsc = 0;
    settings.systemPalette = 0;
    settings.dither = 1;
}
