// Logical palettes and their realization in the system palette.

#include <algorithm>

#include "winsys/gdi/DeviceContext.h"
#include "winsys/gdi/SystemPalette.h"

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (!palette || palette->palVersion != 0x300 || palette->palNumEntries == 0) return nullptr;
    auto object = std::make_unique<PaletteObject>();
    object->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return AsHandle<HPALETTE>(RegisterGdiObject(std::move(object)));
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground) {
    DeviceContext* context = FindDC(dc);
    PaletteObject* object = FindPalette(palette);
    // Both handles are looked up before anything changes, so a failed call leaves the DC and the
    // selection counts as they were.
    if (!context || !object) return nullptr;
    HPALETTE previous = context->state.palette;
    object->selections++;
    // The new palette's count goes up before the old one's goes down, so selecting the palette
    // that is already selected leaves its count unchanged.
    if (PaletteObject* old = FindPalette(previous)) old->selections--;
    context->state.palette = palette;
    context->state.paletteBackground = forceBackground != FALSE;
    return previous;
}

UINT RealizePalette(HDC dc) {
    DeviceContext* context = FindDC(dc);
    if (!context) return GDI_ERROR;
    PaletteObject* palette = FindPalette(context->state.palette);
    if (!palette || !ScreenUsesPalette() || context->dcKind == DcKind::Dib) return 0;
    // A stock palette is realized as a background palette whatever SelectPalette was told.
    bool background = palette->stock || context->state.paletteBackground;
    RealizeInSystemPalette(palette->entries, background);
    return static_cast<UINT>(palette->entries.size());
}

UINT GetPaletteEntries(HPALETTE handle, UINT start, UINT count, PALETTEENTRY* entries) {
    PaletteObject* palette = FindPalette(handle);
    if (!palette) return 0;
    UINT size = static_cast<UINT>(palette->entries.size());
    if (!entries) return size;
    if (start >= size) return 0;
    // start is below size here, so size - start cannot wrap, while start + count could. With 16
    // entries, start 10 and count 20, n is 6.
    UINT n = std::min(count, size - start);
    std::copy_n(palette->entries.begin() + start, n, entries);
    return n;
}

UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries) {
    if (!FindDC(dc)) return 0;
    const auto& system = SystemPaletteEntries();
    UINT size = static_cast<UINT>(system.size());
    // Without a buffer the call reports the size of the table and ignores start and count.
    if (!entries) return size;
    if (start >= size) return 0;
    UINT n = std::min(count, size - start);
    std::copy_n(system.begin() + start, n, entries);
    return n;
}

UINT GetNearestPaletteIndex(HPALETTE handle, COLORREF color) {
    PaletteObject* palette = FindPalette(handle);
    if (!palette || palette->entries.empty()) return CLR_INVALID;
    // The top byte of a COLORREF is not part of the colour, so it is dropped before the search.
    return NearestEntry(palette->entries.data(), palette->entries.size(), color & 0xFFFFFF);
}

COLORREF GetNearestColor(HDC dc, COLORREF color) {
    DrawTarget target(dc);
    if (!target.Valid()) return CLR_INVALID;
    // The colour goes to a device value and back, which gives the colour that value stands for on
    // this target.
    return target.ColorOf(target.ValueOf(color));
}
