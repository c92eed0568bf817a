/*
 * Sets up the screen's colour handling at start-up and takes it down at quit. InitScreenGraphics
 * constructs the one ScreenPalette, whose constructor examines the screen and builds a cube
 * palette, a sixteen-colour palette or none, filling gPaletteIndexMap to suit. CreateAndRealize
 * keeps the palette and its record in the object until Release frees them. Drawing code then
 * selects the palette through SelectScreenPalette, and window procedures pass their palette
 * messages to RealizeScreenPaletteInWindow.
 */
#include "platform/palette/ScreenPalette.h"

#include <algorithm>
#include <new>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "winsys/api/WinBase.h"
#include "winsys/api/WinUser.h"

ScreenPalette* gScreenPalette = nullptr;
uint8_t gPaletteIndexMap[256];
int16_t gButtonFaceIndex = -1;
WindowsVersionRecord gWindowsVersion;
PointerList* gCursorCache = nullptr;

namespace {

constexpr int kSystemColorCount = 20;
constexpr int kCubeColorsNeeded = 216;
constexpr uint8_t kExtraGreys[10] = {0x11, 0x22, 0x44, 0x55, 0x77, 0x88, 0xAA, 0xBB, 0xDD, 0xEE};

LOGPALETTE* NewPaletteRecord(int entries) {
    // LOGPALETTE declares a single entry, so the size is counted from that entry's offset plus 4
    // bytes for each colour: 246 entries take 4 + 984 = 988 bytes.
    auto* record = static_cast<LOGPALETTE*>(
        FailIfNull(AllocateZeroed(offsetof(LOGPALETTE, palPalEntry) + 4 * size_t(entries))));
    if (record) {
        record->palVersion = 0x300;
        record->palNumEntries = static_cast<WORD>(entries);
    }
    return record;
}

void SetEntry(PALETTEENTRY* entries, int index, uint8_t red, uint8_t green, uint8_t blue) {
    entries[index] = PALETTEENTRY{red, green, blue, 0};
}

}  // namespace

ScreenPalette::ScreenPalette() {
    screenDC = GetDC(nullptr);
    for (int level = 0; level < kDitherLevels; level++) {
        std::copy_n(kDitherPatternRows[level], 8, patterns[level]);
        ExpandPattern8x8(patterns[level], expandedPatterns[level]);
    }
    // The identity map comes first, so standard indices pass through unchanged unless the
    // sixteen-colour branch rewrites them.
    for (int i = 0; i < 256; i++) gPaletteIndexMap[i] = static_cast<uint8_t>(i);
    if (GetDeviceCaps(screenDC, RASTERCAPS) & RC_PALETTE) {
        active = 1;
        // A screen of 256 entries with 20 reserved leaves 236, enough for the 216 cube colours.
        // With fewer, the object stays inactive and has no palette.
        freeEntries = GetDeviceCaps(screenDC, SIZEPALETTE) - GetDeviceCaps(screenDC, NUMRESERVED);
        if (freeEntries < kCubeColorsNeeded) {
            active = 0;
            return;
        }
        // Sixteen colours may come as 4 planes of 1 bit or 1 plane of 4 bits; the product covers
        // both.
        MakeStandardPalette();
    } else if (GetDeviceCaps(screenDC, BITSPIXEL) * GetDeviceCaps(screenDC, PLANES) == 4) {
        MakeSixteenColorPalette();
    }
}

ScreenPalette::~ScreenPalette() {
    Release();
}

void ScreenPalette::MakeStandardPalette() {
    redLevels = greenLevels = blueLevels = 6;
    redStep = greenStep = blueStep = 51;
    LOGPALETTE* record = NewPaletteRecord(kStandardPaletteSize);
    if (!record) return;
    PALETTEENTRY* entries = record->palPalEntry;
    GetSystemPaletteEntries(screenDC, 0, kSystemColorCount, entries);
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (int i = 0; i < kSystemColorCount; i++) {
        // The loop doesn't stop at a match, so the last of several equal entries wins.
        if (RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue) == (face & 0xFFFFFF)) {
            gButtonFaceIndex = static_cast<int16_t>(i);
        }
    }
    for (int r = 0; r < 6; r++) {
        for (int g = 0; g < 6; g++) {
            for (int b = 0; b < 6; b++) {
                // The cube fills 20 to 235: its last entry is 20 + 180 + 30 + 5 = 235, white, and
                // the greys follow from 236.
                SetEntry(entries, 20 + 36 * r + 6 * g + b, uint8_t(51 * r), uint8_t(51 * g),
                         uint8_t(51 * b));
            }
        }
    }
    for (int k = 0; k < 10; k++) {
        SetEntry(entries, 236 + k, kExtraGreys[k], kExtraGreys[k], kExtraGreys[k]);
    }
    CreateAndRealize(record);
}

