#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/geometry/ShortRect.h"
#include "foundation/objects/RObject.h"
#include "foundation/utilities/RGB16.h"

class RGDPort;
class ROffscreenBitmap;
struct ChannelRange;
struct PixelBufferDesc;
class TImageTile;
class TileCache;

inline constexpr int16_t kEmptyGridBound = 0x7fff;

// The cells of the tile grid, inclusive; all four kEmptyGridBound for an empty grid.
struct TileGridBounds {
    int16_t firstColumn;
    int16_t lastColumn;
    int16_t firstRow;
    int16_t lastRow;

    bool Contains(int32_t column, int32_t row) const {
        return firstColumn != kEmptyGridBound && column >= firstColumn && column <= lastColumn &&
               row >= firstRow && row <= lastRow;
    }
};

// Where the pixel cursor stands: the image pixel, the pixel inside the current tile, the
// current tile and the byte offset of the pixel inside its buffer.
struct PixelCursorState {
    int32_t x;
    int32_t y;
    int32_t tileX;
    int32_t tileY;
    TImageTile* tile;
    int32_t offset;
};

inline constexpr int32_t kChannelOrderSize = 16;
inline constexpr size_t kChannelNameLimit = 31;

// A width x height raster cut into equal tiles whose buffers come from a shared tile
// cache, so that an image may be larger than memory. Storage by requested depth:
//
//   depth 1, 2, 4, 8, 16    one channel of that many bits, pixels packed from the most
//                           significant bit of each byte
//   depth 24 and 32         four 8-bit channels in the 32-bit word 0x00RRGGBB: logical
//                           channels 0, 1, 2, 3 in bytes 2, 1, 0, 3
//   more than one plane     four interleaved 8-bit channels as for depth 32, and channel
//                           c >= 4 an 8-bit plane c x plane size bytes into the buffer,
//                           rows of tile width bytes (tile row bytes / 4)
//
// Pixel (x, y) of a tile lies y x tile row bytes into its buffer (the interleaved part of
// a plane image too); a plane's pixel lies c x plane size + y x tile width + x into it.
//
// Tile row bytes are a multiple of 4. Tile (column, row) covers the image pixels from
// origin + (column x tile width, row x tile height); the last column and row may reach
// past the image. The tile table is row-major over the grid bounds. An expandable image
// starts with an empty grid that grows around the cells asked for; its records stay
// where they are.
//
// Set-up fails with -1 for another depth, a size outside 1 ... 32767, or tiles that the
// cache's buffers cannot hold. One system thread; cooperative threads may hold tile locks
// across yields.
class TTiledImage : public RObject {
public:
    TTiledImage();
    ~TTiledImage() override;
    TTiledImage(const TTiledImage&) = delete;
    TTiledImage& operator=(const TTiledImage&) = delete;

    // The byte position of each logical channel inside a pixel.
    virtual void GetChannelOrder(int16_t order[kChannelOrderSize]) const;
    // Called with the requested depth before set-up; nothing here.
    virtual void AdjustDepth(int16_t depth);
    // The resolution assumed for output: 72 dpi in 16.16, both ways.
    virtual void GetDeviceResolution(int32_t* h, int32_t* v) const;
    // Entries 0x00RRGGBB; none here.
    virtual const uint32_t* GetColorTable() const { return nullptr; }
    virtual int16_t GetColorCount() const { return 0; }
    virtual RGDPort* GetImagePort() const { return nullptr; }
    virtual void CreateImagePort() {}
    // Zeros here.
    virtual void GetColorEntryRGB(int32_t index, RGB16* color) const;
    // The record of the cell; an expandable grid grows to hold it (-1 for a cell beyond
    // 16 bits). Null for a cell outside another image's grid.
    virtual TImageTile* GetTile(int32_t column, int32_t row);
    // Before the image is drawn into a port; nothing here.
    virtual void DrawHook(const ShortRect& rect, RGDPort* port);
    // When a new tile is filled, with its rectangle in image coordinates; nothing here.
    virtual void FillRectHook(const ShortRect& rect, RGDPort* port);
    // After the image was drawn into a port; nothing here.
    virtual void AfterDrawHook(const ShortRect& rect, int32_t drawn, int32_t argument,
                               RGDPort* port);
    // Copies every tile of an equally tiled source (-1 otherwise).
    virtual void CopyTilesFrom(TTiledImage& source);
    // The COM face made for extensions; none until the extension host interface makes it.
    virtual void* GetCOMObject() { return nullptr; }
    virtual ROffscreenBitmap* GetOffscreen() const { return nullptr; }
    // Discards this image's tiles and takes over the source's table and grid; the
    // source is left without tiles.
    virtual void TakeTilesFrom(TTiledImage& source);
    // After tiles came from the source; nothing here.
    virtual void TilesTaken(TTiledImage& source);
    // One record per grid cell, none resident.
    virtual void AllocateTileRecords();

