/*
 * Moves pixels between a plug-in's band buffer and a TImage, choosing the route by the depths on
 * both sides. Bands of 8-bit samples are described by PlaneDesc for the image's ReadRect and
 * WriteRect; the other routes walk the image cursor and find their buffer row with BandRow. A pair
 * of depths without a route raises kFailGeneral before a pixel moves. Rectangle, planes and row
 * length are not tested here, so CheckPlugInBand has to pass first.
 */
#include "images/plugins/FormatBands.h"

#include "foundation/failure/Failure.h"
#include "images/Image.h"
#include "images/PixelBuffer.h"

namespace {

ShortRect BandRect(const FormatBlock& block) {
    return {block.rect.top, block.rect.left, block.rect.bottom, block.rect.right};
}

// One band plane as the rectangle transfer sees it: samples a column step apart.
PixelBufferDesc PlaneDesc(const FormatBlock& block, int16_t plane) {
    PixelBufferDesc desc;
    // The base moves to the plane's first sample and the channel count stands in for the column
    // step: with firstPlane 0, planeBytes 1 and columnBytes 3, plane 2 starts at byte 2 and goes
    // on at 5 and 8.
    desc.base = static_cast<uint8_t*>(block.data) +
                static_cast<ptrdiff_t>(plane - block.firstPlane) * block.planeBytes;
    desc.bitsPerChannel = 8;
    desc.channelCount = block.columnBytes;
    desc.rowBytes = block.rowBytes;
    desc.layoutKind = kLayoutPlanar;
    SetIdentityChannelOrder(desc.channelOrder);
    return desc;
}

bool IsPackedDepth(int16_t depth) {
    return depth == 1 || depth == 2 || depth == 4;
}

// Samples of a packed band row: the most significant bits first.
uint8_t PackedSample(const uint8_t* row, int32_t x, int16_t depth) {
    // x counts from the band's left edge. At depth 2 a byte holds four samples, so x = 5 lies in
    // byte 1 with a shift of 8 - 2 * 2 = 4.
    const int shift = 8 - depth * (x % (8 / depth) + 1);
    return static_cast<uint8_t>((row[x / (8 / depth)] >> shift) & ((1 << depth) - 1));
}

void StorePackedSample(uint8_t* row, int32_t x, int16_t depth, uint8_t value) {
    const int shift = 8 - depth * (x % (8 / depth) + 1);
    // The mask keeps the byte's other samples, stored by earlier steps along the row.
    const uint8_t mask = static_cast<uint8_t>(((1 << depth) - 1) << shift);
    uint8_t& byte = row[x / (8 / depth)];
    byte = static_cast<uint8_t>((byte & ~mask) | ((value << shift) & mask));
}

uint8_t* BandRow(const FormatBlock& block, int32_t y) {
    return static_cast<uint8_t*>(block.data) +
           static_cast<ptrdiff_t>(y - block.rect.top) * block.rowBytes;
}

// A 5-5-5 pixel's channel as 8 bits.
uint8_t Expand5(uint16_t pixel, int shift) {
    const uint32_t five = (pixel >> shift) & 0x1f;
    // Repeating the top three bits at the bottom fills the range: 31 gives 248 | 7 = 255, where a
    // bare shift would stop at 248.
    return static_cast<uint8_t>((five << 3) | (five >> 2));
}

void PackedBandToImage(const FormatBlock& block, TImage& image) {
    const int16_t depth = block.depth;
    if (!IsPackedDepth(depth) || depth != image.GetDepth()) RaiseFailure(kFailGeneral, 0);
    for (int32_t y = block.rect.top; y < block.rect.bottom; ++y) {
        const uint8_t* row = BandRow(block, y);
        image.MoveCursor(block.rect.left, y);
        for (int32_t x = 0; x < block.rect.right - block.rect.left; ++x) {
            // The cursor takes a packed sample in the top bits of a byte: a 4-bit 0xB is written
            // as 0xB0.
            image.WritePixel8(static_cast<uint8_t>(PackedSample(row, x, depth) << (8 - depth)));
            image.StepCursorRight(true);
        }
    }
}

// Whole 5-5-5 pixels of a 16-bit image, a column step apart.
void WordBandToImage(const FormatBlock& block, TImage& image) {
    for (int32_t y = block.rect.top; y < block.rect.bottom; ++y) {
        const uint8_t* row = BandRow(block, y);
        image.MoveCursor(block.rect.left, y);
        for (int32_t x = 0; x < block.rect.right - block.rect.left; ++x) {
            image.WritePixel(row + static_cast<ptrdiff_t>(x) * block.columnBytes);
            image.StepCursorRight(true);
        }
    }
}

// Bitmap, packed grey or indexed, or 5-5-5 pixels into an 8-bit or packed band.
void PixelsToBand(TImage& image, const std::array<int16_t, 16>& map, const FormatBlock& block) {
    const int16_t imageDepth = image.GetDepth();
    for (int32_t y = block.rect.top; y < block.rect.bottom; ++y) {
        uint8_t* row = BandRow(block, y);
        image.MoveCursorForRead(block.rect.left, y);
        for (int32_t x = 0; x < block.rect.right - block.rect.left; ++x) {
            if (imageDepth == 16) {
                const uint16_t pixel = image.ReadPixel16();
                for (int16_t plane = block.firstPlane; plane <= block.lastPlane; ++plane) {
                    // Channel 0 sits in bits 14 to 10, channel 1 in 9 to 5 and channel 2 in 4 to
                    // 0, so the map entries have to stay within 0 to 2.
                    const int shift = 10 - 5 * map[plane];
                    row[static_cast<ptrdiff_t>(x) * block.columnBytes +
                        static_cast<ptrdiff_t>(plane - block.firstPlane) * block.planeBytes] =
                        Expand5(pixel, shift);
                }
            } else {
                // An 8-bit band gets the bare sample, not a scaled one: a set 1-bit pixel arrives
                // as 1, not 255.
                const uint8_t value = static_cast<uint8_t>(image.ReadPixel8() >> (8 - imageDepth));
                if (block.depth == imageDepth)
                    StorePackedSample(row, x, imageDepth, value);
                else
                    row[static_cast<ptrdiff_t>(x) * block.columnBytes] = value;
            }
            image.StepCursorRight(false);
        }
    }
}

}  // namespace

