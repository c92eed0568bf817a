/*
 * Walks the tiles of an image row by row, left to right. TileIterator clips a pixel rectangle to
 * the image and tells which part of each tile it covers; TileGridIterator walks the cells of the
 * grid, narrowed to a rectangle if one is given. Both work out their cell range in the constructor
 * and fetch tiles from the image step by step, so the image must outlive them and keep its origin
 * and tile size meanwhile. TileIterator needs First before Next, while TileGridIterator stands on
 * its first cell from the start.
 */
#include "images/TileIterator.h"

#include <algorithm>

#include "images/TiledImage.h"

namespace {

// Division truncates toward zero, so a negative value with a remainder needs one less: -1 with 64
// gives -1 and not 0, while -64 gives -1 as it is.
int32_t FloorDiv(int32_t value, int32_t divisor) {
    const int32_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

}  // namespace

TileIterator::TileIterator(TTiledImage& image, const ShortRect& rect) : image_(image) {
    const ShortPoint origin = image.GetOrigin();
    const int32_t tileWidth = image.GetTileWidth();
    const int32_t tileHeight = image.GetTileHeight();
    int32_t top = 0;
    int32_t left = 0;
    int32_t bottom = image.GetHeight();
    int32_t right = image.GetWidth();
    // A single block covers one tile at the image's origin, so the rectangle is clipped to that
    // tile instead of the whole image.
    if (image.IsSingleBlock()) {
        top = origin.v;
        left = origin.h;
        bottom = top + tileHeight;
        right = left + tileWidth;
    }
    top = std::max<int32_t>(top, rect.top);
    left = std::max<int32_t>(left, rect.left);
    bottom = std::min<int32_t>(bottom, rect.bottom);
    right = std::min<int32_t>(right, rect.right);
    // An image that gave its tiles away has none to visit; an expandable one grows.
    done_ = top >= bottom || left >= right || tileWidth <= 0 || tileHeight <= 0 ||
            (!image.IsExpandable() && !image.HasTiles());
    // The cell range stays unset here; First, Next and Count test done_ before using it.
    if (done_) return;
    rect_ = {int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)};
    // With 64-pixel tiles and origin 0, left 70 and right 200 give columns 1 to 3, a left offset
    // of 6 in the first and a right extent of 8 in the last.
    firstColumn_ = (left - origin.h) / tileWidth;
    lastColumn_ = (right - origin.h - 1) / tileWidth;
    firstRow_ = (top - origin.v) / tileHeight;
    lastRow_ = (bottom - origin.v - 1) / tileHeight;
    leftOffset_ = int16_t((left - origin.h) % tileWidth);
    topOffset_ = int16_t((top - origin.v) % tileHeight);
    const int32_t rightExtent = (right - origin.h) % tileWidth;
    const int32_t bottomExtent = (bottom - origin.v) % tileHeight;
    // A remainder of 0 means the edge falls on a tile border, so the last tile is used in full:
    // right 192 gives 64, not 0.
    rightExtent_ = int16_t(rightExtent == 0 ? tileWidth : rightExtent);
    bottomExtent_ = int16_t(bottomExtent == 0 ? tileHeight : bottomExtent);
}

TImageTile* TileIterator::FetchTile() {
    tile_ = image_.GetTile(column_, row_);
    return tile_;
}

TImageTile* TileIterator::First() {
    // Cleared first, so that Next after an empty First also answers null.
    tile_ = nullptr;
    if (done_) return nullptr;
    column_ = firstColumn_;
    row_ = firstRow_;
    return FetchTile();
}

TImageTile* TileIterator::Next() {
    // A null from GetTile ends the walk too, since tile_ holds the last answer.
    if (done_ || tile_ == nullptr) return nullptr;
    if (column_ < lastColumn_) {
        ++column_;
    } else if (row_ < lastRow_) {
        column_ = firstColumn_;
        ++row_;
    } else {
        tile_ = nullptr;
        return nullptr;
    }
    return FetchTile();
}

// The part is in the tile's own pixels. Only tiles in the outer rows and columns are cut; a tile
// that is both first and last is cut on both sides.
void TileIterator::GetTileRect(ShortRect* rect) const {
    rect->left = column_ == firstColumn_ ? leftOffset_ : 0;
    rect->right = column_ == lastColumn_ ? rightExtent_ : int16_t(image_.GetTileWidth());
    rect->top = row_ == firstRow_ ? topOffset_ : 0;
    rect->bottom = row_ == lastRow_ ? bottomExtent_ : int16_t(image_.GetTileHeight());
}

