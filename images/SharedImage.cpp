/*
 * Finishes the stream read of a shared image and moves the tile grid of an expandable one between
 * two numberings. Rebase drops the tile records outside a rectangle and renumbers the kept ones
 * from (0, 0); Unrebase shifts the numbers back and therefore needs the same rectangle. rebased_
 * keeps the pair in turn: a call out of order does nothing. The two bounds queries walk the same
 * grid and count just the cells whose pixels are in memory or in the scratch file.
 */
#include "images/SharedImage.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/geometry/RectRegion.h"
#include "images/FilePathRecord.h"
#include "images/ImageTile.h"

namespace {

// Either flag is enough: a tile that was paged out has no buffer but still has pixels. A null
// record counts as no data.
bool HoldsData(const TImageTile* tile) {
    return tile != nullptr && (tile->flags & (kTileResident | kTileInScratch)) != 0;
}

// Rounds toward minus infinity.
int32_t FloorToMultiple(int32_t value, int32_t step) {
    // In C++ the remainder takes the sign of the value, so the step is added and the remainder
    // taken again to bring it into 0 ... step - 1. For -5 and step 4: -1, then 3, and the result
    // is -8. The step must be positive.
    const int32_t remainder = ((value % step) + step) % step;
    return value - remainder;
}

// The first rectangle overwrites *bounds, so callers may pass it uninitialized; as long as *any is
// false its content means nothing.
void AddToBounds(const ShortRect& rect, bool* any, ShortRect* bounds) {
    if (!*any) {
        *bounds = rect;
        *any = true;
        return;
    }
    bounds->top = std::min(bounds->top, rect.top);
    bounds->left = std::min(bounds->left, rect.left);
    bounds->bottom = std::max(bounds->bottom, rect.bottom);
    bounds->right = std::max(bounds->right, rect.right);
}

}  // namespace

RObject* TSharedImage::Clone() {
    return Duplicate(nullptr);
}

void TSharedImage::ReadFrom(RStream& stream) {
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        RStreamable::ReadFrom(stream);
        if (GetPathRecord() != nullptr) GetPathRecord()->Relocate(*this);
    });
    if (failure) {
        // Code 0 is the silent failure. The small image has to be allocated before the failure is
        // raised again, and loaded_ is not set on this path.
        if (failure->code == 0) Allocate(128, 128, 1);
        RaiseFailure(failure->code, failure->message);
        return;
    }
    loaded_ = true;
}

void DetachImageUser(TSharedImage* image, void* user) {
    if (image != nullptr) image->ReleaseUser(user);
}

TExpandableImage::TExpandableImage() {
    SetExpandable(true);
}

void TExpandableImage::CopyTilesFrom(TTiledImage& source) {
    TSharedImage::CopyTilesFrom(source);
    // A source of another class has no such state, so rebased_ then keeps its value.
    if (auto* expandable = dynamic_cast<TExpandableImage*>(&source))
        rebased_ = expandable->rebased_;
}

bool TExpandableImage::GetDataTileBounds(ShortRect* bounds) const {
    bool any = false;
    const TileGridBounds& grid = GetGridBounds();
    if (!HasTiles()) return false;
    for (int32_t row = grid.firstRow; row <= grid.lastRow; ++row) {
        for (int32_t column = grid.firstColumn; column <= grid.lastColumn; ++column) {
            if (!HoldsData(FindTile(column, row))) continue;
            // The rectangle is the whole cell, whatever part of it is drawn: with 64-pixel tiles,
            // row 1 and column 2 give top 64, left 128, bottom 128, right 192.
            const ShortRect cell = {static_cast<int16_t>(row * tileHeight_),
                                    static_cast<int16_t>(column * tileWidth_),
                                    static_cast<int16_t>((row + 1) * tileHeight_),
                                    static_cast<int16_t>((column + 1) * tileWidth_)};
            AddToBounds(cell, &any, bounds);
        }
    }
    return any;
}

bool TExpandableImage::GetChangeBounds(ShortRect* bounds) const {
    bool any = false;
    const TileGridBounds& grid = GetGridBounds();
    if (!HasTiles()) return false;
    for (int32_t row = grid.firstRow; row <= grid.lastRow; ++row) {
        for (int32_t column = grid.firstColumn; column <= grid.lastColumn; ++column) {
            TImageTile* tile = FindTile(column, row);
            if (!HoldsData(tile)) continue;
            ShortRect changed;
            // The region is in the tile's own pixels, so the cell's corner is added below. With
            // 64-pixel tiles a change from 10 to 20 across in column 2 becomes 138 to 148.
            tile->GetChangeRegion()->GetBounds(&changed);
            const int32_t h = column * tileWidth_;
            const int32_t v = row * tileHeight_;
            const ShortRect moved = {
                static_cast<int16_t>(changed.top + v), static_cast<int16_t>(changed.left + h),
                static_cast<int16_t>(changed.bottom + v), static_cast<int16_t>(changed.right + h)};
            AddToBounds(moved, &any, bounds);
        }
    }
    return any;
}

