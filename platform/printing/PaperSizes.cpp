/*
 * Turns a printer's device mode into a paper width and height in 16.16 points. The size comes from
 * a table by paper code or from explicit measurements, with US letter as the fallback, and is then
 * turned for landscape and enlarged or reduced by the scale.
 */
#include "platform/printing/PaperSizes.h"

#include <algorithm>
#include <utility>

namespace {

struct PaperSize {
    int16_t code;
    int32_t width;
    int32_t height;
};

constexpr int32_t kLetterWidth = 0x2640000;
constexpr int32_t kLetterHeight = 0x3180000;
constexpr int32_t kLargestSize = 0x7FFF0000;

// The high 16 bits are whole points: 0x2640000 is 612 points, or 8.5 inches.
constexpr PaperSize kPaperSizes[] = {
    {1, 0x2640000, 0x3180000},  {2, 0x2640000, 0x3180000},  {3, 0x3180000, 0x4C80000},
    {4, 0x4C80000, 0x3180000},  {5, 0x2640000, 0x3F00000},  {6, 0x18C0000, 0x2640000},
    {7, 0x21C0000, 0x2F40000},  {8, 0x349E300, 0x4A68D00},  {9, 0x2534600, 0x349E300},
    {10, 0x2534600, 0x349E300}, {11, 0x1A38700, 0x2534600}, {12, 0x2C4A900, 0x3EB7600},
    {13, 0x203E700, 0x2D88100}, {14, 0x2640000, 0x3A80000}, {15, 0x2617200, 0x30B8700},
    {16, 0x2D00000, 0x3F00000}, {17, 0x3180000, 0x4C80000}, {18, 0x2640000, 0x3180000},
    {19, 0x1170000, 0x27F0000}, {20, 0x1290000, 0x2AC0000}, {21, 0x1440000, 0x2EB0000},
    {22, 0x1440000, 0x3180000}, {23, 0x1680000, 0x33C0000}, {27, 0x137CF00, 0x26F9F00},
    {28, 0x1CB3600, 0x2892200}, {29, 0x3966C00, 0x5124400}, {30, 0x2892200, 0x3966C00},
    {31, 0x1432600, 0x1CB3600}, {32, 0x1432600, 0x2892200}, {33, 0x2C4A900, 0x3E8A100},
    {34, 0x1F2E500, 0x2C4A900}, {35, 0x1F2E500, 0x1625400}, {36, 0x137CF00, 0x28BF700},
    {37, 0x1170000, 0x21C0000}, {38, 0x1050000, 0x1D40000}, {39, 0x42F0000, 0x3180000},
    {40, 0x2640000, 0x3600000}, {41, 0x2640000, 0x3A80000},
};

// Tenths of millimetres to 16.16 points: 18432 is 72 points times 256.
int32_t TenthsMmToPoints(int16_t tenths) {
    // The product fits 32 bits for every int16_t. For 2100 tenths, 38707200 / 254 is 152390, and
    // shifted by 8 it gives 0x2534600, about 595.3 points.
    return int32_t(uint32_t(int32_t(tenths) * 18432 / 254) << 8);
}

// A small scale would take the size past what 16.16 points hold: it stops at the largest.
int32_t Scaled(int32_t size, int16_t percent) {
    // The percentage must not be zero. At 50 percent 612 points become just under 1224; at 1
    // percent the 64-bit result exceeds the limit and is cut to it.
    int64_t scaled = int64_t{size} / percent * 100;
    return int32_t(std::min<int64_t>(scaled, kLargestSize));
}

}  // namespace

bool PaperSizeForCode(int16_t code, FixedNumber* width, FixedNumber* height) {
    for (const PaperSize& paper : kPaperSizes) {
        // An unknown code leaves both outputs untouched, which PaperSizeOfMode relies on to keep
        // its letter default.
        if (paper.code != code) continue;
        *width = paper.width;
        *height = paper.height;
        return true;
    }
    return false;
}

void PaperSizeOfMode(const DEVMODEA& mode, FixedNumber* width, FixedNumber* height) {
    *width = kLetterWidth;
    *height = kLetterHeight;
    // A paper code takes precedence over explicit measurements, which count only when both are
    // flagged.
    if (mode.dmFields & DM_PAPERSIZE) {
        PaperSizeForCode(mode.dmPaperSize, width, height);
    } else if ((mode.dmFields & DM_PAPERLENGTH) && (mode.dmFields & DM_PAPERWIDTH)) {
        *width = TenthsMmToPoints(mode.dmPaperWidth);
        *height = TenthsMmToPoints(mode.dmPaperLength);
    }
    if ((mode.dmFields & DM_ORIENTATION) && mode.dmOrientation == DMORIENT_LANDSCAPE)
        std::swap(*width, *height);
    // A zero or negative scale is ignored, as Scaled divides by it.
    if ((mode.dmFields & DM_SCALE) && mode.dmScale > 0) {
        *width = Scaled(*width, mode.dmScale);
        *height = Scaled(*height, mode.dmScale);
    }
}
