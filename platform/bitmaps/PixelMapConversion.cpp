/*
 * Converts pixel maps of 1, 2, 4, 8, 16 or 32 bits into the rows of a bottom-up DIB, either 24-bit
 * colour or 8-bit palette indices. Each converter checks the map, then loops over the DIB's rows,
 * fetching pixels through PixelReader and storing them through RowWriter. Nothing is written for
 * an unreadable map or for kNone. The caller provides a buffer of ConvertedRowBytes per row.
 */
#include "platform/bitmaps/PixelMapConversion.h"

#include <algorithm>
#include <cstring>

#include "platform/bitmaps/DibLayout.h"
#include "platform/palette/ColorReduction.h"
#include "platform/palette/ScreenPalette.h"

namespace {

struct Color {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
};

constexpr Color kWhite{255, 255, 255};
constexpr Color kBlack{0, 0, 0};

class PixelReader {
public:
    explicit PixelReader(const PixelMapDesc& map)
        : map_(map), base_(static_cast<const uint8_t*>(map.baseAddress)) {}

    const uint8_t* Row(int32_t y) const {
        // Positions outside the map repeat its edge pixels. Clamping needs a height of at least 1,
        // which the converters check with IsReadablePixelMap before they make a reader.
        return base_ + size_t(map_.rowBytes) * size_t(std::clamp<int32_t>(y, 0, map_.height - 1));
    }
    int32_t Column(int32_t x) const { return std::clamp<int32_t>(x, 0, map_.width - 1); }
    // Depth 1: a 0 bit is white.
    bool IsWhite(int32_t x, int32_t y) const {
        int32_t c = Column(x);
        return ((Row(y)[c >> 3] >> (7 - (c & 7))) & 1) == 0;
    }
    Color Read(int32_t x, int32_t y) const {
        int32_t c = Column(x);
        const uint8_t* row = Row(y);
        switch (map_.depth) {
            case 1:
                return IsWhite(c, y) ? kWhite : kBlack;
            case 2:
            case 4:
                return TableColor(PackedIndex(row, c));
            case 8:
                return TableColor(row[size_t(c) * (map_.pixelStep == 4 ? 4 : 1)]);
            case 16:
                return FromFiveFiveFive(row + 2 * size_t(c));
            default:
                // Depth 32 is the one left, as IsReadablePixelMap admits no other; the fourth byte
                // is ignored.
                return Color{row[4 * c], row[4 * c + 1], row[4 * c + 2]};
        }
    }

private:
    // The leftmost pixel of a byte sits in its high bits.
    uint8_t PackedIndex(const uint8_t* row, int32_t c) const {
        const int32_t perByte = 8 / map_.depth;
        // With depth 2 and c = 5 there are 4 pixels a byte, so byte 1 is read with shift 8 - 2 * 2
        // = 4.
        const int32_t shift = 8 - map_.depth * (c % perByte + 1);
        return uint8_t((row[c / perByte] >> shift) & ((1 << map_.depth) - 1));
    }
    // Red in bits 10 to 14; each 5-bit component k widens to k * 8 + k / 4.
    static Color FromFiveFiveFive(const uint8_t* pixel) {
        uint16_t value;
        // Copied as bytes, so the row need not be aligned for 16-bit access.
        std::memcpy(&value, pixel, 2);
        auto widen = [](uint32_t k) { return uint8_t(k << 3 | k >> 2); };
        return Color{widen(value & 0x1F), widen((value >> 5) & 0x1F), widen((value >> 10) & 0x1F)};
    }

    Color TableColor(uint8_t index) const {
        // Indices beyond the table read as black rather than past its end.
        if (!map_.colorTable || index >= map_.colorCount) return kBlack;
        const uint8_t* entry = map_.colorTable + 4 * index;
        return Color{entry[0], entry[1], entry[2]};
    }

    // Held by reference: the map has to outlive the reader.
    const PixelMapDesc& map_;
    const uint8_t* base_;
};

class RowWriter {
public:
    RowWriter(uint8_t* bits, int32_t width, ConvertedForm form, bool dither)
        : bits_(bits), rowBytes_(ConvertedRowBytes(width, form)), form_(form), dither_(dither) {}