void TExpandableImage::RenumberGrid(int32_t columns, int32_t rows) {
    if (tileTable_ != nullptr) {
        const int32_t cells = (gridBounds_.lastColumn - gridBounds_.firstColumn + 1) *
                              (gridBounds_.lastRow - gridBounds_.firstRow + 1);
        for (int32_t i = 0; i < cells; ++i) {
            // Each table entry is dereferenced, so the table must have a record for every cell of
            // the bounds. Records and bounds move by the same offsets, which leaves each record at
            // its place in the table.
            TImageTile& tile = *tileTable_[i];
            tile.SetCell(static_cast<int16_t>(tile.GetColumn() + columns),
                         static_cast<int16_t>(tile.GetRow() + rows));
        }
    }
    gridBounds_.firstColumn = static_cast<int16_t>(gridBounds_.firstColumn + columns);
    gridBounds_.lastColumn = static_cast<int16_t>(gridBounds_.lastColumn + columns);
    gridBounds_.firstRow = static_cast<int16_t>(gridBounds_.firstRow + rows);
    gridBounds_.lastRow = static_cast<int16_t>(gridBounds_.lastRow + rows);
}

void TExpandableImage::Rebase(const ShortRect& rect) {
    if (rebased_ != 0 || tileWidth_ <= 0 || tileHeight_ <= 0) return;
    // Right and bottom are exclusive, hence the - 1: with 64-pixel tiles a right edge of 128 ends
    // in column 1, not 2.
    const TileGridBounds kept = {static_cast<int16_t>(rect.left / tileWidth_),
                                 static_cast<int16_t>((rect.right - 1) / tileWidth_),
                                 static_cast<int16_t>(rect.top / tileHeight_),
                                 static_cast<int16_t>((rect.bottom - 1) / tileHeight_)};
    // Raised before any record, bound or size has changed.
    if (kept.lastColumn < kept.firstColumn || kept.lastRow < kept.firstRow)
        return RaiseFailure(kFailGeneral, 0);
    // The records to drop are looked up while the old grid still covers them, and deleted only
    // after BuildTable, so the old table points at live records while it is being replaced.
    std::vector<TImageTile*> outside;
    const TileGridBounds old = gridBounds_;
    if (tileTable_ != nullptr) {
        for (int32_t row = old.firstRow; row <= old.lastRow; ++row)
            for (int32_t column = old.firstColumn; column <= old.lastColumn; ++column)
                if (column < kept.firstColumn || column > kept.lastColumn || row < kept.firstRow ||
                    row > kept.lastRow)
                    outside.push_back(FindTile(column, row));
    }
    BuildTable(kept);
    for (TImageTile* tile : outside) delete tile;
    ResetCursor();
    RenumberGrid(-kept.firstColumn, -kept.firstRow);
    tileColumns_ = kept.lastColumn - kept.firstColumn + 1;
    tileRows_ = kept.lastRow - kept.firstRow + 1;
    // The new size is in whole tiles and can exceed the rectangle: columns 2 to 4 become 0 to 2,
    // and three 64-pixel columns make a width of 192.
    width_ = tileColumns_ * tileWidth_;
    height_ = tileRows_ * tileHeight_;
    SetBoundsRect({0, 0, static_cast<int16_t>(height_), static_cast<int16_t>(width_)});
    rebased_ = 1;
}

void TExpandableImage::Unrebase(const ShortRect& rect) {
    if (rebased_ == 0 || tileWidth_ <= 0 || tileHeight_ <= 0) return;
    ResetCursor();
    // These quotients are what Rebase subtracted, so the same rectangle gives the surviving
    // records their former numbers. Records deleted by Rebase do not come back.
    if (tileTable_ != nullptr) RenumberGrid(rect.left / tileWidth_, rect.top / tileHeight_);
    width_ = rect.right - rect.left;
    height_ = rect.bottom - rect.top;
    tileColumns_ = width_ / tileWidth_;
    tileRows_ = height_ / tileHeight_;
    SetBoundsRect({0, 0, static_cast<int16_t>(height_), static_cast<int16_t>(width_)});
    rebased_ = 0;
}

void TExpandableImage::RoundOutToTiles(const ShortRect& rect, ShortRect* rounded) const {
    rounded->left = static_cast<int16_t>(FloorToMultiple(rect.left, tileWidth_));
    rounded->top = static_cast<int16_t>(FloorToMultiple(rect.top, tileHeight_));
    // Negating before and after turns rounding down into rounding up: 130 with 64-pixel tiles goes
    // through -192 to 192, while 128 stays 128.
    rounded->right = static_cast<int16_t>(-FloorToMultiple(-rect.right, tileWidth_));
    rounded->bottom = static_cast<int16_t>(-FloorToMultiple(-rect.bottom, tileHeight_));
}
