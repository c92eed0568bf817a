/*
 * Copies pixels between two tiled images, either one to one or scaled. An unscaled copy walks the
 * destination's tiles, reads the matching source area into one reused buffer shaped like a
 * destination tile, and writes it out from there. A scaled copy walks the destination's pixels
 * instead and averages four source samples for each, moving the images' cursors as it goes, so a
 * caller cannot count on a cursor's position afterwards.
 */
#include "images/ImageCopies.h"

#include <algorithm>
#include <cstring>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "images/PixelBuffer.h"
#include "images/TileIterator.h"
#include "images/TiledImage.h"

namespace {

// Interleaved channels and, for images with planes, the planes above them.
int16_t TotalChannels(const TTiledImage& image) {
    // Takes the larger of the two counts, not their sum: 4 interleaved channels with a plane count
    // of 6 give 6.
    if (image.GetPlaneCount() > 1) return std::max(image.GetChannelCount(), image.GetPlaneCount());
    return image.GetChannelCount();
}

class TransferBuffer {
public:
    // Cleared, so that channels the conversion between two formats does not fill reach
    // the destination as zeros rather than as whatever the memory held.
    explicit TransferBuffer(size_t size) : bytes_(static_cast<uint8_t*>(AllocateMemory(size))) {
        if (bytes_ != nullptr) std::memset(bytes_, 0, size);
    }
    ~TransferBuffer() { FreeMemory(bytes_); }
    TransferBuffer(const TransferBuffer&) = delete;
    TransferBuffer& operator=(const TransferBuffer&) = delete;
    uint8_t* Bytes() const { return bytes_; }

private:
    uint8_t* bytes_;
};

// Through a buffer of one destination tile in the destination's format; its channel
// order is the destination's, so that its bytes lie as in the destination's pixels.
void CopyThroughTileBuffer(TTiledImage& source, TTiledImage& destination, const ShortRect& rect) {
    PixelBufferDesc desc;
    desc.bitsPerChannel = destination.GetBitsPerChannel();
    desc.channelCount = destination.GetChannelCount();
    desc.rowBytes = destination.GetTileRowBytes();
    desc.planeSize = desc.rowBytes * destination.GetTileHeight();
    destination.GetChannelOrder(desc.channelOrder);
    desc.layoutKind = kLayoutPlanar;
    const int16_t channels = TotalChannels(destination);
    // A channel count of zero would divide by zero in the next step, and a plane size of zero
    // leaves nothing to buffer.
    if (desc.channelCount <= 0 || desc.planeSize <= 0) return;
    // Rounds up, so that a partly used last plane still gets its space: 6 channels at 4 a plane
    // give (6 + 3) / 4 = 2 planes.
    const int32_t planes = (channels + desc.channelCount - 1) / desc.channelCount;
    TransferBuffer buffer(size_t(desc.planeSize) * size_t(planes));
    desc.base = buffer.Bytes();
    const ChannelRange all = {0, 0, channels};
    TileIterator tiles(destination, rect);
    for (TImageTile* tile = tiles.First(); tile != nullptr; tile = tiles.Next()) {
        ShortRect part;
        ShortPoint origin;
        tiles.GetTileRect(&part);
        tiles.GetTileOrigin(&origin);
        // The tile's rectangle counts from its own corner; adding the origin gives image
        // coordinates, which hold for the source even when its tiles are cut differently.
        const ShortRect inImage = {WrapShort(part.top + origin.v), WrapShort(part.left + origin.h),
                                   WrapShort(part.bottom + origin.v),
                                   WrapShort(part.right + origin.h)};
        source.ReadRect(inImage, desc, all, false);
        destination.WriteRect(inImage, desc, all, false);
    }
}

uint32_t ReadSourcePixel(TTiledImage& source, int32_t x, int32_t y) {
    source.MoveCursorForRead(x, y);
    return source.ReadPixel32();
}

uint32_t AverageOfFour(const uint32_t (&pixels)[4]) {
    uint32_t result = 0;
    // Bytes 0 to 2 are summed apart, so nothing carries from one into the next. The division drops
    // the fraction: 10, 11, 11 and 11 sum to 43 and give 10.
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t sum = 0;
        for (uint32_t pixel : pixels) sum += (pixel >> shift) & 0xFF;
        result |= (sum / 4) << shift;
    }
    return result;
}

}  // namespace

void CopyBufferRect(TTiledImage& source, TTiledImage& destination, const ShortRect& rect) {
    if (source.GetTileHeight() != destination.GetTileHeight() ||
        source.GetTileWidth() != destination.GetTileWidth() ||
        source.GetBitsPerPixel() != destination.GetBitsPerPixel()) {
        RaiseFailure(kFailGeneral);
    }
    CopyThroughTileBuffer(source, destination, rect);
}

void CopyImageScaled(TTiledImage& source, TTiledImage& destination, const ShortRect& sourceRect,
                     const ShortRect& destinationRect) {
    if (sourceRect == destinationRect) {
        CopyThroughTileBuffer(source, destination, destinationRect);
        return;
    }
    const int32_t dw = destinationRect.right - destinationRect.left;
    const int32_t dh = destinationRect.bottom - destinationRect.top;
    if (dw <= 0 || dh <= 0) return;
    // Steps carry 8 fraction bits. Shrinking 100 pixels to 50 gives 100 * 256 / 50 = 512, two
    // source pixels for each destination pixel. The division rounds down, so the samples do not
    // run past the source's end.
    const int32_t stepX = (sourceRect.right - sourceRect.left) * 256 / dw;
    const int32_t stepY = (sourceRect.bottom - sourceRect.top) * 256 / dh;
    // Half a step in whole pixels: 512 gives 1, but a positive step below 512 gives 0, and the two
    // samples along that axis then fall on the same pixel.
    const int32_t halfX = stepX / 512;
    const int32_t halfY = stepY / 512;
    const bool sameImage = &source == &destination;
    for (int32_t i = 0, accumulatedY = 0; i < dh; ++i, accumulatedY += stepY) {
        const int32_t y = sourceRect.top + accumulatedY / 256;
        const int32_t destinationY = destinationRect.top + i;
        destination.MoveCursor(destinationRect.left, destinationY);
        for (int32_t j = 0, accumulatedX = 0; j < dw; ++j, accumulatedX += stepX) {
            const int32_t x = sourceRect.left + accumulatedX / 256;
            const uint32_t pixels[4] = {ReadSourcePixel(source, x, y),
                                        ReadSourcePixel(source, x + halfX, y),
                                        ReadSourcePixel(source, x, y + halfY),
                                        ReadSourcePixel(source, x + halfX, y + halfY)};
            // One cursor serves both sides of a copy inside one image.
            if (sameImage) destination.MoveCursor(destinationRect.left + j, destinationY);
            destination.WritePixel32(AverageOfFour(pixels));
            if (!sameImage) destination.StepCursorRight(true);
        }
    }
}