    void Put(int32_t row, int32_t column, const Color& color) {
        // Rows count from the bottom of the image, in DIB order.
        uint8_t* out = bits_ + size_t(rowBytes_) * size_t(row);
        if (form_ == ConvertedForm::kTrueColor) {
            out += 3 * size_t(column);
            out[0] = color.blue;
            out[1] = color.green;
            out[2] = color.red;
            return;
        }
        out[column] = ReduceColor(color.red, color.green, color.blue, dither_, row, column);
    }
    // A pixel already reduced to a standard index (bypassing the colour rules).
    void PutStandardIndex(int32_t row, int32_t column, uint8_t index) {
        bits_[size_t(rowBytes_) * size_t(row) + size_t(column)] = gPaletteIndexMap[index];
    }

private:
    uint8_t* bits_;
    uint32_t rowBytes_;
    ConvertedForm form_;
    bool dither_;
};

// ((d << 16) / s + 0x8000) >> 16
int32_t RoundedRatio(int32_t destination, int32_t source) {
    // For 100 over 30 the quotient is 218453, about 3.33, and rounds to 3.
    return static_cast<int32_t>(((int64_t{destination} << 16) / source + 0x8000) >> 16);
}

int64_t Rounded(int64_t fixed) {
    return (fixed + 0x8000) >> 16;
}

}  // namespace

ConvertedForm FormForDeviceDepth(int32_t deviceBits) {
    if (deviceBits > 8) return ConvertedForm::kTrueColor;
    if (deviceBits == 8 || deviceBits == 4) return ConvertedForm::kIndexed;
    return ConvertedForm::kNone;
}

uint16_t ConvertedBitCount(ConvertedForm form) {
    return form == ConvertedForm::kTrueColor ? 24 : 8;
}

uint32_t ConvertedRowBytes(int32_t width, ConvertedForm form) {
    return DibRowSize(width, ConvertedBitCount(form));
}

// Tests that a row is long enough for its pixels: 10 pixels of 2 bits need (20 + 7) / 8 = 3 bytes.
// Depth 24 counts as unreadable, and CopyPixelMapIntoDIB checks it separately.
bool IsReadablePixelMap(const PixelMapDesc& map) {
    if (!map.baseAddress || map.width <= 0 || map.height <= 0) return false;
    int64_t needed = 0;
    switch (map.depth) {
        case 1:
        case 2:
        case 4:
        case 16:
            needed = (int64_t{map.width} * map.depth + 7) / 8;
            break;
        case 8:
            needed = int64_t{map.width} * (map.pixelStep == 4 ? 4 : 1);
            break;
        case 32:
            needed = int64_t{map.width} * 4;
            break;
        default:
            return false;
    }
    return map.rowBytes >= needed;
}

void ConvertSameSize(const PixelMapDesc& map, ConvertedForm form, bool dither, uint8_t* bits) {
    if (form == ConvertedForm::kNone || !IsReadablePixelMap(map)) return;
    PixelReader reader(map);
    RowWriter writer(bits, map.width, form, dither);
    for (int32_t row = 0; row < map.height; row++) {
        int32_t y = map.height - 1 - row;
        for (int32_t x = 0; x < map.width; x++) writer.Put(row, x, reader.Read(x, y));
    }
}

// Picks the power of two, from 2 to 64, at or above the larger rounded ratio. From 32 to 100
// pixels the ratio rounds to 3, so the shift is 2 and a source pixel covers 4 by 4. A result of 0
// means an empty source or a factor above 64.
int32_t MagnificationShift(int32_t sourceWidth, int32_t sourceHeight, int32_t destinationWidth,
                           int32_t destinationHeight) {
    if (sourceWidth <= 0 || sourceHeight <= 0) return 0;
    int32_t factor = std::max(RoundedRatio(destinationWidth, sourceWidth),
                              RoundedRatio(destinationHeight, sourceHeight));
    if (factor <= 2) return 1;
    if (factor <= 4) return 2;
    if (factor <= 8) return 3;
    if (factor <= 16) return 4;
    if (factor <= 32) return 5;
    if (factor <= 64) return 6;
    return 0;
}