void CopyBandToImage(const FormatBlock& block, const std::array<int16_t, 16>& map, TImage& image) {
    // This pair is tested first because the packed route below would refuse depth 5.
    if (block.depth == 5 && image.GetDepth() == 16) {
        WordBandToImage(block, image);
        return;
    }
    if (block.depth != 8 || image.GetDepth() < 8) {
        PackedBandToImage(block, image);
        return;
    }
    if (image.GetDepth() == 16) RaiseFailure(kFailGeneral, 0);
    // Planes interleaved in the band and following each other in the image move in one
    // pass over the tiles.
    const int16_t count = static_cast<int16_t>(block.lastPlane - block.firstPlane + 1);
    // One transfer needs the planes side by side and the channels rising by one: a map of 1, 2, 3
    // goes in one write, while 2, 1, 0 takes three.
    bool consecutive = block.planeBytes == 1 && block.columnBytes >= count;
    for (int16_t plane = block.firstPlane; plane <= block.lastPlane; ++plane)
        consecutive = consecutive && map[plane] == map[block.firstPlane] + plane - block.firstPlane;
    if (consecutive) {
        image.WriteRect(BandRect(block), PlaneDesc(block, block.firstPlane),
                        {0, map[block.firstPlane], count}, false);
        return;
    }
    for (int16_t plane = block.firstPlane; plane <= block.lastPlane; ++plane)
        image.WriteRect(BandRect(block), PlaneDesc(block, plane), {0, map[plane], 1}, false);
}

void CopyImageToBand(TImage& image, const std::array<int16_t, 16>& map, const FormatBlock& block) {
    // A 16-bit image leaves only as 8-bit samples, although it is filled only from 5-5-5 words.
    if (image.GetDepth() < 8 || image.GetDepth() == 16) {
        const bool packed = IsPackedDepth(block.depth) && block.depth == image.GetDepth();
        if (!packed && block.depth != 8) RaiseFailure(kFailGeneral, 0);
        PixelsToBand(image, map, block);
        return;
    }
    if (block.depth != 8) RaiseFailure(kFailGeneral, 0);
    for (int16_t plane = block.firstPlane; plane <= block.lastPlane; ++plane)
        image.ReadRect(BandRect(block), PlaneDesc(block, plane), {map[plane], 0, 1}, false);
}
