// Rectangle transfer between tiled images and callers' pixel buffers, tile by tile, so
// that every tile is made resident once. Buffers are the caller's to describe; on the
// tile side a channel whose samples would fall outside the tile buffer moves nothing,
// whatever channel range, channel order or format the caller hands in.

#include <algorithm>
#include <cstring>

#include "images/ImageTile.h"
#include "images/PixelBuffer.h"
#include "images/TileIterator.h"
#include "images/TilePixels.h"
#include "images/TiledImage.h"

namespace {

// The tile's side of a transfer, in the format that matches the buffer's samples.
PixelBufferDesc DescribeTile(TImageTile& tile, const PixelBufferDesc& other) {
    const TTiledImage& image = *tile.GetOwner();
    PixelBufferDesc desc;
    desc.base = static_cast<uint8_t*>(tile.GetData());
    desc.rowBytes = image.GetTileRowBytes();
    desc.planeSize = image.GetPlaneSize();
    image.GetChannelOrder(desc.channelOrder);
    desc.layoutKind = kLayoutTile;
    if (other.bitsPerChannel == 32 && image.GetBitsPerPixel() >= 32) {
        desc.bitsPerChannel = 32;
        desc.channelCount = 1;
    } else if (other.bitsPerChannel == 16 && image.GetDepth() == 16) {
        desc.bitsPerChannel = 16;
        desc.channelCount = 1;
    } else {
        // Samples per stored pixel: a 24-bit image keeps its three channels in 32 bits.
        desc.bitsPerChannel = image.GetBitsPerChannel();
        desc.channelCount =
            int16_t(std::max(image.GetBitsPerPixel() / image.GetBitsPerChannel(), 1));
    }
    return desc;
}

// Moves the channels of the range that stay inside the tile buffer, one at a time.
void TransferPart(TImageTile& tile, const ShortRect& part, const PixelBufferDesc& buffer,
                  const ChannelRange& range, bool intoBuffer) {
    const PixelBufferDesc tileDesc = DescribeTile(tile, buffer);
    const PixelBufferDesc& source = intoBuffer ? tileDesc : buffer;
    const PixelBufferDesc& destination = intoBuffer ? buffer : tileDesc;
    const ShortPoint tileOrigin = {part.left, part.top};
    const ShortPoint size = {int16_t(part.right - part.left), int16_t(part.bottom - part.top)};
    const ptrdiff_t tileBytes = tile.GetOwner()->GetTileBytes();
    auto insideTile = [&](const ChannelRange& one) {
        SampleSpan span;
        return ChannelSpan(source, destination, intoBuffer, one.firstSource, one.firstDestination,
                           tileOrigin, size, &span) &&
               span.first >= 0 && span.end <= tileBytes;
    };
    auto move = [&](const ChannelRange& channels) {
        ConvertRect(source, destination, intoBuffer ? tileOrigin : ShortPoint{},
                    intoBuffer ? ShortPoint{} : tileOrigin, size, channels);
    };
    auto channel = [&](int32_t c) {
        return ChannelRange{int16_t(range.firstSource + c), int16_t(range.firstDestination + c), 1};
    };
    // With every channel inside, one move lets the conversion take them together.
    bool allInside = true;
    for (int32_t c = 0; c < range.count && allInside; ++c) allInside = insideTile(channel(c));
    if (allInside) return move(range);
    for (int32_t c = 0; c < range.count; ++c)
        if (insideTile(channel(c))) move(channel(c));
}

// Colour indexes of a tile's part as table entries 0x00RRGGBB, one per buffer pixel;
// an index past the table reads as black and a pixel narrower than four bytes takes the
// entry's low bytes.
void ExpandIndexes(TImageTile& tile, const ShortRect& part, const PixelBufferDesc& buffer) {
    TTiledImage& image = *tile.GetOwner();
    const uint32_t* table = image.GetColorTable();
    const int32_t count = image.GetColorCount();
    const int16_t depth = image.GetDepth();
    const int32_t pixelBytes = buffer.bitsPerChannel * buffer.channelCount / 8;
    const size_t written = size_t(std::min(pixelBytes, 4));
    const int32_t perByte = 8 / depth;
    const auto* rows = static_cast<const uint8_t*>(tile.GetData());
    for (int32_t y = part.top; y < part.bottom; ++y) {
        const uint8_t* row = rows + ptrdiff_t(y) * image.GetTileRowBytes();
        uint8_t* out = buffer.base + ptrdiff_t(y - part.top) * buffer.rowBytes;
        for (int32_t x = part.left; x < part.right; ++x, out += pixelBytes) {
            const int shift = 8 - depth * (x % perByte + 1);
            const uint32_t index = (row[x / perByte] >> shift) & ((1u << depth) - 1);
            const uint32_t entry = index < uint32_t(count) ? table[index] : 0;
            std::memcpy(out, &entry, written);
        }
    }
}

bool ExpandsThroughTable(const TTiledImage& image, const PixelBufferDesc& buffer) {
    if (image.GetColorTable() == nullptr || image.GetColorCount() <= 0 || image.GetDepth() > 8) {
        return false;
    }
    return buffer.bitsPerChannel == 32 || (buffer.bitsPerChannel == 8 && buffer.channelCount > 1);
}

// The buffer as it lies under the current tile's part.
PixelBufferDesc BufferAt(const PixelBufferDesc& buffer, const ShortRect& rect,
                         const ShortPoint& tileOrigin, const ShortRect& part) {
    PixelBufferDesc at = buffer;
    const int64_t across = int64_t(tileOrigin.h + part.left - rect.left) * buffer.bitsPerChannel *
                           buffer.channelCount / 8;
    const int64_t down = int64_t(tileOrigin.v + part.top - rect.top) * buffer.rowBytes;
    at.base = buffer.base + ptrdiff_t(across + down);
    return at;
}

// The part's pixels become the fill value's pixel; the bytes of further planes become
// what a new tile holds there.
void ClearPixels(TImageTile& tile, const ShortRect& part) {
    const TTiledImage& image = *tile.GetOwner();
    uint8_t background[4] = {};
    image.ReadBackground(background);
    SetTilePixels(tile, part, background);
    auto* bytes = static_cast<uint8_t*>(tile.GetData());
    const int32_t rowBytes = image.GetTileRowBytes();
    const uint32_t fill = image.GetFillValue();
    const ptrdiff_t tileBytes = image.GetTileBytes();
    for (int32_t c = 4; c < image.GetPlaneCount() && image.GetPlaneSize() > 0; ++c) {
        for (int32_t y = part.top; y < part.bottom; ++y) {
            const ptrdiff_t start =
                ptrdiff_t(c) * image.GetPlaneSize() + ptrdiff_t(y) * (rowBytes / 4);
            for (ptrdiff_t i = start + part.left; i < start + part.right && i < tileBytes; ++i) {
                bytes[i] = uint8_t(fill >> (8 * (i % 4)));
            }
        }
    }
}

}  // namespace