void ConvertMagnifiedBand(const PixelMapDesc& map, ConvertedForm form, bool dither,
                          const MagnifiedBand& band, uint8_t* bits) {
    if (form == ConvertedForm::kNone || !IsReadablePixelMap(map)) return;
    PixelReader reader(map);
    RowWriter writer(bits, band.width, form, dither);
    for (int32_t row = 0; row < band.height; row++) {
        int32_t y = band.top + band.height - 1 - row;
        // Measured from the unclipped origin: y = 110 with destinationTop 100 and shift 2 gives 10
        // >> 2, source row 2.
        int32_t sourceRow = (y - band.destinationTop) >> band.shift;
        for (int32_t column = 0; column < band.width; column++) {
            int32_t x = band.left + column;
            int32_t sourceColumn = band.sourceLeft + ((x - band.destinationLeft) >> band.shift);
            writer.Put(row, column, reader.Read(sourceColumn, sourceRow));
        }
    }
}

void ConvertReduced(const PixelMapDesc& map, int32_t sourceLeft, int32_t sourceWidth, int32_t width,
                    int32_t height, ConvertedForm form, bool dither, uint8_t* bits) {
    if (form == ConvertedForm::kNone || !IsReadablePixelMap(map) || width <= 0 || height <= 0) {
        return;
    }
    PixelReader reader(map);
    RowWriter writer(bits, width, form, dither);
    // Steps are 16.16 fixed point. From 100 to 40 columns the step is 2.5, so pixel 1 samples at
    // 2.5 and 3.75: columns 3 and 4 when rounded, 2 and 3 when truncated.
    const int64_t stepX = (int64_t{sourceWidth} << 16) / width;
    const int64_t stepY = (int64_t{map.height} << 16) / height;
    // Direct colours round to the nearest column, indices truncate.
    const bool roundColumns = map.depth >= 16;
    auto column = [&](int64_t fixed) {
        return sourceLeft + static_cast<int32_t>(roundColumns ? Rounded(fixed) : fixed >> 16);
    };
    for (int32_t i = 0; i < height; i++) {
        // Two rows and two columns, half a step apart, give four samples per pixel. Subtracting
        // from the last row turns the bottom-up DIB row into a map row.
        int32_t rows[2] = {map.height - 1 - static_cast<int32_t>(Rounded(i * stepY)),
                           map.height - 1 - static_cast<int32_t>(Rounded(i * stepY + stepY / 2))};
        for (int32_t k = 0; k < width; k++) {
            int32_t columns[2] = {column(k * stepX), column(k * stepX + stepX / 2)};
            if (map.depth == 1) {
                int32_t whites = 0;
                for (int32_t y : rows) {
                    for (int32_t x : columns) whites += reader.IsWhite(x, y);
                }
                if (form == ConvertedForm::kIndexed) {
                    // 0 to 4 white samples pick ramp entries 0, 3, 7, 11 and 15, stored without
                    // ReduceColor, so dithering plays no part.
                    writer.PutStandardIndex(i, k, kGreyRamp[whites * 15 / 4]);
                } else {
                    // 0 to 4 white samples give 0, 63, 127, 191 and 255.
                    uint8_t grey = static_cast<uint8_t>(whites * 255 / 4);
                    writer.Put(i, k, Color{grey, grey, grey});
                }
                continue;
            }
            int32_t blue = 0, green = 0, red = 0;
            for (int32_t y : rows) {
                for (int32_t x : columns) {
                    Color c = reader.Read(x, y);
                    blue += c.blue;
                    green += c.green;
                    red += c.red;
                }
            }
            // Four samples sum to at most 1020, which the shift brings back to 255.
            writer.Put(i, k, Color{uint8_t(blue >> 2), uint8_t(green >> 2), uint8_t(red >> 2)});
        }
    }
}
