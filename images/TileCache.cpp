/*
 * Hands out equally sized tile buffers to the attached images and takes them back. Each buffer in
 * the cache is held by a record in tiles_; a record that is also in spares_ holds a free one.
 * GetTileBuffer tries a spare, then a new allocation, then the least recently used tile that can
 * give way, and the buffer it answers has left the lists. Changed tiles keep their pixels in fixed
 * slots of the scratch file, a slot being tileBytes_ long.
 */
#include "images/TileCache.h"

#include <algorithm>
#include <optional>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "images/ImageMemoryManager.h"
#include "images/TiledImage.h"

TileCache::TileCache(ImageMemoryManager* manager, const std::string& folder, int16_t minimum,
                     int16_t maximum, int32_t tileBytes)
    : manager_(manager),
      folder_(folder),
      tileBytes_(tileBytes),
      minimum_(minimum),
      maximum_(maximum) {
    if (manager_ != nullptr) manager_->AddCache(this);
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        for (int16_t i = 0; i < minimum_; ++i) AddSpare(AllocateBuffer());
        OpenScratchFile();
    });
    // A constructor that fails gets no destructor call, so the spares made so far and the entry in
    // the manager are undone here before the failure goes on.
    if (!failure) return;
    while (TImageTile* spare = spares_.First()) FreeLockedGlobal(TakeSpare(spare));
    if (manager_ != nullptr) manager_->RemoveCache(this);
    RaiseFailure(failure->code, failure->message);
}

TileCache::~TileCache() {
    while (!images_.empty()) {
        TTiledImage* image = images_.back();
        images_.pop_back();
        // Cleared so that the image does not take the cache for its own while this destructor is
        // running. The image has already left the list, so a RemoveImage call finds nothing.
        image->ownsCache_ = false;
        delete image;
    }
    if (manager_ != nullptr) manager_->RemoveCache(this);
    while (TImageTile* tile = tiles_.First()) {
        Unlink(*tile);
        void* buffer = tile->GetData();
        tile->SetData(nullptr);
        // Spare records belong to the cache; other records only lose their buffer. Unlinking comes
        // first because the spare list's links lie in the record itself.
        if (tile->IsSpare()) delete tile;
        FreeLockedGlobal(buffer);
    }
}

void TileCache::OpenScratchFile() {
    if (folder_.empty()) return;
    const std::string prefix = manager_ != nullptr ? manager_->GetNamePrefix() : std::string();
    scratch_.reset(ScratchFile::Create(folder_, prefix));
}

void* TileCache::AllocateBuffer() {
    return AllocateLockedGlobal(static_cast<size_t>(tileBytes_));
}

void TileCache::AddSpare(void* buffer) {
    TImageTile* spare = nullptr;
    if (std::optional<CaughtFailure> failure =
            CatchFailure([&] { spare = new TImageTile(nullptr); })) {
        // AddSpare owns the buffer from the call on, so it must free it when no record can be
        // made.
        FreeLockedGlobal(buffer);
        RaiseFailure(failure->code, failure->message);
        return;
    }
    spare->SetData(buffer);
    spare->flags = kTileResident;
    // In both lists: the first counts it as a buffer in use of memory, the second finds it without
    // a search.
    tiles_.Append(spare);
    spares_.Append(spare);
}

void* TileCache::TakeSpare(TImageTile* spare) {
    Unlink(*spare);
    void* buffer = spare->GetData();
    spare->SetData(nullptr);
    delete spare;
    return buffer;
}

void TileCache::Unlink(TImageTile& tile) {
    tiles_.Remove(&tile);
    spares_.Remove(&tile);
}

void TileCache::AddImage(TTiledImage* image) {
    image->SetCache(this);
    images_.erase(std::remove(images_.begin(), images_.end(), image), images_.end());
    images_.push_back(image);
}

void TileCache::RemoveImage(TTiledImage* image) {
    images_.erase(std::remove(images_.begin(), images_.end(), image), images_.end());
}

// A changed tile can give its buffer up only to the scratch file.
bool TileCache::CanGiveUp(const TImageTile& tile) const {
    return !tile.IsInUse() && (!tile.IsChanged() || scratch_ != nullptr);
}

TImageTile* TileCache::FindVictim() const {
    for (TImageTile* tile = tiles_.First(); tile != nullptr; tile = tiles_.Next(tile))
        if (CanGiveUp(*tile)) return tile;
    return nullptr;
}

void* TileCache::GetTileBuffer() {
    if (TImageTile* spare = spares_.First()) return TakeSpare(spare);
    if (tiles_.Count() < maximum_ && manager_ != nullptr &&
        manager_->FreeUntilRoomFor(this, tileBytes_, nullptr) && !manager_->IsMemoryLow()) {
        void* buffer = nullptr;
        // A failed allocation is not passed on; control falls through to taking a buffer from
        // another tile.
        if (!CatchFailure([&] { buffer = AllocateBuffer(); })) return buffer;
    }
    TImageTile* victim = FindVictim();
    if (victim == nullptr) {
        RaiseFailure(kFailOutOfMemory, 0);
        return nullptr;
    }
    // The buffer is taken before the tile is unlinked, so a failure raised here leaves the tile in
    // the list.
    void* buffer = victim->TakeBuffer();
    Unlink(*victim);
    return buffer;
}

void TileCache::ReleaseTileBuffer(TImageTile& tile) {
    // Counted before unlinking, and with this tile's buffer even if the tile is not listed. At a
    // minimum of 4, the fourth buffer becomes a spare and a fifth is freed.
    const int32_t buffers = tiles_.Count() + (tiles_.Contains(&tile) ? 0 : 1);
    void* buffer = tile.TakeBuffer();
    if (buffer == nullptr) return;
    Unlink(tile);
    if (tile.IsSpare()) delete &tile;
    if (buffers > minimum_)
        FreeLockedGlobal(buffer);
    else
        AddSpare(buffer);
}

bool TileCache::PurgeOneTile() {
    // Above the minimum, ReleaseTileBuffer frees the buffer rather than keeping it as a spare, so
    // memory really is given back.
    if (tiles_.Count() <= minimum_) return false;
    TImageTile* victim = FindVictim();
    if (victim == nullptr) return false;
    ReleaseTileBuffer(*victim);
    return true;
}

void TileCache::ReadTile(void* buffer, int64_t offset) {
    if (scratch_ == nullptr) {
        RaiseFailure(kFailIO, 0);
        return;
    }
    scratch_->Read(buffer, tileBytes_, offset);
}

void TileCache::WriteTile(const void* buffer, int64_t* offset) {
    if (scratch_ == nullptr) {
        RaiseFailure(kFailOutOfMemory, 0);
        return;
    }
    // The offset is stored through the pointer before writing, so later writes of the tile go to
    // the same slot. Slot 3 with 65536-byte tiles lies at 196608.
    if (*offset == kNoScratchOffset) *offset = static_cast<int64_t>(slots_.Take()) * tileBytes_;
    scratch_->Write(buffer, tileBytes_, *offset);
}

void TileCache::FreeSlot(TImageTile& tile) {
    const int64_t offset = tile.GetScratchOffset();
    if (offset != kNoScratchOffset) slots_.Free(static_cast<int32_t>(offset / tileBytes_));
}
