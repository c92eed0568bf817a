/*
 * Helpers for moving resolution, colours and channel counts between plug-in descriptions and
 * images. They keep no state and need no order among themselves; only the colour table loader
 * changes the image it is given.
 */
#include "images/plugins/PlugInImageSetup.h"

#include <vector>

#include "hostapi/PlugInBlocks.h"
#include "images/Image.h"
#include "images/plugins/FormatLayout.h"

namespace {

// Resolutions are 16.16 fixed point, so 72.0 is 72 * 65536 = 4718592.
constexpr int32_t kResolution72 = 72 << 16;
constexpr int32_t kLowestResolution = 1 << 16;
constexpr int32_t kResolutionLimit = 10000 << 16;

}  // namespace

int32_t SanePlugInResolution(int32_t value) {
    return value < kLowestResolution || value >= kResolutionLimit ? kResolution72 : value;
}

// The image's depth must be set beforehand, since it decides the number of entries: depth 8 gives
// 256. In indexed mode each of the three tables must hold that many bytes; in grey mode they are
// not touched.
void LoadPlugInColorTable(int16_t mode, const uint8_t* red, const uint8_t* green,
                          const uint8_t* blue, TImage& image) {
    if (mode != kPlugInModeGrey && mode != kPlugInModeIndexed) return;
    const int32_t count = 1 << image.GetDepth();
    std::vector<uint32_t> entries(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        if (mode == kPlugInModeGrey) {
            const uint32_t level = PlugInGreyLevel(i, image.GetDepth()) >> 8;
            entries[static_cast<size_t>(i)] = level << 16 | level << 8 | level;
        } else {
            // Packed with red highest: 0x12, 0x34, 0x56 become 0x00123456.
            entries[static_cast<size_t>(i)] =
                uint32_t{red[i]} << 16 | uint32_t{green[i]} << 8 | blue[i];
        }
    }
    image.SetColorTable(entries.data(), static_cast<int16_t>(count));
}

// The top byte of an entry is ignored, so entry 128 passes as 0x00808080 or 0xFF808080. Entries
// past the first 256 are not looked at.
bool HasGreyRamp(const TImage& image) {
    if (image.GetColorTable() == nullptr || image.GetColorCount() < 256) return false;
    for (uint32_t i = 0; i < 256; ++i)
        if ((image.GetColorTable()[i] & 0xFFFFFF) != (i << 16 | i << 8 | i)) return false;
    return true;
}

// With several planes the limit is the plane count. A single plane goes by its depth: 4 from 24
// bits up, 3 at 16 bits and 1 for other depths.
int16_t PlugInChannelLimit(const TImage& image) {
    if (image.GetPlaneCount() > 1) return image.GetPlaneCount();
    if (image.GetDepth() >= 24) return 4;
    return image.GetDepth() == 16 ? 3 : 1;
}
