// The pixel cursor of tiled images. The cursor keeps its tile and the byte offset of the
// pixel so that stepping along a row costs no lookup until a tile edge. It does not lock
// its tile: an access finds the tile resident (and, for a write, marked changed) again
// when something paged it out since the cursor moved.

#include <cstring>

#include "images/ImageTile.h"
#include "images/PixelGeometry.h"
#include "images/TiledImage.h"

int32_t TTiledImage::CursorPixelBytes() const {
    if (depth_ == 16) return 2;
    if (depth_ >= 24) return 4;
    return 1;
}

bool TTiledImage::PlaceCursor(int32_t x, int32_t y) {
    cursor_.x = x;
    cursor_.y = y;
    cursor_.tile = nullptr;
    cursor_.offset = 0;
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || tileWidth_ <= 0 || tileHeight_ <= 0) {
        return false;
    }
    const int32_t column = FloorDivide(x - origin_.h, tileWidth_);
    const int32_t row = FloorDivide(y - origin_.v, tileHeight_);
    cursor_.tileX = x - origin_.h - column * tileWidth_;
    cursor_.tileY = y - origin_.v - row * tileHeight_;
    // Only an expandable grid grows for a cell; any other answers none outside it.
    cursor_.tile = expandable_ ? GetTile(column, row) : FindTile(column, row);
    if (cursor_.tile == nullptr) return false;
    cursor_.offset = tileRowBytes_ * cursor_.tileY;
    if (bitsPerPixel_ >= 8) cursor_.offset += bitsPerPixel_ / 8 * cursor_.tileX;
    return true;
}

bool TTiledImage::MoveCursor(int32_t x, int32_t y) {
    if (!PlaceCursor(x, y)) return false;
    cursor_.tile->PrepareForWrite();
    return true;
}

bool TTiledImage::MoveCursorForRead(int32_t x, int32_t y) {
    if (!PlaceCursor(x, y)) return false;
    cursor_.tile->MakeResident();
    return true;
}

void TTiledImage::StepCursorRight(bool forWrite) {
    ++cursor_.x;
    ++cursor_.tileX;
    if (cursor_.tile == nullptr || cursor_.tileX >= tileWidth_) {
        forWrite ? MoveCursor(cursor_.x, cursor_.y) : MoveCursorForRead(cursor_.x, cursor_.y);
        return;
    }
    if (bitsPerPixel_ >= 8) cursor_.offset += bitsPerPixel_ / 8;
}

uint8_t* TTiledImage::CursorPixel(bool forWrite) {
    TImageTile* tile = cursor_.tile;
    if (tile == nullptr) return nullptr;
    if (forWrite) {
        if (!tile->IsResident() || !tile->IsChanged()) tile->PrepareForWrite();
    } else {
        if (!tile->HoldsData()) return nullptr;
        if (!tile->IsResident()) tile->MakeResident();
    }
    // Loading raised where nothing takes the failure: the tile holds no data to touch.
    if (!tile->IsResident()) return nullptr;
    uint8_t* pixel = static_cast<uint8_t*>(tile->GetData()) + cursor_.offset;
    if (depth_ < 8) pixel += cursor_.tileX * depth_ / 8;
    return pixel;
}

void TTiledImage::WritePixel(const uint8_t* pixel) {
    uint8_t* target = CursorPixel(true);
    if (target == nullptr) return;
    if (depth_ < 8) {
        const int shift = depth_ * (cursor_.tileX % (8 / depth_));
        const uint8_t mask = uint8_t(TopBitsMask(depth_) >> shift);
        *target = uint8_t((*target & ~mask) | ((pixel[0] >> shift) & mask));
        return;
    }
    std::memcpy(target, pixel, size_t(CursorPixelBytes()));
}

void TTiledImage::WriteBit(int32_t value) {
    const uint8_t pixel = value != 0 ? 0x80 : 0;
    WritePixel(&pixel);
}

// A 16- or 32-bit pixel takes the byte widened with zeros, as ReadPixel8 gives its first
// byte back; the write never reads past the one byte it was given.
void TTiledImage::WritePixel8(uint8_t value) {
    const uint8_t pixel[4] = {value, 0, 0, 0};
    WritePixel(pixel);
}

void TTiledImage::WritePixel32(uint32_t value) {
    uint8_t bytes[4];
    std::memcpy(bytes, &value, 4);
    WritePixel(bytes);
}

void TTiledImage::ReadPixel(uint8_t* pixel) {
    const uint8_t* source = CursorPixel(false);
    if (source == nullptr) {
        ReadBackground(pixel);
        return;
    }
    if (depth_ < 8) {
        const int shift = depth_ * (cursor_.tileX % (8 / depth_));
        pixel[0] = uint8_t((*source << shift) & TopBitsMask(depth_));
        return;
    }
    std::memcpy(pixel, source, size_t(CursorPixelBytes()));
}

int32_t TTiledImage::ReadBit() {
    return ReadPixel8() >> 7;
}

uint8_t TTiledImage::ReadPixel8() {
    uint8_t bytes[4] = {};
    ReadPixel(bytes);
    return bytes[0];
}

uint16_t TTiledImage::ReadPixel16() {
    uint8_t bytes[4] = {};
    ReadPixel(bytes);
    uint16_t value;
    std::memcpy(&value, bytes, 2);
    return value;
}

uint32_t TTiledImage::ReadPixel32() {
    uint8_t bytes[4] = {};
    ReadPixel(bytes);
    uint32_t value;
    std::memcpy(&value, bytes, 4);
    return value;
}

uint32_t TTiledImage::ReadPixelValue() {
    if (depth_ >= 24) return ReadPixel32();
    if (depth_ == 16) return uint32_t{ReadPixel16()} << 16;
    const uint8_t byte = ReadPixel8();
    return depth_ < 8 ? uint32_t{byte} >> (8 - depth_) : byte;
}

void TTiledImage::WritePixelValue(uint32_t value) {
    if (depth_ >= 24) return WritePixel32(value);
    if (depth_ == 16) return WritePixel32(value >> 16);
    WritePixel8(uint8_t(depth_ < 8 ? value << (8 - depth_) : value));
}

void TTiledImage::ReadBackground(uint8_t* pixel) const {
    uint8_t fill[4];
    std::memcpy(fill, &fillValue_, 4);
    if (depth_ < 8) {
        pixel[0] = uint8_t(fill[0] & TopBitsMask(depth_));
        return;
    }
    std::memcpy(pixel, fill, size_t(CursorPixelBytes()));
}

bool TTiledImage::IsBackgroundPixel(const uint8_t* pixel) const {
    uint8_t background[4] = {};
    ReadBackground(background);
    if (depth_ < 8) return (pixel[0] & TopBitsMask(depth_)) == background[0];
    return std::memcmp(pixel, background, size_t(CursorPixelBytes())) == 0;
}
