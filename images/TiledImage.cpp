/*
 * Keeps the grid of tile records behind a raster and ties it to the cache that supplies the pixel
 * buffers. Set-up checks the format and sizes first, then drops the old records and cache, stores
 * the new layout and builds a row-major table of records. An expandable image skips that last
 * step, and GetTile rebuilds the table around each cell outside the grid. gridBounds_ and
 * tileTable_ describe each other, so code that replaces one must keep the other in step.
 * Single-block mode swaps the cache's buffers for one locked block, and singleBlock_ decides how a
 * buffer is obtained and returned.
 */
#include "images/TiledImage.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "images/ImageTile.h"
#include "images/TileCache.h"
#include "images/TileGeometry.h"

namespace {

// Raises the general failure, the -1 of the class description, with no message.
void Fail() {
    RaiseFailure(kFailGeneral, 0);
}

// The most cells a tile table holds: one pointer each, within what one block may be.
constexpr int64_t kMaxGridTableCells = INT32_MAX / int64_t{sizeof(void*)};

}  // namespace

// Channels map to themselves until SetupTileGrid copies in the layout's order.
TTiledImage::TTiledImage() {
    for (int32_t i = 0; i < kChannelOrderSize; ++i) channelOrder_[i] = static_cast<int16_t>(i);
}

// The records go first, while cache_ still names the cache that their buffers return to.
TTiledImage::~TTiledImage() {
    FreeTiles();
    ReleaseCache(nullptr);
}

void TTiledImage::GetChannelOrder(int16_t order[kChannelOrderSize]) const {
    std::copy_n(channelOrder_, kChannelOrderSize, order);
}

void TTiledImage::AdjustDepth(int16_t) {}

void TTiledImage::GetDeviceResolution(int32_t* h, int32_t* v) const {
    *h = kDeviceResolution;
    *v = kDeviceResolution;
}

void TTiledImage::GetColorEntryRGB(int32_t, RGB16* color) const {
    *color = {};
}

// Growing replaces the table but keeps the existing records, so tile pointers handed out earlier
// stay valid. The lookup has to follow the growth to see the new table.
TImageTile* TTiledImage::GetTile(int32_t column, int32_t row) {
    if (expandable_ && !gridBounds_.Contains(column, row)) GrowTileGrid(column, row);
    return FindTile(column, row);
}

void TTiledImage::DrawHook(const ShortRect&, RGDPort*) {}

void TTiledImage::FillRectHook(const ShortRect&, RGDPort*) {}

void TTiledImage::AfterDrawHook(const ShortRect&, int32_t, int32_t, RGDPort*) {}

void TTiledImage::TilesTaken(TTiledImage&) {}

void TTiledImage::AllocateTileRecords() {
    BuildTable(gridBounds_);
}

int64_t TTiledImage::GridCells() const {
    // Without this test the four equal empty marks would count as one cell, since 0x7fff - 0x7fff
    // + 1 is 1.
    if (gridBounds_.firstColumn == kEmptyGridBound) return 0;
    return int64_t{GridColumns()} * (gridBounds_.lastRow - gridBounds_.firstRow + 1);
}

// The new table is complete before the old one goes, so a failure leaves the image as
// it was.
void TTiledImage::BuildTable(const TileGridBounds& bounds) {
    const int64_t columns = bounds.lastColumn - bounds.firstColumn + 1;
    const int64_t cells = columns * (bounds.lastRow - bounds.firstRow + 1);
    // A grid of about 65533 x 65533 cells has more tiles than memory can hold.
    if (cells > kMaxGridTableCells) RaiseFailure(kFailOutOfMemory, 0);
    // The cleared entries let the failure path tell cells that were not reached from those that
    // hold a record.
    auto** table = static_cast<TImageTile**>(
        AllocateClearedArray(static_cast<size_t>(cells), sizeof(TImageTile*)));
    if (table == nullptr) RaiseFailure(kFailOutOfMemory, 0);
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        for (int64_t i = 0; i < cells; ++i) {
            // With 3 columns starting at -1 and rows starting at 0, entry 7 is column -1 + 1 = 0
            // of row 0 + 2 = 2.
            const auto column = static_cast<int32_t>(bounds.firstColumn + i % columns);
            const auto row = static_cast<int32_t>(bounds.firstRow + i / columns);
            // FindTile still reads the old table and bounds here, so a cell that was already in
            // the grid keeps its record.
            table[i] = FindTile(column, row);
            if (table[i] != nullptr) continue;
            table[i] = new TImageTile(this);
            table[i]->SetCell(static_cast<int16_t>(column), static_cast<int16_t>(row));
        }
    });
    // Entries taken from the old table are still in use by it. A record is deleted only when the
    // old table does not hold that same pointer for its cell.
    if (failure) {
        for (int64_t i = 0; i < cells; ++i)
            if (table[i] != nullptr &&
                table[i] != FindTile(table[i]->GetColumn(), table[i]->GetRow()))
                delete table[i];
        FreeMemory(table);
        RaiseFailure(failure->code, failure->message);
        return;
    }
    // Only the pointer array is freed; the records of the kept cells now hang in the new table.
    FreeMemory(tileTable_);
    tileTable_ = table;
    gridBounds_ = bounds;
}

