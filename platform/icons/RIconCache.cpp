/*
 * Keeps rendered icons in equal cells of one tall strip bitmap and finds them by key. AddIcon
 * loads a resource into workBitmap_ and hands it to Render, which has each look drawn into the
 * next cell by PlaceVariant. The strip grows up to a limit; after that cells are reused from the
 * top and their former icons are dropped. cellOwners_ names the entry in each cell, while entries_
 * and byKey_ take an icon once its first rendering succeeds, so dropping one has to clear all
 * three.
 */
#include "platform/icons/RIconCache.h"

#include <algorithm>
#include <memory>

#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "platform/bitmaps/RWinOffscreenBitmap.h"
#include "platform/icons/ColorTableEditor.h"
#include "platform/icons/IconPalettes.h"
#include "platform/ports/RWinGDPort.h"

namespace {

constexpr uint32_t kPictureType = 0x50494354;     // 'PICT'
constexpr uint32_t kColorIconType = 0x6369636E;   // 'cicn'
constexpr uint32_t kLargeColorType = 0x69636C38;  // 'icl8'
constexpr uint32_t kIconListType = 0x49434E23;    // 'ICN#'
constexpr uint32_t kIconType = 0x49434F4E;        // 'ICON'
constexpr uint32_t kSmallIconType = 0x5349434E;   // 'SICN'

RIconCache* gSharedCache = nullptr;

ROffscreenBitmap* NewBitmapOrFail() {
    ROffscreenBitmap* bitmap = NewOffscreenBitmap();
    if (bitmap == nullptr) RaiseFailure(kFailOutOfMemory, 0);
    return bitmap;
}

RWinGDPort* NewPortOrFail() {
    RWinGDPort* port = NewWinGDPort();
    if (port == nullptr) RaiseFailure(kFailOutOfMemory, 0);
    return port;
}

// The resource file a key names: the current one, or the open file of the key's number.
RResourceFile* FileOfKey(int32_t key) {
    RResourceFile* current = GetCurrentResourceFile();
    // Key 0x00030080 names file 3 and ID 128.
    const int16_t number = static_cast<int16_t>(static_cast<uint32_t>(key) >> 16);
    if (number == 0 || (current != nullptr && current->GetFileNumber() == number)) return current;
    RResourceFile* file = FindResourceFileByNumber(number);
    // When no open file has the number, the ID is looked up in the current file instead.
    return file != nullptr ? file : current;
}

}  // namespace

RIconCache::RIconCache(int16_t depth, int16_t cellWidth, int16_t cellHeight, int16_t initialCells,
                       int16_t maximumCells)
    : cellWidth_(cellWidth), cellHeight_(cellHeight), stripDepth_(depth) {
    if (cellWidth <= 0 || cellHeight <= 0 || initialCells <= 0) {
        RaiseFailure(kFailGeneral, 0);
        return;
    }
    // Cell positions are 16-bit coordinates, so the strip may not be taller than 32767. With cells
    // 32 high that allows 1023 of them, whatever maximum was asked for.
    maximumCells_ = std::min<int16_t>(maximumCells, static_cast<int16_t>(INT16_MAX / cellHeight));
    if (maximumCells_ < initialCells) {
        RaiseFailure(kFailGeneral, 0);
        return;
    }
    // The strip and its port are given back when a later step fails.
    std::unique_ptr<ROffscreenBitmap> strip(NewBitmapOrFail());
    if (strip == nullptr) return;
    strip->Allocate(depth, cellWidth, static_cast<int16_t>(initialCells * cellHeight), true);
    std::unique_ptr<RWinGDPort> port(NewPortOrFail());
    if (port == nullptr) return;
    port->SetOffscreenTarget(strip.get(), 0, 0);
    workBitmap_ = NewBitmapOrFail();
    if (workBitmap_ == nullptr) return;
    // The destructor does not run for a constructor that an exception leaves, so the raw members
    // take over only once the work bitmap exists too.
    strip_ = strip.release();
    stripPort_ = port.release();
    capacity_ = growth_ = initialCells;
    cellOwners_.assign(static_cast<size_t>(capacity_), nullptr);
}

RIconCache::~RIconCache() {
    // The list counts from 1.
    for (int32_t i = 1; i <= entries_.Count(); ++i)
        FreeIconEntry(static_cast<IconEntry*>(entries_.At(i)));
    // The port goes before the strip it draws into.
    delete stripPort_;
    delete strip_;
    delete workBitmap_;
    delete dimmedBitmap_;
    delete darkenedBitmap_;
}

IconEntry* RIconCache::FindIcon(int32_t key) const {
    const auto found = byKey_.find(key);
    return found != byKey_.end() ? found->second : nullptr;
}