void ScreenPalette::MakeSixteenColorPalette() {
    std::fill_n(gPaletteIndexMap, 256, uint8_t{0});
    LOGPALETTE* record = NewPaletteRecord(16);
    if (!record) return;
    GetSystemPaletteEntries(screenDC, 0, 16, record->palPalEntry);
    // The logical palette has to exist before the loops below, because GetNearestPaletteIndex
    // searches it.
    CreateAndRealize(record);
    active = 1;
    for (int r = 0; r < 6; r++) {
        for (int g = 0; g < 6; g++) {
            for (int b = 0; b < 6; b++) {
                gPaletteIndexMap[20 + 36 * r + 6 * g + b] = static_cast<uint8_t>(
                    GetNearestPaletteIndex(palette, RGB(51 * r, 51 * g, 51 * b)));
            }
        }
    }
    for (int k = 0; k < 10; k++) {
        uint8_t v = kExtraGreys[k];
        gPaletteIndexMap[236 + k] =
            static_cast<uint8_t>(GetNearestPaletteIndex(palette, RGB(v, v, v)));
    }
}

// Takes over the record, which Release frees later. The fields are overwritten without freeing
// earlier values, so the object must hold no palette when this is called. Selection precedes
// realisation because RealizePalette works on the palette currently selected in the context.
void ScreenPalette::CreateAndRealize(LOGPALETTE* record) {
    paletteRecord = record;
    palette = CreatePalette(record);
    SelectPalette(screenDC, palette, FALSE);
    RealizePalette(screenDC);
}

void ScreenPalette::RefreshScreenDC() {
    if (screenDC) ReleaseDC(nullptr, screenDC);
    screenDC = GetDC(nullptr);
    if (!palette) return;
    // A newly obtained context starts with the default palette, so ours has to be selected again.
    SelectPalette(screenDC, palette, FALSE);
    RealizePalette(screenDC);
}

// The context goes back before the palette is deleted, since the palette is still selected in it.
// Each handle is cleared once freed, so the destructor can follow an explicit Release without
// freeing anything twice.
void ScreenPalette::Release() {
    if (screenDC) ReleaseDC(nullptr, screenDC);
    screenDC = nullptr;
    if (paletteRecord) FreeMemory(paletteRecord);
    paletteRecord = nullptr;
    if (palette) DeleteObject(palette);
    palette = nullptr;
}

// Builds a packed DIB, the header directly followed by the pixels: 40 + 192 = 232 bytes. At 24
// bits there is no colour table, and a row of 8 x 3 = 24 bytes is already a multiple of four, so
// it needs no padding. The caller owns the brush and must delete it; the result is null when the
// block can't be allocated.
HBRUSH ScreenPalette::MakeDitherBrush(int16_t level, const RGB16& a, const RGB16& b) {
    constexpr size_t kHeaderBytes = sizeof(BITMAPINFOHEADER);
    constexpr size_t kBlockBytes = kHeaderBytes + 64 * 3;
    const uint8_t* pattern = expandedPatterns[std::clamp<int16_t>(level, 0, kDitherLevels - 1)];
    auto* block = static_cast<uint8_t*>(AllocateGlobalBlock(kBlockBytes));
    if (!block) return nullptr;
    FillBytes(0, block, kBlockBytes);
    BITMAPINFOHEADER header{};
    header.biSize = kHeaderBytes;
    header.biWidth = 8;
    // A positive height means bottom-up rows, so the first eight pattern pixels become the bottom
    // row.
    header.biHeight = 8;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    CopyBytesForward(block, &header, kHeaderBytes);
    uint8_t* pixel = block + kHeaderBytes;
    for (int k = 0; k < 64; k++, pixel += 3) {
        const RGB16& color = pattern[k] ? b : a;
        // DIB pixels are stored blue first; the shift keeps the high byte of each 16-bit
        // component, 0xFFFF becoming 0xFF.
        pixel[0] = static_cast<uint8_t>(color.blue >> 8);
        pixel[1] = static_cast<uint8_t>(color.green >> 8);
        pixel[2] = static_cast<uint8_t>(color.red >> 8);
    }
    HBRUSH brush = CreateDIBPatternBrushPt(block, DIB_RGB_COLORS);
    FreeGlobalBlock(block);
    return brush;
}