    // Chooses the tile size from the cache's buffer size and sets up the grid. Without a
    // cache the image makes a private one that holds the whole image in one tile.
    void AllocateTilesFromCache(TileCache* cache, int32_t width, int32_t height, uint32_t fill,
                                int16_t depth, int16_t planes);
    void SetupTileGrid(TileCache* cache, int32_t width, int32_t height, int32_t tileWidth,
                       int32_t tileHeight, uint32_t fill, int16_t depth, int16_t planes);
    // Makes the expandable grid of later set-ups (before set-up).
    void SetExpandable(bool expandable) { expandable_ = expandable; }

    void GetFormat(int16_t* channels, int16_t* bitsPerChannel, int16_t* planes) const;
    // Names from index 1 to 16 (-1 for another); the array grows with empty names. Names
    // are cut at 31 bytes.
    void SetChannelName(int32_t index, const std::string& name);
    // Null for index 0 or beyond the array.
    const std::string* GetChannelName(int32_t index) const;

    TileCache* GetCache() const { return cache_; }
    // -5 for none.
    void SetCache(TileCache* cache);

    void DiscardTiles();
    // Discards the tiles and makes the image one resident tile covering the rectangle,
    // held in a locked block of its own; callers then address only pixels inside it.
    void MakeSingleBlock(const ShortRect& rect);
    // The tile's rectangle in image coordinates; the empty rectangle for a tile that is
    // not this image's.
    void GetTileRect(const TImageTile* tile, ShortRect* rect) const;

    // Tile buffers: a locked block of the tile's size in single-block mode, else the
    // cache's.
    void* NewTileBuffer();
    int32_t GetTileBytes() const;
    void ReturnTileBuffer(TImageTile& tile);

    int16_t GetDepth() const { return depth_; }
    int16_t GetBitsPerChannel() const { return bitsPerChannel_; }
    int16_t GetChannelCount() const { return channelCount_; }
    int16_t GetPlaneCount() const { return planeCount_; }
    int16_t GetBitsPerPixel() const { return bitsPerPixel_; }
    int32_t GetTileRowBytes() const { return tileRowBytes_; }
    // 0 for interleaved storage.
    int32_t GetPlaneSize() const { return planeSize_; }
    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    int32_t GetTileWidth() const { return tileWidth_; }
    int32_t GetTileHeight() const { return tileHeight_; }
    int32_t GetTileColumns() const { return tileColumns_; }
    int32_t GetTileRows() const { return tileRows_; }
    uint32_t GetFillValue() const { return fillValue_; }
    void SetFillValue(uint32_t fill) { fillValue_ = fill; }
    ShortPoint GetOrigin() const { return origin_; }
    const TileGridBounds& GetGridBounds() const { return gridBounds_; }
    bool IsExpandable() const { return expandable_; }
    bool IsSingleBlock() const { return singleBlock_; }
    bool OwnsCache() const { return ownsCache_; }
    bool HasTiles() const { return tileTable_ != nullptr; }
    // The record at (column, row) of a grid that holds it; null outside the grid, which
    // never grows here. Inline: map lookups check their tile with it on every new pixel.
    [[gnu::always_inline]] TImageTile* FindTile(int32_t column, int32_t row) const {
        if (tileTable_ == nullptr || !gridBounds_.Contains(column, row)) return nullptr;
        return tileTable_[int64_t{GridColumns()} * (row - gridBounds_.firstRow) +
                          (column - gridBounds_.firstColumn)];
    }

