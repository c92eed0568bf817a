#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/memory/PooledObject.h"
#include "images/ImageTile.h"
#include "images/IntrusiveList.h"
#include "images/LruList.h"
#include "images/ScratchFile.h"
#include "images/ScratchSlots.h"

class ImageMemoryManager;
class TTiledImage;

// The tile memory shared by images whose tiles have one buffer size. Every buffer is a
// locked global block of the tile bytes, held by a tile record in the tile list (least
// recently used first); a spare record holds a free buffer for the next tile. The cache
// keeps at least `minimum` buffers and allocates none while the list holds `maximum`;
// it allocates at all only with a memory manager that finds room for one more. Past
// that, the least recently used tile that is not locked gives its buffer up, written to
// the cache's scratch file first when changed; with every record locked, -108.
//
// The scratch file is "folder + name prefix + n", n from a process-wide counter below
// 1000, each number tried once (ScratchFile.h). A cache with an empty folder, a folder
// that is not the user's own, or no number left has no scratch file: it never pages a
// changed tile out, passing such tiles over.
class TileCache : public PooledObject {
    using TileList = LruList;
    using SpareList = IntrusiveList<TImageTile, &TImageTile::SpareLinks>;

public:
    TileCache(ImageMemoryManager* manager, const std::string& folder, int16_t minimum,
              int16_t maximum, int32_t tileBytes);
    // Deletes the images still attached (last first), leaves the manager, deletes the
    // scratch file.
    ~TileCache();
    TileCache(const TileCache&) = delete;
    TileCache& operator=(const TileCache&) = delete;

    // Sets the image's cache and puts it at the end of the image list (once).
    void AddImage(TTiledImage* image);
    void RemoveImage(TTiledImage* image);
    // A buffer for a tile that is about to become resident; -108 when none can be had.
    void* GetTileBuffer();
    // Takes the tile's buffer back: kept in a spare record while the list is at the
    // minimum, else freed.
    void ReleaseTileBuffer(TImageTile& tile);
    // Gives up one buffer; false at the minimum or when every record is locked.
    bool PurgeOneTile();
    // Marks the tile most recently used.
    void TouchTile(TImageTile& tile) { tiles_.MoveToEnd(&tile); }
    void ReadTile(void* buffer, int64_t offset);
    // Writes to the offset, choosing the lowest free slot when it is kNoScratchOffset.
    void WriteTile(const void* buffer, int64_t* offset);
    void FreeSlot(TImageTile& tile);
    // Later scratch files only; the file already made stays where it is.
    void SetFolder(const std::string& folder) { folder_ = folder; }
    // The application's idle call for each cache; nothing to do.
    void Idle() {}

    ImageMemoryManager* GetManager() const { return manager_; }
    const std::string& GetFolder() const { return folder_; }
    int32_t GetTileBytes() const { return tileBytes_; }
    int16_t GetMinimum() const { return minimum_; }
    int16_t GetMaximum() const { return maximum_; }
    // Records in the tile list, spares included.
    int32_t CountBuffers() const { return tiles_.Count(); }
    int32_t CountSpares() const { return spares_.Count(); }
    const std::vector<TTiledImage*>& GetImages() const { return images_; }
    bool HasScratchFile() const { return scratch_ != nullptr; }
    const ScratchFile* GetScratchFile() const { return scratch_.get(); }
    int32_t GetSlotCount() const { return slots_.Count(); }
    // The least recently used record first.
    const TImageTile* FirstTile() const { return tiles_.First(); }
    const TImageTile* NextTile(const TImageTile* tile) const { return tiles_.Next(tile); }

private:
    void AddSpare(void* buffer);
    // Removes and deletes the record, answering its buffer.
    void* TakeSpare(TImageTile* spare);
    void* AllocateBuffer();
    // The first record (least recently used) whose buffer can be taken now.
    TImageTile* FindVictim() const;
    bool CanGiveUp(const TImageTile& tile) const;
    void Unlink(TImageTile& tile);
    void OpenScratchFile();

    ImageMemoryManager* manager_;
    std::string folder_;
    std::vector<TTiledImage*> images_;
    TileList tiles_;
    SpareList spares_;
    int32_t tileBytes_;
    int16_t minimum_;
    int16_t maximum_;
    std::unique_ptr<ScratchFile> scratch_;
    ScratchSlots slots_;
};
