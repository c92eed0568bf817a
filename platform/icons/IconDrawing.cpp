// Drawing icons from their cells in the strip.

#include <algorithm>

#include "foundation/failure/Failure.h"
#include "platform/icons/IconPalettes.h"
#include "platform/icons/RIconCache.h"
#include "platform/ports/RGDPort.h"

// Finds the entry and renders what is missing: an unknown icon is first added plain, then the
// wanted look is added in a second step. Only a single variant bit is accepted.
IconEntry* RIconCache::EntryWithVariant(int32_t key, uint32_t variant) {
    if (IconVariantIndex(variant) < 0) {
        RaiseFailure(kFailGeneral, 0);
        return nullptr;
    }
    // A bare ID whose key carries a file number misses the first lookup. AddIcon completes it, and
    // its answer is the key the entry is stored under.
    IconEntry* entry = FindIcon(key);
    if (entry == nullptr) entry = FindIcon(AddIcon(key, kIconPlain));
    // A look that was never added has no cell yet: a resource icon renders it now.
    if (entry != nullptr && (entry->present & variant) == 0 && !IsBitmapIconKey(key))
        entry = FindIcon(AddIcon(key, variant));
    // Null makes DrawVariant draw nothing. This is the outcome for a bitmap icon that was not
    // given this look, as it has no resource to render it from.
    return entry != nullptr && (entry->present & variant) != 0 ? entry : nullptr;
}

void RIconCache::DrawVariant(RGDPort* port, ShortRect& rect, int32_t key, uint32_t variant,
                             bool centred) {
    IconEntry* entry = nullptr;
    if (std::optional<CaughtFailure> failure =
            CatchFailure([&] { entry = EntryWithVariant(key, variant); })) {
        // Only a lack of memory is covered up, by a plain button face in the icon's place; other
        // failures are raised again for the caller.
        if (failure->code != kFailOutOfMemory) return RaiseFailure(failure->code, failure->message);
        const RGB16 face = ButtonFaceColor();
        port->FillRectWithColor(rect, face.red, face.green, face.blue);
        return;
    }
    if (entry == nullptr) return;
    const ShortRect& cell = entry->GetVariantRect(variant);
    if (centred) return port->DrawBitmapPlaced(strip_, cell, rect, 1, 0);
    // The cell is clipped, not scaled. A 32 x 32 cell in a rect 40 wide and 16 high draws its top
    // 32 x 16 part, and the caller's rect shrinks to that size.
    const auto width =
        static_cast<int16_t>(std::min(rect.right - rect.left, cell.right - cell.left));
    const auto height =
        static_cast<int16_t>(std::min(rect.bottom - rect.top, cell.bottom - cell.top));
    rect.right = static_cast<int16_t>(rect.left + width);
    rect.bottom = static_cast<int16_t>(rect.top + height);
    const ShortRect source{cell.top, cell.left, static_cast<int16_t>(cell.top + height),
                           static_cast<int16_t>(cell.left + width)};
    port->DrawBitmap(strip_, source, rect, 0);
}

// Builds a rect of the icon's size at the point, so nothing is clipped by it. An icon that cannot
// be added raises in GetIconSize, before DrawVariant can fall back to the button face.
void RIconCache::DrawVariantAt(RGDPort* port, const ShortPoint& point, int32_t key,
                               uint32_t variant) {
    int16_t width = 0, height = 0;
    GetIconSize(key, &width, &height);
    ShortRect rect{point.v, point.h, static_cast<int16_t>(point.v + height),
                   static_cast<int16_t>(point.h + width)};
    DrawVariant(port, rect, key, variant, false);
}

void RIconCache::DrawIcon(RGDPort* port, ShortRect& rect, int32_t key, bool centred) {
    DrawVariant(port, rect, key, kIconPlain, centred);
}

void RIconCache::DrawIconDarkened(RGDPort* port, ShortRect& rect, int32_t key) {
    DrawVariant(port, rect, key, kIconDarkened, false);
}

void RIconCache::DrawIconDimmed(RGDPort* port, ShortRect& rect, int32_t key) {
    DrawVariant(port, rect, key, kIconDimmed, false);
}

void RIconCache::DrawIconOnButtonFace(RGDPort* port, ShortRect& rect, int32_t key) {
    DrawVariant(port, rect, key, kIconOnButtonFace, false);
}

void RIconCache::DrawIconDarkenedOnButtonFace(RGDPort* port, ShortRect& rect, int32_t key) {
    DrawVariant(port, rect, key, kIconDarkenedOnButtonFace, false);
}

void RIconCache::DrawIconDimmedOnButtonFace(RGDPort* port, ShortRect& rect, int32_t key) {
    DrawVariant(port, rect, key, kIconDimmedOnButtonFace, false);
}

void RIconCache::DrawIconHighlighted(RGDPort* port, ShortRect& rect, int32_t key) {
    DrawVariant(port, rect, key, kIconHighlighted, false);
}

// The rect is a temporary here, so the caller does not learn the size that was drawn.
void RIconCache::DrawIconAt(RGDPort* port, const ShortPoint& point, int32_t key) {
    DrawVariantAt(port, point, key, kIconPlain);
}

void RIconCache::DrawIconDimmedAt(RGDPort* port, const ShortPoint& point, int32_t key) {
    DrawVariantAt(port, point, key, kIconDimmed);
}

void RIconCache::DrawIconHighlightedAt(RGDPort* port, const ShortPoint& point, int32_t key) {
    DrawVariantAt(port, point, key, kIconHighlighted);
}