    // The pixel cursor. Moving answers false outside the image (and outside the grid of
    // an image that does not grow); the pixel's tile is made writable (marked changed)
    // or, for reading, resident. Outside the image writes do nothing and reads give the
    // fill value's pixel, as they do on a tile that holds no data. Pixels below 8 bits
    // are read and written in the top bits of the first byte; 24-bit pixels take 32 bits.
    bool MoveCursor(int32_t x, int32_t y);
    bool MoveCursorForRead(int32_t x, int32_t y);
    // One pixel right, moving the cursor again where it crosses a tile edge.
    void StepCursorRight(bool forWrite);
    void WritePixel(const uint8_t* pixel);
    void WriteBit(int32_t value);
    void WritePixel8(uint8_t value);
    void WritePixel32(uint32_t value);
    void ReadPixel(uint8_t* pixel);
    int32_t ReadBit();
    uint8_t ReadPixel8();
    uint16_t ReadPixel16();
    uint32_t ReadPixel32();
    // The pixel as a pixel value, the form PixelToRGB takes and RGBToPixel gives: the
    // index in the low bits up to 8 bits, the 5-5-5 pixel in the upper 16 bits at 16,
    // 0x00RRGGBB above.
    uint32_t ReadPixelValue();
    void WritePixelValue(uint32_t value);
    void ReadBackground(uint8_t* pixel) const;
    bool IsBackgroundPixel(const uint8_t* pixel) const;
    // The bytes of a pixel as the cursor reads and writes it.
    int32_t CursorPixelBytes() const;
    const PixelCursorState& GetCursor() const { return cursor_; }

    // Rectangle transfer with a caller's buffer, whose first pixel is the rectangle's
    // top-left; the flag has no effect.
    void ReadRect(const ShortRect& rect, const PixelBufferDesc& buffer, const ChannelRange& range,
                  bool unused);
    void WriteRect(const ShortRect& rect, const PixelBufferDesc& buffer, const ChannelRange& range,
                   bool unused);
    // Tiles wholly inside read as new again; parts of others take the fill value's pixel
    // and the content provider draws them again.
    void EraseRect(const ShortRect& rect);
    // The smallest rectangle inside rect holding every pixel that differs from the
    // background; empty when there is none.
    void FindContentBounds(const ShortRect& rect, ShortRect* bounds);

protected:
    // A table over the bounds: the old records of its cells kept, new ones for the rest.
    // Records outside the bounds stay the caller's.
    void BuildTable(const TileGridBounds& bounds);
    // Row bytes of a tile of that width at the stored bits per pixel.
    int32_t RowBytesFor(int32_t tileWidth) const;
    void ResetCursor();

    int16_t bitsPerChannel_ = 0;
    int32_t tileRowBytes_ = 0;
    int32_t planeSize_ = 0;
    int16_t channelCount_ = -1;
    int16_t planeCount_ = 1;
    int16_t bitsPerPixel_ = -1;
    int16_t channelOrder_[kChannelOrderSize] = {};
    TileCache* cache_ = nullptr;
    bool ownsCache_ = false;
    int16_t depth_ = 0;
    int32_t tileWidth_ = 0;
    int32_t tileHeight_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    PixelCursorState cursor_ = {};
    int32_t tileColumns_ = 0;
    int32_t tileRows_ = 0;
    uint32_t fillValue_ = 0;
    ShortPoint origin_ = {};
    std::vector<std::string> channelNames_;
    TImageTile** tileTable_ = nullptr;
    bool expandable_ = false;
    bool singleBlock_ = false;
    TileGridBounds gridBounds_ = {kEmptyGridBound, kEmptyGridBound, kEmptyGridBound,
                                  kEmptyGridBound};

private:
    bool PlaceCursor(int32_t x, int32_t y);
    // The pixel's bytes, the tile made ready for the access; null to read the background.
    uint8_t* CursorPixel(bool forWrite);
    bool IsBackgroundAt(int32_t x, int32_t y);
    bool CoversTileInImage(const ShortRect& part, const ShortPoint& origin) const;
    friend class TileCache;

    int32_t GridColumns() const { return gridBounds_.lastColumn - gridBounds_.firstColumn + 1; }
    int64_t GridCells() const;
    void GrowTileGrid(int32_t column, int32_t row);
    void FreeTiles();
    // Leaves the cache, deleting it when owned unless it is the next one.
    void ReleaseCache(TileCache* next);
};