// Extends the bounds to the smallest rectangle holding both the old grid and the new cell. Columns
// 0 to 2 of row 0, asked for cell (-1, 3), become columns -1 to 2 and rows 0 to 3: 16 cells, 3 of
// them with their old records.
void TTiledImage::GrowTileGrid(int32_t column, int32_t row) {
    if (column < -kMaxGridCell || column > kMaxGridCell || row < -kMaxGridCell ||
        row > kMaxGridCell) {
        Fail();
        return;
    }
    TileGridBounds bounds = {static_cast<int16_t>(column), static_cast<int16_t>(column),
                             static_cast<int16_t>(row), static_cast<int16_t>(row)};
    // The empty mark must stay out of the maximum below, or the last column and row would become
    // 0x7fff.
    if (gridBounds_.firstColumn != kEmptyGridBound) {
        bounds.firstColumn = std::min(bounds.firstColumn, gridBounds_.firstColumn);
        bounds.lastColumn = std::max(bounds.lastColumn, gridBounds_.lastColumn);
        bounds.firstRow = std::min(bounds.firstRow, gridBounds_.firstRow);
        bounds.lastRow = std::max(bounds.lastRow, gridBounds_.lastRow);
    }
    BuildTable(bounds);
}

void TTiledImage::FreeTiles() {
    if (tileTable_ == nullptr) return;
    // The count comes from gridBounds_, so the bounds may be reset only after the records are
    // deleted.
    const int64_t cells = GridCells();
    for (int64_t i = 0; i < cells; ++i) delete tileTable_[i];
    FreeMemory(tileTable_);
    tileTable_ = nullptr;
    gridBounds_ = {kEmptyGridBound, kEmptyGridBound, kEmptyGridBound, kEmptyGridBound};
}

// Keeps the cache when it is the one the image moves to.
void TTiledImage::ReleaseCache(TileCache* next) {
    if (cache_ == nullptr) return;
    TileCache* old = cache_;
    old->RemoveImage(this);
    cache_ = nullptr;
    // When the owned cache is also the next one, ownsCache_ stays set and the image goes on owning
    // it.
    if (ownsCache_ && old != next) {
        ownsCache_ = false;
        delete old;
    }
}

void TTiledImage::AllocateTilesFromCache(TileCache* cache, int32_t width, int32_t height,
                                         uint32_t fill, int16_t depth, int16_t planes) {
    // SetupTileGrid calls this hook again, so an override runs twice for one allocation. The depth
    // is passed by value and cannot be changed there.
    AdjustDepth(depth);
    TileLayout layout;
    if (!ChooseLayout(depth, planes, &layout)) {
        Fail();
        return;
    }
    if (cache != nullptr) {
        TileSize size = ChooseTileSize(layout, cache->GetTileBytes());
        SetupTileGrid(cache, width, height, size.width, size.height, fill, depth, planes);
        return;
    }
    const int64_t bytes = BufferBytes(layout, width, height);
    if (!FitsImageBounds(width, height) || bytes <= 0 || bytes > kMaxTileBytes) {
        Fail();
        return;
    }
    auto* privateCache = new TileCache(nullptr, std::string(), 1, 1, static_cast<int32_t>(bytes));
    // Set-up may fail before or after the image has adopted the private cache. Once adopted, the
    // image takes ownership and ReleaseCache deletes it later; otherwise it is deleted here.
    // Either way it has exactly one owner.
    if (std::optional<CaughtFailure> failure = CatchFailure([&] {
            SetupTileGrid(privateCache, width, height, width, height, fill, depth, planes);
        })) {
        if (cache_ == privateCache)
            ownsCache_ = true;
        else
            delete privateCache;
        RaiseFailure(failure->code, failure->message);
        return;
    }
    ownsCache_ = true;
}