int32_t RIconCache::AddIcon(int32_t id, uint32_t variants) {
    const int32_t key = MakeIconKey(id);
    IconEntry* entry = FindIcon(key);
    const bool isNew = entry == nullptr;
    // Only the looks still missing are rendered: with plain (1) present, a request for 3 leaves 2.
    // If nothing is left, the key is answered without loading anything, even for an icon that is
    // not cached.
    if (!isNew) variants &= ~static_cast<uint32_t>(entry->present);
    variants &= kAllIconVariants;
    if (variants == 0) return key;
    // The previous icon may have left the work bitmap with another depth or palette.
    PrepareWorkBitmap();
    bool ownTable = false;
    if (!LoadIconImage(key, &ownTable)) return 0;
    // Made after the image has loaded, so a missing resource leaves no entry behind.
    if (isNew) entry = NewIconEntry();
    if (entry == nullptr) return 0;
    return Render(entry, isNew, workBitmap_, key, variants, ownTable);
}

// Renders from the caller's bitmap under a new key each time, so adding the same bitmap twice
// gives two icons. The bitmap is not kept, so ask for all the looks that will be needed.
int32_t RIconCache::AddBitmapIcon(ROffscreenBitmap* bitmap, uint32_t variants) {
    if (bitmap == nullptr) {
        RaiseFailure(kFailNullObject, 0);
        return 0;
    }
    // Its colours are changed and put back around each variant, so its table must stay.
    auto* winBitmap = dynamic_cast<RWinOffscreenBitmap*>(bitmap);
    const uint16_t flags = winBitmap != nullptr ? winBitmap->GetFlags() : 0;
    if (winBitmap != nullptr) winBitmap->SetFlags(flags | RWinOffscreenBitmap::kKeepDIB);
    int32_t key = 0;
    // Failures are caught so that the caller's flags are put back before they are raised again.
    const std::optional<CaughtFailure> failure = CatchFailure([&] {
        key = Render(NewIconEntry(), true, bitmap, NewBitmapIconKey(), variants & kAllIconVariants,
                     true);
    });
    if (winBitmap != nullptr) winBitmap->SetFlags(flags);
    if (failure) RaiseFailure(failure->code, failure->message);
    return failure ? 0 : key;
}

int32_t RIconCache::Render(IconEntry* entry, bool isNew, ROffscreenBitmap* image, int32_t key,
                           uint32_t variants, bool ownTable) {
    if (std::optional<CaughtFailure> failure =
            CatchFailure([&] { AddVariants(entry, image, key, variants, ownTable); })) {
        // A new entry is not in entries_ or byKey_ yet, so freeing it and its cells is enough. A
        // known icon keeps the looks it already had.
        if (isNew) Forget(entry);
        RaiseFailure(failure->code, failure->message);
        return 0;
    }
    if (isNew) {
        entries_.InsertAt(1, entry);
        byKey_[key] = entry;
    }
    return key;
}

void RIconCache::GetIconSize(int32_t idOrKey, int16_t* width, int16_t* height) {
    IconEntry* entry = FindIcon(MakeIconKey(idOrKey));
    if (entry == nullptr) {
        // Whatever went wrong while adding the icon, the caller sees a null object failure.
        CatchFailure([&] { entry = FindIcon(AddIcon(idOrKey, kIconPlain)); });
        if (entry == nullptr) return RaiseFailure(kFailNullObject, 0);
    }
    *width = *height = 0;
    // A bitmap icon may have been added without its plain look, so the first look present gives
    // the size.
    for (uint32_t bit = kIconPlain; bit <= kIconHighlighted; bit <<= 1) {
        if ((entry->present & bit) == 0) continue;
        const ShortRect& cell = entry->GetVariantRect(bit);
        *width = static_cast<int16_t>(cell.right - cell.left);
        *height = static_cast<int16_t>(cell.bottom - cell.top);
        return;
    }
}

void RIconCache::PrepareWorkBitmap() {
    RGB16 palette[kStandardColorCount];
    MakeWorkPalette(palette);
    workBitmap_->Allocate(8, cellWidth_, cellHeight_, false);
    SetStandardColorTable(workBitmap_, palette);
}

bool RIconCache::LoadIconImage(int32_t key, bool* ownTable) {
    // A bitmap icon has no resource behind it; its low half names some other icon.
    if (IsBitmapIconKey(key)) {
        RaiseFailure(kFailGeneral, 0);
        return false;
    }
    RResourceFile* file = FileOfKey(key);
    const auto id = static_cast<int16_t>(key & 0xFFFF);
    const uint32_t types[] = {kPictureType, kColorIconType, kLargeColorType, kIconListType,
                              kIconType,    kSmallIconType, kPictureType};
    // Both ranges try the same six types; the picture type comes first in one and last in the
    // other.
    const int32_t first = preferPictures_ ? 0 : 1, last = preferPictures_ ? 5 : 6;
    for (int32_t i = first; i <= last; ++i) {
        const std::optional<CaughtFailure> failure = CatchFailure(
            [&] { ROffscreenBitmap::LoadImageResource(workBitmap_, file, types[i], id); });
        // Running out of memory is no reason to try the next type.
        if (failure && failure->code == kFailOutOfMemory) {
            RaiseFailure(failure->code, failure->message);
            return false;
        }
        if (failure) continue;
        // One-bit icons keep their two colours: the own-table looks exchange and shadow them.
        *ownTable = types[i] == kColorIconType || BitmapDepth(workBitmap_) != 8;
        return true;
    }
    RaiseFailure(kFailGeneral, 0);
    return false;
}

