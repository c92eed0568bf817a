/*
 * Turns pixel bytes into device values and back, and device values into colours and back. Read,
 * Write and FillRow deal with how a depth lays out its bits, while ValueToColor and ColorToValue
 * deal with what a value means. With systemPalette set, memory holds 32-bit colours but the values
 * are palette indices, so both groups have to test that flag. ValueConverter links two maps by
 * going from value to colour to value, and remembers the results for sources that have few values.
 */
#include "winsys/gdi/PixelMap.h"

#include <cstring>

#include "winsys/gdi/SystemPalette.h"

namespace {

uint32_t Distance(int r1, int g1, int b1, int r2, int g2, int b2) {
    int dr = r1 - r2, dg = g1 - g2, db = b1 - b2;
    return static_cast<uint32_t>(dr * dr + dg * dg + db * db);
}

template <typename Entry, typename Get>
uint32_t Nearest(const Entry* entries, size_t count, COLORREF color, Get get) {
    uint32_t best = 0;
    // The largest distance as a start lets the first entry win at once, and the strict comparison
    // below keeps the earlier of two equally near entries. With count 0 the loop does not run and
    // the result is index 0.
    uint32_t bestDistance = UINT32_MAX;
    for (size_t i = 0; i < count; i++) {
        int r, g, b;
        get(entries[i], r, g, b);
        uint32_t d = Distance(r, g, b, GetRValue(color), GetGValue(color), GetBValue(color));
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<uint32_t>(i);
            // Nothing can be nearer than an exact match, and later equals would lose anyway.
            if (d == 0) break;
        }
    }
    return best;
}

COLORREF FromRgb32(uint32_t value) {
    // A COLORREF keeps red in its low byte, the reverse of 0x00RRGGBB: the value 0xFF8000 becomes
    // the COLORREF 0x0080FF.
    return RGB(static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 8),
               static_cast<BYTE>(value));
}

uint32_t ToRgb32(COLORREF color) {
    return (uint32_t{GetRValue(color)} << 16) | (uint32_t{GetGValue(color)} << 8) |
           GetBValue(color);
}

// The 32-bit word a 32-bit map stores for a value; the fourth byte is always 0.
uint32_t StoredWord(const PixelMap& map, uint32_t value) {
    return (map.systemPalette ? ToRgb32(SystemPaletteColor(value)) : value) & 0xFFFFFF;
}

template <size_t N>
void FillUnits(uint8_t* at, int32_t count, const uint8_t (&unit)[N]) {
    for (int32_t i = 0; i < count; i++) std::memcpy(at + size_t(i) * N, unit, N);
}

template <size_t N>
void FillValue(uint8_t* at, int32_t count, uint32_t value) {
    uint8_t unit[N];
    // The low byte goes first whatever the byte order of the machine: 0x112233 with N = 3 is
    // stored as 33 22 11, which is blue, green, red.
    for (size_t k = 0; k < N; k++) unit[k] = static_cast<uint8_t>(value >> (8 * k));
    FillUnits(at, count, unit);
}

}  // namespace

uint32_t NearestEntry(const RGBQUAD* entries, size_t count, COLORREF color) {
    return Nearest(entries, count, color, [](const RGBQUAD& e, int& r, int& g, int& b) {
        r = e.rgbRed, g = e.rgbGreen, b = e.rgbBlue;
    });
}

uint32_t NearestEntry(const PALETTEENTRY* entries, size_t count, COLORREF color) {
    return Nearest(entries, count, color, [](const PALETTEENTRY& e, int& r, int& g, int& b) {
        r = e.peRed, g = e.peGreen, b = e.peBlue;
    });
}

uint32_t PixelMap::ValueMask() const {
    // This test comes before the depth, since such a map is 32 bits deep in memory but its values
    // are 8-bit indices.
    if (systemPalette) return 0xFF;
    // Depths of 24 and 32 share one mask because the fourth byte carries no colour. It also keeps
    // the shift below from reaching 32, which is undefined for a 32-bit type.
    if (bitsPerPixel >= 24) return 0xFFFFFF;
    return (1u << bitsPerPixel) - 1;
}