void TTiledImage::SetupTileGrid(TileCache* cache, int32_t width, int32_t height, int32_t tileWidth,
                                int32_t tileHeight, uint32_t fill, int16_t depth, int16_t planes) {
    AdjustDepth(depth);
    TileLayout layout;
    // Every argument is checked before anything is released, so a refused call leaves the old
    // tiles and cache in place.
    if (cache == nullptr || !ChooseLayout(depth, planes, &layout) ||
        !FitsImageBounds(width, height) || tileWidth < 1 || tileHeight < 1 ||
        tileWidth > kMaxImageSide || tileHeight > kMaxImageSide ||
        BufferBytes(layout, tileWidth, tileHeight) > cache->GetTileBytes()) {
        Fail();
        return;
    }
    // The order matters: buffers return through cache_ and according to singleBlock_, so the tiles
    // must go before either changes.
    FreeTiles();
    ReleaseCache(cache);
    channelNames_.clear();

    cache_ = cache;
    depth_ = depth;
    planeCount_ = layout.planes;
    bitsPerChannel_ = layout.bitsPerChannel;
    channelCount_ = layout.channels;
    bitsPerPixel_ = layout.bitsPerPixel;
    std::copy_n(layout.channelOrder, kChannelOrderSize, channelOrder_);
    width_ = width;
    height_ = height;
    tileWidth_ = tileWidth;
    tileHeight_ = tileHeight;
    fillValue_ = fill;
    // Rounds up without adding the tile size first: width 1000 with tiles of 256 gives 999 / 256 +
    // 1 = 4 columns, and width 1024 gives 4 as well.
    tileColumns_ = (width - 1) / tileWidth + 1;
    tileRows_ = (height - 1) / tileHeight + 1;
    tileRowBytes_ = RowBytes(layout, tileWidth);
    // Planes divide the whole cache buffer, not just the bytes the tile needs. With 80000-byte
    // buffers and 5 planes a plane has 16000 bytes, and channel 4 starts at byte 64000.
    planeSize_ = layout.planes > 1 ? cache->GetTileBytes() / layout.planes : 0;
    singleBlock_ = false;
    ResetCursor();
    // An expandable image starts without records; GetTile makes them on demand.
    if (!expandable_) {
        gridBounds_ = {0, static_cast<int16_t>(tileColumns_ - 1), 0,
                       static_cast<int16_t>(tileRows_ - 1)};
        AllocateTileRecords();
    }
    cache->AddImage(this);
}

// The cursor holds a pointer to a tile record, so it must be cleared whenever the records are
// deleted or move to another image.
void TTiledImage::ResetCursor() {
    cursor_ = {};
}

void TTiledImage::GetFormat(int16_t* channels, int16_t* bitsPerChannel, int16_t* planes) const {
    *channels = channelCount_;
    *bitsPerChannel = bitsPerChannel_;
    *planes = planeCount_;
}

void TTiledImage::SetChannelName(int32_t index, const std::string& name) {
    if (index < 1 || index > kChannelOrderSize) {
        Fail();
        return;
    }
    // Naming index 3 first creates empty names for 1 and 2.
    if (channelNames_.size() < static_cast<size_t>(index)) channelNames_.resize(index);
    channelNames_[index - 1] = name.substr(0, kChannelNameLimit);
}

// The pointer leads into the name array, so a later SetChannelName that grows it, or a new set-up,
// makes it invalid.
const std::string* TTiledImage::GetChannelName(int32_t index) const {
    if (index < 1 || static_cast<size_t>(index) > channelNames_.size()) return nullptr;
    return &channelNames_[index - 1];
}

void TTiledImage::SetCache(TileCache* cache) {
    cache_ = FailIfNull(cache);
}

void TTiledImage::DiscardTiles() {
    // The block of a single-block image is left alone.
    if (singleBlock_) return;
    const int64_t cells = GridCells();
    for (int64_t i = 0; i < cells; ++i) tileTable_[i]->Discard();
}

// Keeps the depth and plane count but replaces the tiling. width_ and height_ still give the size
// of the whole image, while the grid shrinks to cell (0, 0), placed by origin_.
void TTiledImage::MakeSingleBlock(const ShortRect& rect) {
    const int32_t width = rect.right - rect.left;
    const int32_t height = rect.bottom - rect.top;
    TileLayout layout;
    if (width < 1 || height < 1 || !ChooseLayout(depth_, planeCount_, &layout) ||
        BufferBytes(layout, width, height) > kMaxTileBytes) {
        Fail();
        return;
    }
    // Buffers from the cache have to go back before singleBlock_ is set, because ReturnTileBuffer
    // would otherwise free them as locked blocks.
    FreeTiles();
    singleBlock_ = true;
    tileWidth_ = width;
    tileHeight_ = height;
    tileRowBytes_ = RowBytes(layout, width);
    // GetTileBytes works from singleBlock_ and the new tile size, so those are set first.
    planeSize_ = planeCount_ > 1 ? GetTileBytes() / planeCount_ : 0;
    ResetCursor();
    tileColumns_ = 1;
    tileRows_ = 1;
    origin_ = {rect.left, rect.top};
    gridBounds_ = {0, 0, 0, 0};
    AllocateTileRecords();
    // The port is created last, so an override of CreateImagePort finds the tile already resident.
    tileTable_[0]->MakeResident();
    CreateImagePort();
}