void TImageTile::ReadInto(const ShortRect& part, const PixelBufferDesc& buffer,
                          const ChannelRange& range) {
    MakeResident();
    TileLock lock(*this);
    TransferPart(*this, part, buffer, range, true);
}

void TImageTile::WriteFrom(const ShortRect& part, const PixelBufferDesc& buffer,
                           const ChannelRange& range) {
    PrepareForWrite();
    TileLock lock(*this);
    TransferPart(*this, part, buffer, range, false);
}

void TImageTile::ClearRect(const ShortRect& part, const ShortPoint& tileOrigin) {
    PrepareForWrite();
    TileLock lock(*this);
    ClearPixels(*this, part);
    ShortRect inImage = part;
    inImage.top = WrapShort(inImage.top + tileOrigin.v);
    inImage.bottom = WrapShort(inImage.bottom + tileOrigin.v);
    inImage.left = WrapShort(inImage.left + tileOrigin.h);
    inImage.right = WrapShort(inImage.right + tileOrigin.h);
    GetOwner()->FillRectHook(inImage, GetOwner()->GetImagePort());
}

void TTiledImage::ReadRect(const ShortRect& rect, const PixelBufferDesc& buffer,
                           const ChannelRange& range, bool /*unused*/) {
    const bool expand = ExpandsThroughTable(*this, buffer);
    TileIterator tiles(*this, rect);
    for (TImageTile* tile = tiles.First(); tile != nullptr; tile = tiles.Next()) {
        ShortRect part;
        ShortPoint origin;
        tiles.GetTileRect(&part);
        tiles.GetTileOrigin(&origin);
        const PixelBufferDesc at = BufferAt(buffer, rect, origin, part);
        if (!expand) {
            tile->ReadInto(part, at, range);
        } else if (tile->HoldsData()) {
            tile->MakeResident();
            TileLock lock(*tile);
            ExpandIndexes(*tile, part, at);
        }
    }
}

void TTiledImage::WriteRect(const ShortRect& rect, const PixelBufferDesc& buffer,
                            const ChannelRange& range, bool /*unused*/) {
    TileIterator tiles(*this, rect);
    for (TImageTile* tile = tiles.First(); tile != nullptr; tile = tiles.Next()) {
        ShortRect part;
        ShortPoint origin;
        tiles.GetTileRect(&part);
        tiles.GetTileOrigin(&origin);
        tile->WriteFrom(part, BufferAt(buffer, rect, origin, part), range);
    }
}