uint32_t PixelMap::Read(int32_t x, int32_t y) const {
    const uint8_t* row = Row(y);
    switch (bitsPerPixel) {
        case 1:
            // The leftmost pixel sits in the highest bit: x = 10 is byte 1, shifted right by 5.
            return (row[x >> 3] >> (7 - (x & 7))) & 1;
        case 4:
            return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
        case 8:
            return row[x];
        case 16:
            return row[2 * x] | (uint32_t{row[2 * x + 1]} << 8);
        case 24: {
            const uint8_t* p = row + 3 * x;
            return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16);
        }
        default: {
            const uint8_t* p = row + 4 * x;
            uint32_t rgb = p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16);
            // Memory holds the colour, so it is looked up to get back the index that Write was
            // given in value.
            return systemPalette ? SystemIndexOfStoredColor(rgb) : rgb;
        }
    }
}

void PixelMap::Write(int32_t x, int32_t y, uint32_t value) const {
    uint8_t* row = Row(y);
    switch (bitsPerPixel) {
        case 1: {
            uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
            row[x >> 3] =
                static_cast<uint8_t>((value & 1) ? row[x >> 3] | bit : row[x >> 3] & ~bit);
            return;
        }
        case 4: {
            uint8_t& b = row[x >> 1];
            b = (x & 1) ? static_cast<uint8_t>((b & 0xF0) | (value & 0xF))
                        : static_cast<uint8_t>((b & 0x0F) | ((value & 0xF) << 4));
            return;
        }
        case 8:
            row[x] = static_cast<uint8_t>(value);
            return;
        case 16:
            row[2 * x] = static_cast<uint8_t>(value);
            row[2 * x + 1] = static_cast<uint8_t>(value >> 8);
            return;
        case 24: {
            uint8_t* p = row + 3 * x;
            p[0] = static_cast<uint8_t>(value);
            p[1] = static_cast<uint8_t>(value >> 8);
            p[2] = static_cast<uint8_t>(value >> 16);
            return;
        }
        default:
            FillValue<4>(row + 4 * x, 1, StoredWord(*this, value));
            return;
    }
}

void PixelMap::FillRow(int32_t y, int32_t x0, int32_t x1, uint32_t value) const {
    uint8_t* row = Row(y);
    switch (bitsPerPixel) {
        case 8:
            // x0 must not be greater than x1, as a negative length would become a huge size_t.
            std::memset(row + x0, static_cast<uint8_t>(value), size_t(x1 - x0));
            return;
        case 16:
            return FillValue<2>(row + 2 * x0, x1 - x0, value);
        case 24:
            return FillValue<3>(row + 3 * x0, x1 - x0, value);
        case 32:
            return FillValue<4>(row + 4 * x0, x1 - x0, StoredWord(*this, value));
        default:
            break;
    }
    // 1 and 4 bits: the partial bytes at the ends pixel by pixel, whole bytes between.
    int32_t perByte = 8 / bitsPerPixel;
    // For one bit per pixel and the span [3, 21), this loop writes 3 to 7, the next one writes 20
    // down to 16, and memset sets byte 1, pixels 8 to 15. A span inside one byte, such as [2, 5),
    // is used up here and leaves memset a length of 0.
    for (; x0 < x1 && x0 % perByte != 0; x0++) Write(x0, y, value);
    for (; x1 > x0 && x1 % perByte != 0; x1--) Write(x1 - 1, y, value);
    // Multiplying by 0x11 repeats the 4-bit value in both halves of the byte: 0xA gives 0xAA.
    uint8_t byte = bitsPerPixel == 1 ? ((value & 1) ? 0xFF : 0x00) : uint8_t((value & 0xF) * 0x11);
    std::memset(row + x0 / perByte, byte, size_t(x1 - x0) / size_t(perByte));
}

void CopyRowPixels(const PixelMap& from, int32_t fromX, int32_t fromY, const PixelMap& to,
                   int32_t toX, int32_t toY, int32_t count) {
    int bits = to.bitsPerPixel;
    if (bits < 8) {
        // Sub-byte pixels rarely share their place in a byte: read the span, then write it.
        std::vector<uint32_t> values(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; i++) values[i] = from.Read(fromX + i, fromY);
        for (int32_t i = 0; i < count; i++) to.Write(toX + i, toY, values[i]);
        return;
    }
    // Whole pixels, the unused fourth byte of 32-bit ones too, as copies between 32-bit
    // device-independent bitmaps keep it.
    size_t size = static_cast<size_t>(bits / 8);
    // memmove, not memcpy, because scrolling within one row makes source and destination overlap.
    std::memmove(to.Row(toY) + size * size_t(toX), from.Row(fromY) + size * size_t(fromX),
                 size * size_t(count));
}