// Takes the cell after the last one used. A full strip grows if the next step stays within
// maximumCells_, otherwise it starts again at cell 0, and from then on each cell is freed before
// it is drawn over.
void RIconCache::PlaceVariant(IconEntry* entry, ROffscreenBitmap* bitmap, uint32_t variant) {
    int16_t next = static_cast<int16_t>(lastCell_ + 1);
    const bool full = next >= capacity_;
    const bool canGrow = int32_t{capacity_} + growth_ <= maximumCells_ && growth_ > 0;
    if (full && !canGrow) next = 0;
    if (!canGrow) FreeCellOf(next, entry);
    if (full && canGrow) Grow();
    int16_t width = 0, height = 0, depth = 0;
    bitmap->GetSize(&width, &height, &depth);
    // A larger image is cut off, not scaled: 48 x 16 in a 32 x 32 cell keeps 32 x 16, and in cell
    // 5 that is top 160 to bottom 176.
    const auto w = std::min(cellWidth_, width), h = std::min(cellHeight_, height);
    const auto top = static_cast<int16_t>(next * cellHeight_);
    const ShortRect cell{top, 0, static_cast<int16_t>(top + h), w};
    stripPort_->DrawBitmap(bitmap, {0, 0, h, w}, cell, TransferMode());
    // Recorded after the drawing, so a failed draw leaves no variant bit pointing at the cell, and
    // the cell is tried again next time.
    lastCell_ = next;
    cellOwners_[static_cast<size_t>(next)] = entry;
    entry->VariantRect(variant) = cell;
    entry->present = static_cast<int16_t>(entry->present | variant);
}

void RIconCache::FreeCellOf(int16_t cell, IconEntry* rendering) {
    IconEntry* owner = cellOwners_[static_cast<size_t>(cell)];
    if (owner == nullptr) return;
    if (owner != rendering) {
        // The whole icon goes, including looks in other cells. Its key is needed for the erase, so
        // Forget, which frees the entry, comes last.
        entries_.Remove(owner);
        byKey_.erase(owner->key);
        Forget(owner);
        return;
    }
    // The icon being rendered gives up only the variant that had this cell.
    for (uint32_t bit = kIconPlain; bit <= kIconHighlighted; bit <<= 1)
        if ((owner->present & bit) && owner->GetVariantRect(bit).top == cell * cellHeight_)
            owner->present = static_cast<int16_t>(owner->present & ~bit);
    cellOwners_[static_cast<size_t>(cell)] = nullptr;
}

void RIconCache::Forget(IconEntry* entry) {
    // A cell still naming the freed entry would make FreeCellOf read freed memory later.
    for (IconEntry*& owner : cellOwners_)
        if (owner == entry) owner = nullptr;
    FreeIconEntry(entry);
}

// Builds the taller strip beside the old one and switches over after the copy, so a failure before
// that leaves the cache as it was. Rows are added at the bottom, which keeps every stored cell
// rect valid.
void RIconCache::Grow() {
    const auto capacity = static_cast<int16_t>(capacity_ + growth_);
    std::unique_ptr<ROffscreenBitmap> grown(NewBitmapOrFail());
    grown->Allocate(stripDepth_, cellWidth_, static_cast<int16_t>(capacity * cellHeight_), true);
    {
        std::unique_ptr<RWinGDPort> copier(NewPortOrFail());
        copier->SetOffscreenTarget(grown.get(), 0, 0);
        copier->DrawBitmapAt(strip_, {0, 0}, TransferMode());
        copier->SetOffscreenTarget(nullptr, 0, 0);
    }
    // The port is moved to the new strip before the old one is deleted.
    stripPort_->SetOffscreenTarget(grown.get(), 0, 0);
    delete strip_;
    strip_ = grown.release();
    cellOwners_.resize(static_cast<size_t>(capacity), nullptr);
    capacity_ = capacity;
}

RIconCache* GetIconCache() {
    if (gSharedCache == nullptr) {
        // The 1024 cells asked for are capped at 1023. Growing from 544 in steps of 32 therefore
        // ends at 992, as the next step would reach 1024.
        gSharedCache = new RIconCache(0, 32, 32, 544, 1024);
        gSharedCache->SetGrowth(32);
    }
    return gSharedCache;
}

void FreeIconCache() {
    delete gSharedCache;
    // Cleared so that the next GetIconCache builds a new cache; entries and keys of the old one
    // are gone with it.
    gSharedCache = nullptr;
}