HBRUSH ScreenPalette::MakePatternBrush(int16_t level) {
    // Monochrome rows are padded to 16 bits; the row sits in the first byte.
    const uint16_t* rows = patterns[std::clamp<int16_t>(level, 0, kDitherLevels - 1)];
    uint8_t bits[16] = {};
    for (int y = 0; y < 8; y++) bits[2 * y] = static_cast<uint8_t>(rows[y]);
    HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, bits);
    HBRUSH brush = CreatePatternBrush(bitmap);
    DeleteObject(bitmap);
    return brush;
}

bool IsScreenPaletteActive() {
    return gScreenPalette && gScreenPalette->active;
}

HDC ScreenPaletteDC() {
    if (gScreenPalette && gScreenPalette->screenDC) return gScreenPalette->screenDC;
    // Obtained on the first call that needs it and reused afterwards, so repeated calls don't take
    // further contexts.
    static HDC fallback = GetDC(nullptr);
    return fallback;
}

// Leaves the palette selected and doesn't return the previous one; a caller that must restore the
// context has to save that itself.
void SelectScreenPalette(HDC dc, bool background) {
    if (!IsScreenPaletteActive()) return;
    SelectPalette(dc, gScreenPalette->palette, background);
    RealizePalette(dc);
}

void InitScreenGraphics() {
    if (!gScreenPalette) {
        void* memory = nullptr;
        {
            // An allocation failure is absorbed here and leaves gScreenPalette null, which the
            // drawing functions accept. A failure inside the constructor is different: the memory
            // is given back and the exception goes on to the caller.
            CatchFrame frame;
            try {
                memory = ScreenPalette::operator new(sizeof(ScreenPalette));
            } catch (const FailureException&) {
                memory = nullptr;
            }
        }
        if (memory) {
            try {
                gScreenPalette = ::new (memory) ScreenPalette;
            } catch (...) {
                ScreenPalette::operator delete(memory);
                throw;
            }
        }
    }
    if (!gCursorCache) {
        void* memory = AllocateZeroed(sizeof(PointerList));
        if (memory) gCursorCache = ::new (memory) PointerList;
    }
    DWORD version = GetVersion();
    // GetVersion keeps the major number in the low byte and the minor in the next: 0x0A04 is 4.10
    // and gives 4 x 100 + 10 = 410.
    gWindowsVersion.version =
        static_cast<int16_t>((version & 0xFF) * 100 + ((version >> 8) & 0xFF));
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof(info);
    if (GetVersionExA(&info)) gWindowsVersion.platformId = static_cast<int32_t>(info.dwPlatformId);
}

void FreeScreenGraphics() {
    delete gScreenPalette;
    gScreenPalette = nullptr;
    if (!gCursorCache) return;
    // PointerList positions count from 1.
    for (int32_t i = 1; i <= gCursorCache->Count(); i++) {
        DestroyCursor(static_cast<HCURSOR>(gCursorCache->At(i)));
    }
    // The list was built by placement new in memory from AllocateZeroed, so it is destroyed and
    // freed in two steps instead of with delete.
    gCursorCache->~PointerList();
    FreeMemory(gCursorCache);
    gCursorCache = nullptr;
}

LRESULT RealizeScreenPaletteInWindow(HWND window, UINT message, WPARAM wparam) {
    // Realising again in the window that caused the change would send the message once more and
    // could go on without end.
    if (message == WM_PALETTECHANGED && reinterpret_cast<HWND>(wparam) == window) return 0;
    if (!gScreenPalette) return 0;
    HDC dc = GetDC(window);
    HPALETTE previous = SelectPalette(dc, gScreenPalette->palette, FALSE);
    RealizePalette(dc);
    // The earlier palette is put back before the context is released, so ours isn't left selected
    // in it.
    SelectPalette(dc, previous, FALSE);
    ReleaseDC(window, dc);
    InvalidateRect(window, nullptr, TRUE);
    return 0;
}