COLORREF PixelMap::ValueToColor(uint32_t value) const {
    // The order of the tests matters: a system palette map has a depth of 32 and would pass for
    // plain RGB, and a monochrome map has no table and would come out black in the lookup.
    if (systemPalette) return SystemPaletteColor(value);
    if (monochrome) return (value & 1) ? RGB(255, 255, 255) : RGB(0, 0, 0);
    if (bitsPerPixel <= 8) {
        // An index beyond a short colour table reads as black instead of running past the vector.
        if (value >= colors.size()) return RGB(0, 0, 0);
        const RGBQUAD& q = colors[value];
        return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
    if (bitsPerPixel == 16) {
        // The top three bits are repeated at the bottom so that the full range is reached: 31
        // becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132. Shifting right by 3 in ColorToValue
        // restores the same five bits.
        auto expand = [](uint32_t v) { return static_cast<BYTE>((v << 3) | (v >> 2)); };
        return RGB(expand((value >> 10) & 31), expand((value >> 5) & 31), expand(value & 31));
    }
    return FromRgb32(value);
}

uint32_t PixelMap::ColorToValue(COLORREF color) const {
    if (systemPalette) return NearestSystemIndex(color, false);
    if (monochrome) {
        // The limit is half of 3 * 255 = 765: grey 127 sums to 381 and turns black, grey 128 sums
        // to 384 and turns white.
        return GetRValue(color) + GetGValue(color) + GetBValue(color) > 382 ? 1 : 0;
    }
    if (bitsPerPixel <= 8) {
        if (colors.empty()) return 0;
        return NearestEntry(colors.data(), colors.size(), color);
    }
    if (bitsPerPixel == 16) {
        return ((uint32_t{GetRValue(color)} >> 3) << 10) |
               ((uint32_t{GetGValue(color)} >> 3) << 5) | (uint32_t{GetBValue(color)} >> 3);
    }
    return ToRgb32(color);
}

ValueConverter::ValueConverter(const PixelMap& from, const PixelMap& to) : from_(from), to_(to) {
    // Only the three colour bytes are compared, so tables that differ in rgbReserved still count
    // as the same.
    bool sameTable = from.colors.size() == to.colors.size() &&
                     std::equal(from.colors.begin(), from.colors.end(), to.colors.begin(),
                                [](const RGBQUAD& a, const RGBQUAD& b) {
                                    return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen &&
                                           a.rgbBlue == b.rgbBlue;
                                });
    identity_ = from.bitsPerPixel == to.bitsPerPixel && from.monochrome == to.monochrome &&
                from.systemPalette == to.systemPalette && sameTable;
    // A cache is kept where a source has at most 256 values. It starts with nothing known and is
    // filled by Convert as values turn up; deeper sources are computed on each call.
    if (!identity_ && (from.bitsPerPixel <= 8 || from.systemPalette)) {
        size_t size = size_t{1} << (from.systemPalette ? 8 : from.bitsPerPixel);
        table_.resize(size);
        known_.assign(size, false);
    }
}

void ValueConverter::SetMonochromeColors(uint32_t zero, uint32_t one) {
    // For other pairs of maps the call does nothing, so a caller need not check the formats first.
    if (!from_.monochrome || to_.monochrome) return;
    identity_ = false;
    table_ = {zero, one};
    known_ = {true, true};
}

void ValueConverter::SetMonochromeKey(COLORREF background) {
    // Set the key before the first Convert: results that are already cached are not cleared here.
    if (from_.monochrome || !to_.monochrome) return;
    identity_ = false;
    keyed_ = true;
    key_ = background & 0xFFFFFF;
}

uint32_t ValueConverter::Convert(uint32_t value) {
    if (identity_) return value;
    bool tabled = !table_.empty() && value < table_.size();
    if (tabled && known_[value]) return table_[value];
    COLORREF color = from_.ValueToColor(value);
    // The key needs an exact match of colours, not the nearest one, which is why its top byte was
    // masked off.
    uint32_t result = keyed_ ? (color == key_ ? 1u : 0u) : to_.ColorToValue(color);
    if (tabled) {
        table_[value] = result;
        known_[value] = true;
    }
    return result;
}
