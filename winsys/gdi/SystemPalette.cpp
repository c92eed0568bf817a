/*
 * Holds the state of one simulated screen: its pixel surface, its colour depth and, at 4 or 8
 * bits, its colour table. Setting the mode rebuilds the table and the index from colour to entry;
 * lookups try that index first and fall back on the nearest entry. At 8 bits, realizing a logical
 * palette claims free entries between the static colours and adds them to the index, so later
 * lookups depend on what was realized before. At 32 bits the table is empty.
 */
#include "winsys/gdi/SystemPalette.h"

#include <unordered_map>

#include "winsys/gdi/PixelMap.h"

namespace {

// Static colours fill 0 to 9 and 246 to 255 of an 8-bit table, leaving the 236 entries from 10 to
// 245 for logical palettes.
constexpr int kStaticHalf = 10;

// Order matters: the first ten go to the bottom of the 8-bit table and the last ten to its top.
const PALETTEENTRY kStatic[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

const PALETTEENTRY kSixteen[16] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},   {0, 128, 0, 0},   {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0}, {0, 128, 128, 0}, {192, 192, 192, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},   {0, 255, 0, 0},   {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0}, {0, 255, 255, 0}, {255, 255, 255, 0},
};

struct Screen {
    int bitsPerPixel = 32;
    WindowSurface surface;
    std::vector<PALETTEENTRY> entries;
    // Left empty at 4 bits, which Reindex reads as every entry being in use.
    std::vector<bool> used;  // 8-bit mode: entries taken by a realization
    std::vector<uint32_t> staticIndices;
    std::unordered_map<uint32_t, uint32_t> exact;

    Screen() { Resize(1024, 768); }
    // Clears the surface to zero, so the old picture is lost even when the size stays the same.
    void Resize(int32_t width, int32_t height) {
        surface.width = width;
        surface.height = height;
        surface.pixels.assign(static_cast<size_t>(width) * height, 0);
    }
    void Reset();
    void Reindex();
};

Screen& TheScreen() {
    static Screen screen;
    return screen;
}

// Packs red highest, so {255, 251, 240} becomes 0xFFFBF0; the flags take no part.
uint32_t Key(const PALETTEENTRY& e) {
    return (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
}

void Screen::Reset() {
    entries.clear();
    used.clear();
    staticIndices.clear();
    if (bitsPerPixel == 4) {
        entries.assign(kSixteen, kSixteen + 16);
        for (uint32_t i = 0; i < 16; i++) staticIndices.push_back(i);
    } else if (bitsPerPixel == 8) {
        entries.assign(256, PALETTEENTRY{0, 0, 0, 0});
        used.assign(256, true);
        for (int i = 0; i < kStaticHalf; i++) {
            entries[i] = kStatic[i];
            entries[246 + i] = kStatic[kStaticHalf + i];
            staticIndices.push_back(static_cast<uint32_t>(i));
        }
        // A second loop keeps staticIndices in the order of kStatic: 0 to 9, then 246 to 255.
        for (int i = 0; i < kStaticHalf; i++) staticIndices.push_back(246u + i);
        for (int i = kStaticHalf; i < 246; i++) used[i] = false;
    }
    Reindex();
}

// Statics first, so that a colour both a static and a realized entry hold maps to the
// static one.
void Screen::Reindex() {
    exact.clear();
    // The order works because emplace leaves an existing key alone, so the first entry with a
    // colour wins.
    for (uint32_t i : staticIndices) exact.emplace(Key(entries[i]), i);
    for (uint32_t i = 0; i < entries.size(); i++) {
        if (used.empty() || used[i]) exact.emplace(Key(entries[i]), i);
    }
}

}  // namespace

// Depths other than 4 and 8 become 32. Earlier realizations are dropped, while the surface's
// pixels are not converted.
void SetScreenMode(int bitsPerPixel) {
    Screen& screen = TheScreen();
    screen.bitsPerPixel = (bitsPerPixel == 8 || bitsPerPixel == 4) ? bitsPerPixel : 32;
    screen.Reset();
}

int ScreenBitsPerPixel() {
    return TheScreen().bitsPerPixel;
}

bool ScreenUsesPalette() {
    return TheScreen().bitsPerPixel == 8;
}

