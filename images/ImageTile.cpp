#include "images/ImageTile.h"

#include <new>
#include <optional>

#include "foundation/failure/Failure.h"
#include "foundation/geometry/RectRegion.h"
#include "foundation/memory/Memory.h"
#include "images/ImagePools.h"
#include "images/TileCache.h"
#include "images/TiledImage.h"

namespace {

bool gTilePaging = false;

}  // namespace

bool IsTilePaging() {
    return gTilePaging;
}

TilePagingScope::TilePagingScope() : wasPaging_(gTilePaging) {
    gTilePaging = true;
}

TilePagingScope::~TilePagingScope() {
    gTilePaging = wasPaging_;
}

void* TImageTile::operator new(size_t size) {
    const int16_t pool = TilePoolIndex();
    void* block = pool >= 0 && size == sizeof(TImageTile) ? AllocateFromSizeClass(pool)
                                                          : AllocateMemory(size);
    if (block == nullptr) {
        RaiseFailure(kFailOutOfMemory, 0);
        throw std::bad_alloc();
    }
    FillBytes(0, block, static_cast<int64_t>(size));
    return block;
}

void TImageTile::operator delete(void* address) {
    FreeMemory(address);
}

static_assert(sizeof(TImageTile) == 16, "the record that a touch reads stays small");

TImageTile::TImageTile(TTiledImage* owner) : details_(new Details(owner)) {}

TImageTile::~TImageTile() {
    if (details_->owner != nullptr) Discard();
    delete details_->changeRegion;
    delete details_;
}

TileCache* TImageTile::Cache() const {
    return details_->owner != nullptr ? details_->owner->GetCache() : nullptr;
}

void TImageTile::FillAsNew() {
    TTiledImage* owner = details_->owner;
    auto* words = static_cast<uint32_t*>(details_->data);
    const int32_t count = owner->GetTileBytes() / 4;
    const uint32_t fill = owner->GetFillValue();
    for (int32_t i = 0; i < count; ++i) words[i] = fill;
    ShortRect rect;
    owner->GetTileRect(this, &rect);
    owner->FillRectHook(rect, owner->GetImagePort());
}

// The touch of a resident tile stays inline and free of this path's frame and saved
// registers: it is the common case and runs once per tile of every pass over an image.
void TImageTile::LoadAndTouch() {
    if (!IsResident() && !BecomeResident()) return;
    if (!details_->owner->IsSingleBlock()) details_->owner->GetCache()->TouchTile(*this);
}

bool TImageTile::BecomeResident() {
    void* buffer = details_->owner->NewTileBuffer();
    if (buffer == nullptr) return false;  // raised without a frame to take it
    details_->data = buffer;
    flags |= kTileResident;
    // A tile that could not be loaded gives its buffer back and stays as it was.
    if (std::optional<CaughtFailure> failure = CatchFailure([&] { Load(); })) {
        flags &= ~kTileChanged;
        GiveBufferBack();
        RaiseFailure(failure->code, failure->message);
        return false;
    }
    return true;
}

void TImageTile::Load() {
    if (flags & kTileInScratch) {
        Cache()->ReadTile(details_->data, details_->scratchOffset);
        flags &= ~kTileChanged;
    } else {
        FillAsNew();
    }
}

void TImageTile::PrepareForWrite() {
    MakeResident();
    // No buffer could be had (raised where nothing takes it): nothing to mark changed.
    if (!IsResident()) return;
    delete details_->changeRegion;
    details_->changeRegion = nullptr;
    flags |= kTileChanged | kTileChangedSinceDrawn;
}

void TImageTile::Lock() {
    if (lockCount > kTileLockLimit) {
        RaiseFailure(kFailGeneral, 0);
        return;
    }
    flags |= kTileInUse;
    ++lockCount;
}

void TImageTile::Unlock() {
    if (lockCount <= 0) {
        RaiseFailure(kFailGeneral, 0);
        return;
    }
    if (--lockCount == 0) flags &= ~kTileInUse;
}

// A tile still locked stays in use: its buffer goes back, but the cache never takes the
// next one while the lock lasts.
void TImageTile::Discard() {
    TileCache* cache = Cache();
    if (cache != nullptr && !details_->owner->IsSingleBlock()) cache->FreeSlot(*this);
    flags &= kTileInUse;
    if (details_->data != nullptr) GiveBufferBack();
    details_->scratchOffset = kNoScratchOffset;
}

void TImageTile::GiveBufferBack() {
    const uint16_t inUse = flags & kTileInUse;
    flags &= ~kTileInUse;
    details_->owner->ReturnTileBuffer(*this);
    flags |= inUse;
}

void TImageTile::WriteBack() {
    if (!IsChanged() || details_->data == nullptr) return;
    TilePagingScope paging;
    Cache()->WriteTile(details_->data, &details_->scratchOffset);
    flags = static_cast<uint16_t>((flags | kTileInScratch) & ~kTileChanged);
}

void* TImageTile::TakeBuffer() {
    if (IsInUse()) {
        RaiseFailure(kFailGeneral, 0);
        return nullptr;
    }
    WriteBack();
    void* buffer = details_->data;
    details_->data = nullptr;
    flags &= ~kTileResident;
    return buffer;
}

void TImageTile::CopyFrom(TImageTile& source) {
    TileLock sourceLock(source);
    source.MakeResident();
    // Every byte is overwritten below: a tile without a buffer takes one unfilled.
    if (!IsResident()) {
        details_->data = details_->owner->NewTileBuffer();
        if (details_->data == nullptr) return;  // raised without a frame to take it
        flags |= kTileResident;
    }
    PrepareForWrite();
    TileLock lock(*this);
    const auto* from = static_cast<const uint32_t*>(source.GetData());
    auto* to = static_cast<uint32_t*>(details_->data);
    const int32_t count = details_->owner->GetTileBytes() / 4;
    for (int32_t i = 0; i < count; ++i) to[i] = from[i];
}

RectRegion* TImageTile::GetChangeRegion() {
    RectRegion*& region = details_->changeRegion;
    if (region == nullptr) {
        const TTiledImage& owner = *details_->owner;
        region = new RectRegion;
        region->SetRect(ShortRect{0, 0, static_cast<int16_t>(owner.GetTileHeight()),
                                  static_cast<int16_t>(owner.GetTileWidth())});
    }
    return region;
}
