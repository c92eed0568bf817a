/*
 * Draws lines and filled rectangles straight into an image's tiles in the pen's colour. A call
 * walks the grid cells, shifts the shape into each tile's own coordinates and clips it there to
 * the tile and the image's bounds. Tiles that are not resident are passed over, not loaded, so
 * they do not receive the drawing. The pen colour is turned into a pixel value at each call, in
 * the form the image's depth needs.
 */
#include "images/ImagePort.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/failure/Failure.h"
#include "images/Image.h"
#include "images/ImageTile.h"
#include "images/PixelGeometry.h"
#include "images/TileIterator.h"
#include "images/TilePixels.h"

namespace {

// With tiles wider or higher than this, DrawLine returns without drawing.
constexpr int32_t kLargestLineTile = 128;

ShortRect Intersect(const ShortRect& a, const ShortRect& b) {
    // Rectangles that do not meet give an inverted result, so callers test it with IsEmptyRect.
    return {std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
            std::min(a.right, b.right)};
}

ShortRect Offset(const ShortRect& rect, int32_t dh, int32_t dv) {
    return {WrapShort(rect.top + dv), WrapShort(rect.left + dh), WrapShort(rect.bottom + dv),
            WrapShort(rect.right + dh)};
}

// Tiles of 1, 2 and 4 bits a pixel: the line is drawn one byte a pixel first, so that it
// covers exactly the pixels it covers at whole-byte depths, and each covered pixel then
// takes the pen's value, packed from the most significant bit.
void DrawPackedLine(const LineBufferDesc& tile, const ShortPoint (&points)[2], uint32_t value,
                    const ShortRect& clip) {
    LineBufferDesc bytes = tile;
    bytes.depth = 8;
    bytes.rowBytes = static_cast<uint16_t>(tile.width);
    // The vector starts zeroed, so a nonzero byte marks a pixel the line covers.
    std::vector<uint8_t> covered(static_cast<size_t>(tile.width) * static_cast<size_t>(tile.height));
    bytes.baseAddress = covered.data();
    RasterizePolyline(bytes, 2, points, 1, 0, &clip);
    const int depth = tile.depth;
    const int perByte = 8 / depth;
    const auto sample = static_cast<uint8_t>(value & ((1u << depth) - 1));
    for (int32_t v = std::max<int32_t>(clip.top, 0); v < std::min<int32_t>(clip.bottom, tile.height); ++v) {
        for (int32_t h = std::max<int32_t>(clip.left, 0); h < std::min<int32_t>(clip.right, tile.width); ++h) {
            if (covered[static_cast<size_t>(v) * tile.width + h] == 0) continue;
            uint8_t& byte = tile.baseAddress[v * tile.rowBytes + h / perByte];
            // At depth 2 a byte holds 4 pixels. Pixel 5 is the second in byte 1: the shift is 8 -
            // 2 * 2 = 4 and the mask 0x30, and the other six bits are kept.
            const int shift = 8 - depth * (h % perByte + 1);
            const auto mask = static_cast<uint8_t>(((1u << depth) - 1) << shift);
            byte = static_cast<uint8_t>((byte & ~mask) | (sample << shift));
        }
    }
}

}  // namespace

TImagePort::TImagePort(TImage& image) : image_(image) {
    tileMap_.width = int16_t(image.GetTileWidth());
    tileMap_.height = int16_t(image.GetTileHeight());
    tileMap_.rowBytes = uint16_t(image.GetTileRowBytes());
    tileMap_.depth = image.GetBitsPerPixel();
    tileClip_ = {0, 0, int16_t(image.GetTileHeight()), int16_t(image.GetTileWidth())};
    TImagePort::ResetPen();
}

uint32_t TImagePort::GetPenPixel() const {
    return image_.RGBToPixel(penColor_);
}

