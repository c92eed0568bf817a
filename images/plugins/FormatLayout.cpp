/*
 * Judges the numbers in a plug-in's FormatBlock before pixels move: which image layout its mode,
 * depth and planes call for, which image channel each band plane goes to, and whether a band lies
 * inside the image with rows long enough for its samples. What does not fit raises kFailGeneral.
 * The functions share no state and never touch the pixel data.
 */
#include "images/plugins/FormatLayout.h"

#include "foundation/failure/Failure.h"

namespace {

constexpr int16_t kLargestPlaneCount = 16;

constexpr PlugInImageLayout kNoLayout = {0, 0};

// The return value lets a caller refuse in a single return statement.
PlugInImageLayout Refuse(int32_t message = 0) {
    RaiseFailure(kFailGeneral, message);
    return kNoLayout;
}

bool IsSampleDepth(int16_t depth) {
    return depth == 1 || depth == 2 || depth == 4 || depth == 8;
}

}  // namespace

PlugInImageLayout LayoutForPlugInImage(const FormatBlock& block) {
    if (block.imageWidth > kLargestPlugInSide || block.imageHeight > kLargestPlugInSide)
        return Refuse(kTooLargeMessage);
    if (block.imageWidth <= 0 || block.imageHeight <= 0) return Refuse();
    switch (block.imageMode) {
        case kPlugInModeBitmap:
            return {1, 1};
        case kPlugInModeGrey:
        case kPlugInModeIndexed:
            if (!IsSampleDepth(block.depth)) return Refuse();
            return {block.depth, 1};
        case kPlugInModeRGB:
            if (block.planes < 1) return Refuse();
            if (block.planes <= 3) {
                if (block.depth != 5 && block.depth != 8) return Refuse();
                return {static_cast<int16_t>(block.depth == 5 ? 16 : 32), 1};
            }
            // RGB with more than three planes is laid out as multichannel, so depth 5 is refused
            // there.
            [[fallthrough]];
        case kPlugInModeMultichannel:
            // The layout has one channel more than the planes, so 15 planes is the most that fits
            // 16 channels; 4 planes give {40, 5}.
            if (block.depth != 8 || block.planes < 1 || block.planes >= kLargestPlaneCount)
                return Refuse();
            return {static_cast<int16_t>(block.depth * (block.planes + 1)),
                    static_cast<int16_t>(block.planes + 1)};
        case kPlugInModeCMYK:
            if (block.depth != 8 || block.planes != 4) return Refuse();
            return {32, 1};
        default:
            return Refuse();
    }
}

// Repeats the index's bits down a 32-bit pattern and keeps the top 16, so the highest index gives
// 65535: at depth 2, index 1 gives 0x5555. The right shift places the last, partial copy when the
// depth does not divide 32. The depth is the loop's step and must be above 0.
uint16_t PlugInGreyLevel(int32_t index, int16_t depth) {
    uint32_t pattern = 0;
    for (int32_t shift = 32 - depth; shift > -depth; shift -= depth)
        pattern |= shift >= 0 ? static_cast<uint32_t>(index) << shift
                              : static_cast<uint32_t>(index) >> -shift;
    return static_cast<uint16_t>(pattern >> 16);
}

std::array<int16_t, 16> PlugInTransferMap(const FormatBlock& block, int16_t channels) {
    std::array<int16_t, 16> map{};
    if (block.imageMode == kPlugInModeCMYK) {
        for (int i = 0; i < 16; ++i) map[i] = block.planeMap[i];
    } else {
        // Entry 3 of planeMap is passed over outside CMYK: map[2] comes from entry 2, map[3] from
        // entry 4 and map[14] from entry 15.
        for (int i = 0, from = 0; i < 15; ++i, ++from) {
            if (from == 3) ++from;
            map[i] = block.planeMap[from];
        }
        map[15] = static_cast<int16_t>(block.canTranspose | block.needsTransposing << 8);
    }
    // Only the planes of this band are checked, and the index is tested before it is used on the
    // map.
    for (int16_t plane = block.firstPlane; plane <= block.lastPlane; ++plane)
        if (plane < 0 || plane >= 16 || map[plane] < 0 || map[plane] >= channels) {
            RaiseFailure(kFailGeneral, 0);
            break;
        }
    return map;
}

static bool BandFits(const FormatBlock& block, int16_t planes) {
    const PlugInRect& r = block.rect;
    if (r.top < 0 || r.left < 0 || r.bottom > block.imageHeight || r.right > block.imageWidth ||
        r.top >= r.bottom || r.left >= r.right)
        return false;
    if (block.firstPlane < 0 || block.firstPlane > block.lastPlane || block.lastPlane >= planes)
        return false;
    const int64_t columns = r.right - r.left;
    // Packed samples fill their rows bit by bit, whatever the steps; 5-5-5 pixels are whole
    // 16-bit words, their planes inside them.
    const bool packed = block.depth == 1 || block.depth == 2 || block.depth == 4;
    const bool words = block.depth == 5;
    const int64_t sampleBytes = packed ? 0 : words ? 2 : block.depth / 8;
    if (!packed && (block.columnBytes < sampleBytes || block.planeBytes < 0)) return false;
    // Interleaved planes lie inside a column's step and lengthen every row.
    const int64_t interleaved = block.planeBytes < block.columnBytes && !words
                                    ? int64_t{block.lastPlane - block.firstPlane} * block.planeBytes
                                    : 0;
    // Ten columns of 1-bit samples need (10 + 7) / 8 = 2 bytes; ten of three interleaved 8-bit
    // planes need 9 * 3 + 2 + 1 = 30.
    const int64_t rowReach = packed ? (columns * block.depth + 7) / 8
                                    : (columns - 1) * block.columnBytes + interleaved + sampleBytes;
    return block.rowBytes >= rowReach;
}

// The data pointer is not looked at, which lets SendBands check a view before it allocates the
// buffer.
void CheckPlugInBand(const FormatBlock& block, int16_t planes) {
    if (!BandFits(block, planes)) RaiseFailure(kFailGeneral, 0);
}