bool ScreenHasSystemColors() {
    return TheScreen().bitsPerPixel <= 8;
}

WindowSurface* ScreenSurface() {
    return &TheScreen().surface;
}

// A size outside 1 to 16384 in either direction is ignored and the present surface stays.
void SetScreenSize(int32_t width, int32_t height) {
    if (width > 0 && height > 0 && width <= 16384 && height <= 16384) {
        TheScreen().Resize(width, height);
    }
}

// A reference to the live table, so later mode changes and realizations show through it.
const std::vector<PALETTEENTRY>& SystemPaletteEntries() {
    return TheScreen().entries;
}

COLORREF SystemPaletteColor(uint32_t index) {
    const auto& entries = TheScreen().entries;
    if (index >= entries.size()) return RGB(0, 0, 0);
    const PALETTEENTRY& e = entries[index];
    return RGB(e.peRed, e.peGreen, e.peBlue);
}

uint32_t NearestSystemIndex(COLORREF color, bool staticOnly) {
    Screen& screen = TheScreen();
    if (screen.entries.empty()) return 0;
    if (!staticOnly) {
        auto found =
            screen.exact.find(Key({GetRValue(color), GetGValue(color), GetBValue(color), 0}));
        if (found != screen.exact.end()) return found->second;
        return NearestEntry(screen.entries.data(), screen.entries.size(), color);
    }
    // The search runs on a compact copy, so its result must be translated back: at 8 bits,
    // position 12 stands for entry 248.
    std::vector<PALETTEENTRY> statics;
    for (uint32_t i : screen.staticIndices) statics.push_back(screen.entries[i]);
    return screen.staticIndices[NearestEntry(statics.data(), statics.size(), color)];
}

// Stored pixels have red in the high byte and COLORREF has it in the low one. The raw value can
// therefore be looked up directly, but must be reordered for the nearest search.
uint32_t SystemIndexOfStoredColor(uint32_t rgb) {
    Screen& screen = TheScreen();
    auto found = screen.exact.find(rgb);
    if (found != screen.exact.end()) return found->second;
    COLORREF color =
        RGB(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb));
    return NearestSystemIndex(color, false);
}

// Returns one system index for each logical entry, in order. Depths other than 8 claim nothing and
// only look colours up.
std::vector<uint8_t> RealizeInSystemPalette(const std::vector<PALETTEENTRY>& logical,
                                            bool background) {
    Screen& screen = TheScreen();
    std::vector<uint8_t> mapping(logical.size(), 0);
    if (screen.bitsPerPixel != 8) {
        for (size_t i = 0; i < logical.size(); i++) {
            const PALETTEENTRY& e = logical[i];
            mapping[i] =
                static_cast<uint8_t>(NearestSystemIndex(RGB(e.peRed, e.peGreen, e.peBlue), false));
        }
        return mapping;
    }
    // A foreground palette first frees all non-static entries, and reindexing stops their old
    // colours from matching. A background one may only add to what is already taken.
    if (!background) {
        for (int i = kStaticHalf; i < 246; i++) screen.used[i] = false;
        screen.Reindex();
    }
    int next = kStaticHalf;
    for (size_t i = 0; i < logical.size(); i++) {
        const PALETTEENTRY& e = logical[i];
        auto found = screen.exact.find(Key(e));
        if (found != screen.exact.end()) {
            mapping[i] = static_cast<uint8_t>(found->second);
            continue;
        }
        while (next < 246 && screen.used[next]) next++;
        // With the table full, the rest settle for the nearest colour: of 300 distinct non-static
        // colours realized in the foreground, 236 get their own entry and 64 share.
        if (next == 246) {
            mapping[i] =
                static_cast<uint8_t>(NearestSystemIndex(RGB(e.peRed, e.peGreen, e.peBlue), false));
            continue;
        }
        screen.entries[next] = {e.peRed, e.peGreen, e.peBlue, 0};
        screen.used[next] = true;
        // Indexed at once, so a repeat of this colour later in the same palette shares the entry.
        screen.exact.emplace(Key(e), next);
        mapping[i] = static_cast<uint8_t>(next);
    }
    return mapping;
}

const std::vector<PALETTEENTRY>& StaticColors() {
    static const std::vector<PALETTEENTRY> colors(kStatic, kStatic + 20);
    return colors;
}