void TTiledImage::GetTileRect(const TImageTile* tile, ShortRect* rect) const {
    *rect = {};
    // A tile belongs to this image only if the record at its cell is the same pointer; another
    // image's tile at an equal cell gets the empty rectangle.
    if (tile == nullptr || FindTile(tile->GetColumn(), tile->GetRow()) != tile) return;
    // With the origin at 0 and tiles 256 wide and 128 high, column 2 of row 1 spans 512 to 768
    // across and 128 to 256 down. The result is not clipped to the image.
    const int32_t top = origin_.v + tile->GetRow() * tileHeight_;
    const int32_t left = origin_.h + tile->GetColumn() * tileWidth_;
    *rect = {static_cast<int16_t>(top), static_cast<int16_t>(left),
             static_cast<int16_t>(top + tileHeight_), static_cast<int16_t>(left + tileWidth_)};
}

void* TTiledImage::NewTileBuffer() {
    if (singleBlock_) return AllocateLockedGlobal(static_cast<size_t>(GetTileBytes()));
    return cache_->GetTileBuffer();
}

int32_t TTiledImage::GetTileBytes() const {
    if (!singleBlock_) return cache_ != nullptr ? cache_->GetTileBytes() : 0;
    TileLayout layout;
    // The result needs no test: MakeSingleBlock accepted this depth and plane count before it set
    // singleBlock_.
    ChooseLayout(depth_, planeCount_, &layout);
    return static_cast<int32_t>(BufferBytes(layout, tileWidth_, tileHeight_));
}

void TTiledImage::ReturnTileBuffer(TImageTile& tile) {
    if (!singleBlock_) {
        cache_->ReleaseTileBuffer(tile);
        return;
    }
    FreeLockedGlobal(tile.GetData());
    // The record outlives its block, so its pointer and resident flag are cleared with it.
    tile.SetData(nullptr);
    tile.flags &= ~kTileResident;
}

void TTiledImage::CopyTilesFrom(TTiledImage& source) {
    if (source.tileRowBytes_ != tileRowBytes_ || source.tileWidth_ != tileWidth_ ||
        source.tileHeight_ != tileHeight_) {
        Fail();
        return;
    }
    const TileGridBounds& from = source.gridBounds_;
    // The loops include both bounds, so the marks of an empty grid would give one pass for a cell
    // without a record.
    if (source.tileTable_ != nullptr) {
        for (int32_t row = from.firstRow; row <= from.lastRow; ++row) {
            for (int32_t column = from.firstColumn; column <= from.lastColumn; ++column) {
                // An expandable target grows to take each source cell; any other target skips
                // cells outside its own grid. Copying a 2 x 2 grid into an empty one rebuilds the
                // table three times, as the fourth cell already lies inside.
                TImageTile* target = expandable_ ? GetTile(column, row) : FindTile(column, row);
                if (target != nullptr) target->CopyFrom(*source.FindTile(column, row));
            }
        }
    }
    TilesTaken(source);
}

// The tiles' buffers belong to their cache: they move only between images of one cache
// and one tiling.
void TTiledImage::TakeTilesFrom(TTiledImage& source) {
    // Taking from itself would free the very table that is to be taken.
    if (&source == this) return;
    if (source.cache_ != cache_ || source.singleBlock_ || singleBlock_ ||
        source.tileRowBytes_ != tileRowBytes_ || source.tileWidth_ != tileWidth_ ||
        source.tileHeight_ != tileHeight_) {
        Fail();
        return;
    }
    FreeTiles();
    // The table, its bounds and the expandable setting move together; size, format and fill value
    // stay this image's own.
    tileTable_ = source.tileTable_;
    expandable_ = source.expandable_;
    gridBounds_ = source.gridBounds_;
    // Clearing the source's table keeps its FreeTiles from deleting records that now belong here.
    source.tileTable_ = nullptr;
    source.gridBounds_ = {kEmptyGridBound, kEmptyGridBound, kEmptyGridBound, kEmptyGridBound};
    source.ResetCursor();
    ResetCursor();
    const int64_t cells = GridCells();
    // Code such as SetTilePixels reads the format through a tile's owner, so each record must name
    // its new image before the hook runs.
    for (int64_t i = 0; i < cells; ++i) tileTable_[i]->SetOwner(this);
    TilesTaken(source);
}