void TImagePort::SetPen(int32_t mode, int32_t kind, int16_t width, uint16_t red, uint16_t green,
                        uint16_t blue) {
    // Other pens are refused before any state changes, so the previous pen stays in force.
    if (width > 1 || kind != kPenSolid || mode == kPenInverting) {
        RaiseFailure(kFailPortNotImplemented);
        return;
    }
    SetPenState(mode, kind, width, red, green, blue);
}

void TImagePort::ResetPen() {
    RGDPort::ResetPen();
    SetPenState(kPenCopy, kPenSolid, 1, 0, 0, 0);
}

void TImagePort::DrawLine(int16_t h1, int16_t v1, int16_t h2, int16_t v2) {
    if (image_.GetTileWidth() > kLargestLineTile || image_.GetTileHeight() > kLargestLineTile)
        return;
    const ShortRect& bounds = image_.GetBounds();
    const uint32_t pixel = GetPenPixel();
    TileGridIterator cells(image_, bounds);
    for (TImageTile* tile = cells.First(); tile != nullptr; tile = cells.Next()) {
        if (!tile->IsResident()) continue;
        ShortRect cell;
        cells.GetCellRect(&cell);
        // Cuts off the part of an edge tile beyond the image: with bounds ending at 200 and a cell
        // starting at 128, the clip ends at column 72.
        const ShortRect clip = Intersect(tileClip_, Offset(bounds, -cell.left, -cell.top));
        if (IsEmptyRect(clip)) continue;
        // The ends may lie outside the tile: a line from 100 to 200 runs from -28 to 72 in the
        // cell at 128. The whole line is passed and the clip limits it, so its slope is the same
        // in neighbouring tiles.
        const ShortPoint points[2] = {{WrapShort(h1 - cell.left), WrapShort(v1 - cell.top)},
                                      {WrapShort(h2 - cell.left), WrapShort(v2 - cell.top)}};
        LineBufferDesc map = tileMap_;
        map.baseAddress = static_cast<uint8_t*>(tile->GetData());
        // 16-bit tiles take the 5-5-5 pixel from the value's upper half.
        const uint32_t value = tileMap_.depth == 16 ? pixel >> 16 : pixel;
        if (tileMap_.depth < 8)
            DrawPackedLine(map, points, value, clip);
        else
            RasterizePolyline(map, 2, points, value, 0, &clip);
    }
}

void TImagePort::MoveTo(int16_t h, int16_t v) {
    penH_ = h;
    penV_ = v;
}

void TImagePort::LineTo(int16_t h, int16_t v) {
    // Drawn before the move, since the line starts from the old pen position.
    DrawLine(penH_, penV_, h, v);
    MoveTo(h, v);
}

// Writes the pixel as bytes for SetTilePixels. The array needs room for 4 bytes, which are copied
// at depth 8 as well as 32.
void TImagePort::PenPixelBytes(uint8_t* pixel) const {
    const int16_t depth = image_.GetDepth();
    const uint32_t value = GetPenPixel();
    if (depth < 8) {
        // The value moves to the top bits, where a byte's first pixel lies: 0xA at depth 4 gives
        // 0xA0.
        pixel[0] = uint8_t(value << (8 - depth));
    } else if (depth == 16) {
        const uint16_t half = uint16_t(value >> 16);
        std::memcpy(pixel, &half, 2);
    } else {
        std::memcpy(pixel, &value, 4);
    }
}

void TImagePort::PaintRect(const ShortRect& rect) {
    const ShortRect area = Intersect(rect, image_.GetBounds());
    if (IsEmptyRect(area)) return;
    uint8_t pixel[4] = {};
    PenPixelBytes(pixel);
    TileGridIterator cells(image_, area);
    for (TImageTile* tile = cells.First(); tile != nullptr; tile = cells.Next()) {
        if (!tile->IsResident()) continue;
        ShortRect cell;
        cells.GetCellRect(&cell);
        const ShortRect part = Intersect(tileClip_, Offset(area, -cell.left, -cell.top));
        if (!IsEmptyRect(part)) SetTilePixels(*tile, part, pixel);
    }
}