void TileIterator::GetTileOrigin(ShortPoint* origin) const {
    const ShortPoint imageOrigin = image_.GetOrigin();
    origin->h = WrapShort(imageOrigin.h + column_ * image_.GetTileWidth());
    origin->v = WrapShort(imageOrigin.v + row_ * image_.GetTileHeight());
}

bool TileIterator::IsWhollyInside() const {
    ShortRect part;
    GetTileRect(&part);
    return part.left == 0 && part.top == 0 && part.right == image_.GetTileWidth() &&
           part.bottom == image_.GetTileHeight();
}

// Computed from the range alone, so it fetches no tile and can be asked before First.
int32_t TileIterator::Count() const {
    if (done_) return 0;
    return (lastRow_ - firstRow_ + 1) * (lastColumn_ - firstColumn_ + 1);
}

TileGridIterator::TileGridIterator(TTiledImage& image) : image_(image) {
    const TileGridBounds& bounds = image.GetGridBounds();
    firstColumn_ = column_ = bounds.firstColumn;
    lastColumn_ = bounds.lastColumn;
    firstRow_ = row_ = bounds.firstRow;
    lastRow_ = bounds.lastRow;
}

TileGridIterator::TileGridIterator(TTiledImage& image, const ShortRect& rect)
    : TileGridIterator(image) {
    if (image.IsSingleBlock()) {
        // Cell (0, 0) is visited whatever the rectangle is.
        firstColumn_ = lastColumn_ = firstRow_ = lastRow_ = column_ = row_ = 0;
        return;
    }
    // An empty grid keeps its marker, which HasMore looks for; narrowing would overwrite it. The
    // size test avoids a division by zero.
    if (firstColumn_ == kEmptyGridBound || image.GetTileWidth() <= 0 ||
        image.GetTileHeight() <= 0) {
        return;
    }
    const ShortPoint origin = image.GetOrigin();
    const int32_t tileWidth = image.GetTileWidth();
    const int32_t tileHeight = image.GetTileHeight();
    // The grid can have negative cells, so the quotient is rounded down: a left edge of -10 with
    // 64-pixel tiles lies in column -1. The rectangle can only shrink the range, and one beside
    // the grid leaves the first bound above the last.
    firstColumn_ =
        int16_t(std::max<int32_t>(firstColumn_, FloorDiv(rect.left - origin.h, tileWidth)));
    lastColumn_ =
        int16_t(std::min<int32_t>(lastColumn_, FloorDiv(rect.right - origin.h - 1, tileWidth)));
    firstRow_ = int16_t(std::max<int32_t>(firstRow_, FloorDiv(rect.top - origin.v, tileHeight)));
    lastRow_ =
        int16_t(std::min<int32_t>(lastRow_, FloorDiv(rect.bottom - origin.v - 1, tileHeight)));
    column_ = firstColumn_;
    row_ = firstRow_;
}

bool TileGridIterator::HasMore() const {
    if (!image_.IsExpandable() && !image_.HasTiles()) return false;
    // Next wraps the column before it can pass the last one, so the row alone shows the end; the
    // column test catches a range that was empty from the start.
    return firstColumn_ != kEmptyGridBound && firstColumn_ <= lastColumn_ && row_ <= lastRow_;
}

TImageTile* TileGridIterator::Current() {
    return HasMore() ? image_.GetTile(column_, row_) : nullptr;
}

TImageTile* TileGridIterator::First() {
    column_ = firstColumn_;
    row_ = firstRow_;
    return Current();
}

TImageTile* TileGridIterator::Next() {
    if (!HasMore()) return nullptr;
    if (column_ < lastColumn_) {
        ++column_;
    } else {
        column_ = firstColumn_;
        // After the last cell this moves one row past the range, and HasMore then keeps further
        // calls from moving on. The walk goes by position, so a null tile would not stop it as it
        // does in TileIterator.
        ++row_;
    }
    return Current();
}

void TileGridIterator::GetCellRect(ShortRect* rect) const {
    const ShortPoint origin = image_.GetOrigin();
    rect->top = WrapShort(origin.v + row_ * image_.GetTileHeight());
    rect->left = WrapShort(origin.h + column_ * image_.GetTileWidth());
    // Built on the wrapped top and left, and covers the whole cell without clipping it to the
    // constructor's rectangle.
    rect->bottom = WrapShort(rect->top + image_.GetTileHeight());
    rect->right = WrapShort(rect->left + image_.GetTileWidth());
}
