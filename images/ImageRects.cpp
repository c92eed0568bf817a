// Erasing a rectangle of a tiled image and finding where its content lies.

#include <algorithm>

#include "images/ImageTile.h"
#include "images/TileIterator.h"
#include "images/TiledImage.h"

namespace {

bool HoldsData(const TImageTile& tile) {
    return (tile.flags & (kTileResident | kTileInScratch)) != 0;
}

struct SearchRect {
    int32_t top, left, bottom, right;
    bool IsEmpty() const { return top >= bottom || left >= right; }
};

}  // namespace

// A fully covered tile is discarded, which drops its buffer and scratch copy without loading it,
// and it then reads as new. A single-block image is kept out of this path because its one tile's
// buffer is the image's own block, so it is cleared in place.
void TTiledImage::EraseRect(const ShortRect& rect) {
    TileIterator tiles(*this, rect);
    for (TImageTile* tile = tiles.First(); tile != nullptr; tile = tiles.Next()) {
        ShortRect part;
        ShortPoint origin;
        tiles.GetTileRect(&part);
        tiles.GetTileOrigin(&origin);
        if (CoversTileInImage(part, origin) && !singleBlock_) {
            tile->Discard();
            continue;
        }
        // A tile that holds no data already reads as the fill value plus the provider's drawing,
        // so clearing it would only load it for nothing.
        if (HoldsData(*tile)) tile->ClearRect(part, origin);
    }
}

// Whether the part covers all of the tile that lies inside the image: the edge tiles of
// an image reach past it, and erasing the whole image discards them too.
bool TTiledImage::CoversTileInImage(const ShortRect& part, const ShortPoint& origin) const {
    // For example, with an image 300 wide and tiles of 128, the tile at 256 has min(128, 44) = 44
    // columns inside.
    const int32_t right = std::min(tileWidth_, width_ - origin.h);
    const int32_t bottom = std::min(tileHeight_, height_ - origin.v);
    return part.left <= 0 && part.top <= 0 && part.right >= right && part.bottom >= bottom;
}

// Moves the image's read cursor and leaves it at (x, y).
bool TTiledImage::IsBackgroundAt(int32_t x, int32_t y) {
    MoveCursorForRead(x, y);
    uint8_t pixel[4] = {};
    ReadPixel(pixel);
    return IsBackgroundPixel(pixel);
}

// Works in two stages: the grid cells that hold data give an outer box without reading a pixel,
// then the box's sides move in past background lines. The bounds stay all zero when nothing is
// found.
void TTiledImage::FindContentBounds(const ShortRect& rect, ShortRect* bounds) {
    *bounds = {};
    int32_t firstColumn = INT32_MAX, lastColumn = INT32_MIN;
    int32_t firstRow = INT32_MAX, lastRow = INT32_MIN;
    TileGridIterator cells(*this);
    for (TImageTile* tile = cells.First(); tile != nullptr; tile = cells.Next()) {
        if (!HoldsData(*tile)) continue;
        firstColumn = std::min<int32_t>(firstColumn, cells.GetColumn());
        lastColumn = std::max<int32_t>(lastColumn, cells.GetColumn());
        firstRow = std::min<int32_t>(firstRow, cells.GetRow());
        lastRow = std::max<int32_t>(lastRow, cells.GetRow());
    }
    // Still INT32_MAX against INT32_MIN when no tile holds data.
    if (firstColumn > lastColumn) return;
    SearchRect r = {origin_.v + firstRow * tileHeight_, origin_.h + firstColumn * tileWidth_,
                    origin_.v + (lastRow + 1) * tileHeight_,
                    origin_.h + (lastColumn + 1) * tileWidth_};
    r.top = std::max({r.top, 0, int32_t(rect.top)});
    r.left = std::max({r.left, 0, int32_t(rect.left)});
    r.bottom = std::min({r.bottom, height_, int32_t(rect.bottom)});
    r.right = std::min({r.right, width_, int32_t(rect.right)});
    bool top = false, right = false, bottom = false, left = false;
    // The lambdas read r by reference, so each scan covers only what earlier steps have left.
    auto rowIsBackground = [&](int32_t y, bool leftToRight) {
        for (int32_t i = 0; i < r.right - r.left; ++i) {
            if (!IsBackgroundAt(leftToRight ? r.left + i : r.right - 1 - i, y)) return false;
        }
        return true;
    };
    auto columnIsBackground = [&](int32_t x, bool downwards) {
        for (int32_t i = 0; i < r.bottom - r.top; ++i) {
            if (!IsBackgroundAt(x, downwards ? r.top + i : r.bottom - 1 - i)) return false;
        }
        return true;
    };
    // A side moves in while its edge line is all background, and is found otherwise.
    auto probe = [](bool* found, bool background, int32_t* side, int32_t step) {
        if (background) {
            *side += step;
        } else {
            *found = true;
        }
    };
    // A found side needs no second look: only lines that are all background are cut off, so the
    // pixel that stopped it stays inside the box.
    while (!r.IsEmpty() && !(top && right && bottom && left)) {
        if (!top) probe(&top, rowIsBackground(r.top, true), &r.top, 1);
        // Tested after each side, since an empty line would count as background and the sides
        // would pass each other.
        if (r.IsEmpty()) break;
        if (!right) probe(&right, columnIsBackground(r.right - 1, true), &r.right, -1);
        if (r.IsEmpty()) break;
        if (!bottom) probe(&bottom, rowIsBackground(r.bottom - 1, false), &r.bottom, -1);
        if (r.IsEmpty()) break;
        if (!left) probe(&left, columnIsBackground(r.left, false), &r.left, 1);
    }
    if (r.IsEmpty()) return;
    *bounds = {int16_t(r.top), int16_t(r.left), int16_t(r.bottom), int16_t(r.right)};
}
