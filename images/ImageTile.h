#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/memory/PooledObject.h"
#include "images/LruList.h"

class RGDPort;
class RectRegion;
struct ChannelRange;
struct PixelBufferDesc;
struct ShortPoint;
struct ShortRect;
class TTiledImage;
class TileCache;

// Tile states: empty (no buffer, no scratch copy: it reads as the fill value plus what the
// content provider draws), resident clean (kTileResident, maybe kTileInScratch), resident
// dirty (kTileResident and kTileChanged), paged out (kTileInScratch alone).
enum TileFlags : uint16_t {
    kTileResident = 0x01,
    kTileInScratch = 0x02,
    kTileChanged = 0x04,
    kTileChangedSinceDrawn = 0x08,
    kTileInUse = 0x10,
};

inline constexpr int16_t kTileLockLimit = 100;
inline constexpr int64_t kNoScratchOffset = -1;

// One tile of a tiled image. Its buffer is borrowed from the owner's tile cache (or, for
// a single-block image, is the image's own locked block) and may be taken back by the
// cache whenever the tile is not locked: code that reads or writes the buffer locks the
// tile first (Lock, or a TileLock on the stack) and makes it resident or writable after. A
// record without owner is a spare record of its cache, holding a free buffer.
//
// The record holds only what touching a resident tile reads (the flags, the tile list and
// the slot in it) beside the lock count, in 16 bytes: touching tiles in random order reads
// one record line per touch, and the records of a full cache take no more lines than the
// nodes of a linked list of its tiles. The rest lives in a record of its own, read once
// the tile's buffer is used.
//
// The records come from the tile pool (ImagePools.h) once it is registered.
class TImageTile {
public:
    explicit TImageTile(TTiledImage* owner);
    ~TImageTile();
    TImageTile(const TImageTile&) = delete;
    TImageTile& operator=(const TImageTile&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* address);

    // Fills a tile that never held data: the owner's fill value over the whole buffer,
    // then the owner's content provider draws the tile's rectangle.
    void FillAsNew();

    // Loads the tile when it is not resident (from its scratch copy, else as new) and
    // marks it most recently used. EnsureResident is the same.
    void MakeResident() {
        if (lruList_ != kNoLruList && IsResident())
            LruList::WithId(lruList_).MoveSlotToEnd(lruSlot_);
        else
            LoadAndTouch();
    }
    void EnsureResident() { MakeResident(); }
    // MakeResident, then marks the tile changed (for the scratch copy and for drawing)
    // and forgets its change region.
    void PrepareForWrite();
    // -1 when already locked more than kTileLockLimit times.
    void Lock();
    // -1 when not locked.
    void Unlock();
    // Forgets the content: the scratch slot is freed, the buffer given back, the flags
    // cleared but for a lock still held; the tile reads as new afterwards.
    void Discard();
    // The cache taking the buffer back: -1 while the tile is in use. A changed tile is
    // written to the scratch file first. The tile is left without data.
    void* TakeBuffer();
    // Writes a changed tile to its cache's scratch file; nothing for an unchanged one.
    void WriteBack();
    // Makes this tile writable and copies the source tile's bytes into it.
    void CopyFrom(TImageTile& source);
    // The part of the tile changed since drawn; made on first request covering the tile.
    RectRegion* GetChangeRegion();

    // Transfers with a caller's buffer, positioned at the part (tile coordinates); the
    // tile is locked meanwhile, and made writable for WriteFrom.
    void ReadInto(const ShortRect& part, const PixelBufferDesc& buffer, const ChannelRange& range);
    void WriteFrom(const ShortRect& part, const PixelBufferDesc& buffer, const ChannelRange& range);
    // The part takes the fill value's pixel and the content provider draws it again, in
    // image coordinates from the tile's corner.
    void ClearRect(const ShortRect& part, const ShortPoint& tileOrigin);
    // Draws the part through the owner's offscreen bitmap (the owner is a TImage).
    void BlitTo(RGDPort* port, const ShortRect& part, const ShortRect& destination, int32_t mode,
                int16_t channel);

    bool IsResident() const { return (flags & kTileResident) != 0; }
    bool IsChanged() const { return (flags & kTileChanged) != 0; }
    bool IsInUse() const { return (flags & kTileInUse) != 0; }
    bool IsSpare() const { return details_->owner == nullptr; }
    // Resident or in the scratch file: not a tile that reads as new.
    bool HoldsData() const { return (flags & (kTileResident | kTileInScratch)) != 0; }

    // The buffer, null while the tile is not resident.
    void* GetData() const { return details_->data; }
    void SetData(void* data) { details_->data = data; }
    TTiledImage* GetOwner() const { return details_->owner; }
    void SetOwner(TTiledImage* owner) { details_->owner = owner; }
    // Byte offset of the tile's copy in the scratch file.
    int64_t GetScratchOffset() const { return details_->scratchOffset; }
    // The grid cell of the record; it keeps its cell while an expandable grid grows.
    int16_t GetColumn() const { return details_->column; }
    int16_t GetRow() const { return details_->row; }
    void SetCell(int16_t column, int16_t row) {
        details_->column = column;
        details_->row = row;
    }

    uint16_t flags = 0;
    int16_t lockCount = 0;

private:
    friend class TileCache;
    friend class LruList;

    // Place in the cache's list of spares.
    struct Links {
        TImageTile* previous = nullptr;
        TImageTile* next = nullptr;
        bool linked = false;
    };
    struct Details : PooledObject {
        explicit Details(TTiledImage* owner) : owner(owner) {}
        TTiledImage* owner;
        void* data = nullptr;
        RectRegion* changeRegion = nullptr;
        int64_t scratchOffset = kNoScratchOffset;
        int16_t column = 0;
        int16_t row = 0;
        Links spare;
    };
    static Links& SpareLinks(TImageTile& tile) { return tile.details_->spare; }

    // The rest of MakeResident: a tile not yet resident, or not yet in its cache's list.
    [[gnu::noinline]] void LoadAndTouch();
    // Takes a buffer and loads it; false when either failed (raised).
    bool BecomeResident();
    // Fills the fresh buffer from the scratch copy, else as new.
    void Load();
    // Returns the buffer to the owner, also while the tile is locked.
    void GiveBufferBack();
    TileCache* Cache() const;

    // The tile list holding the record (kNoLruList outside every list) and its slot there.
    uint16_t lruList_ = kNoLruList;
    int16_t lruSlot_ = -1;
    Details* details_;
};

// Locks a tile for the life of the object.
class TileLock {
public:
    explicit TileLock(TImageTile& tile) : tile_(tile) { tile_.Lock(); }
    ~TileLock() {
        if (tile_.lockCount > 0) tile_.Unlock();
    }
    TileLock(const TileLock&) = delete;
    TileLock& operator=(const TileLock&) = delete;

private:
    TImageTile& tile_;
};

// Raised while a tile is written back and while the memory manager's allocation callback
// runs, so that the callback neither purges during a write-back nor enters itself.
bool IsTilePaging();
class TilePagingScope {
public:
    TilePagingScope();
    ~TilePagingScope();
    TilePagingScope(const TilePagingScope&) = delete;
    TilePagingScope& operator=(const TilePagingScope&) = delete;

private:
    bool wasPaging_;
};
