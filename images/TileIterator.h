#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"

class TImageTile;
class TTiledImage;

// The tiles that meet a rectangle of an image, row by row, each with the part of the
// rectangle inside it. The rectangle is clipped to the image first (to the one tile of a
// single-block image).
class TileIterator {
public:
    TileIterator(TTiledImage& image, const ShortRect& rect);

    // Null when the clipped rectangle is empty.
    TImageTile* First();
    // Null after the last tile.
    TImageTile* Next();
    // The part of the rectangle inside the current tile, in tile coordinates.
    void GetTileRect(ShortRect* rect) const;
    // The image coordinates of the current tile's top-left corner.
    void GetTileOrigin(ShortPoint* origin) const;
    // False when the rectangle cuts the current tile on any side.
    bool IsWhollyInside() const;
    int32_t Count() const;

private:
    TImageTile* FetchTile();

    TTiledImage& image_;
    ShortRect rect_;
    TImageTile* tile_ = nullptr;
    bool done_ = false;
    int32_t firstColumn_ = 0;
    int32_t lastColumn_ = 0;
    int32_t firstRow_ = 0;
    int32_t lastRow_ = 0;
    int32_t column_ = 0;
    int32_t row_ = 0;
    int16_t topOffset_ = 0;
    int16_t leftOffset_ = 0;
    int16_t bottomExtent_ = 0;
    int16_t rightExtent_ = 0;
};

// The cells of the tile grid, or of the part of it that a rectangle meets, row by row.
// A single-block image's rectangle range is its one cell.
class TileGridIterator {
public:
    explicit TileGridIterator(TTiledImage& image);
    TileGridIterator(TTiledImage& image, const ShortRect& rect);

    // The first cell's tile; null for an empty grid or range.
    TImageTile* First();
    // The next cell's tile; null after the last.
    TImageTile* Next();
    bool HasMore() const;
    int16_t GetColumn() const { return column_; }
    int16_t GetRow() const { return row_; }
    // The cell's rectangle in image coordinates.
    void GetCellRect(ShortRect* rect) const;

private:
    TImageTile* Current();

    TTiledImage& image_;
    int16_t column_ = 0;
    int16_t row_ = 0;
    int16_t firstColumn_ = 0;
    int16_t lastColumn_ = 0;
    int16_t firstRow_ = 0;
    int16_t lastRow_ = 0;
};
