/*
 * Keeps GDI pens in one process-wide array, created on first use and searched linearly by the
 * attributes asked for. Callers borrow the handles and must not delete them, as later requests get
 * the same ones.
 */
#include "platform/ports/PenCache.h"

#include "foundation/containers/ElementArray.h"
#include "foundation/failure/Failure.h"

namespace {

ElementArray* gPens = nullptr;

// The low byte of a component is ignored: 0x12FF and 0x1200 share a pen.
constexpr uint16_t kDeviceByte = 0xFF00;

bool Matches(const void* element, void* userData) {
    const auto* entry = static_cast<const PenCacheEntry*>(element);
    const auto* wanted = static_cast<const PenCacheEntry*>(userData);
    return entry->width == wanted->width && entry->red == wanted->red &&
           entry->green == wanted->green && entry->blue == wanted->blue &&
           entry->kind == wanted->kind;
}

int PenStyle(int32_t kind, int16_t width) {
    switch (kind) {
        case 0:
            // PS_INSIDEFRAME makes GDI keep a wide line within the bounding rectangle of the shape
            // it frames.
            return width <= 1 ? PS_SOLID : PS_INSIDEFRAME;
        case 1:
            return PS_DASH;
        case 2:
            return PS_DOT;
        default:
            // Raised before a pen is made or stored, so an unknown kind leaves the cache
            // unchanged.
            RaiseFailure(kFailGeneral, 0);
            return PS_SOLID;
    }
}

}  // namespace

void CreatePenCache() {
    if (gPens == nullptr) gPens = new ElementArray(sizeof(PenCacheEntry));
}

HPEN GetCachedPen(int32_t kind, int16_t width, uint16_t red, uint16_t green, uint16_t blue) {
    CreatePenCache();
    PenCacheEntry wanted{nullptr,
                         kind,
                         width,
                         static_cast<uint16_t>(red & kDeviceByte),
                         static_cast<uint16_t>(green & kDeviceByte),
                         static_cast<uint16_t>(blue & kDeviceByte)};
    if (auto* found = static_cast<PenCacheEntry*>(gPens->FindIf(Matches, &wanted)))
        return found->pen;
    const int style = PenStyle(kind, width);
    const COLORREF color = PALETTERGB(static_cast<BYTE>(red >> 8), static_cast<BYTE>(green >> 8),
                                      static_cast<BYTE>(blue >> 8));
    // Widths below 1 are drawn as 1, but the entry keeps the width asked for, so widths 0 and 1
    // get separate pens.
    wanted.pen = CreatePen(style, width > 0 ? width : 1, color);
    // Positions count from 1, so Count() + 1 appends.
    gPens->InsertAt(gPens->Count() + 1, &wanted);
    return wanted.pen;
}

int32_t CountCachedPens() {
    return gPens != nullptr ? gPens->Count() : 0;
}

// Handles given out earlier are invalid afterwards; the next request starts a new cache.
void FreePenCache() {
    if (gPens == nullptr) return;
    for (int32_t i = 1; i <= gPens->Count(); ++i)
        DeleteObject(static_cast<const PenCacheEntry*>(gPens->At(i))->pen);
    delete gPens;
    gPens = nullptr;
}
