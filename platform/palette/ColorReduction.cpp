/*
 * Turns an RGB colour into a palette index by adding precomputed steps. ReduceColor chooses
 * between the nearest-colour and the dithered path; both yield a standard index, which it then
 * sends through gPaletteIndexMap. That map is zero until a ScreenPalette is constructed, so before
 * then each colour reduces to 0.
 */
#include "platform/palette/ColorReduction.h"

#include <array>

#include "platform/palette/ScreenPalette.h"

const uint8_t kDitherMatrix[16][16] = {
    {0, 44, 9, 41, 3, 46, 12, 43, 1, 44, 10, 41, 3, 46, 12, 43},
    {34, 16, 25, 19, 37, 18, 28, 21, 35, 16, 26, 19, 37, 18, 28, 21},
    {38, 6, 47, 3, 40, 9, 50, 6, 38, 7, 47, 4, 40, 9, 49, 6},
    {22, 28, 13, 31, 25, 31, 15, 34, 22, 29, 13, 32, 24, 31, 15, 34},
    {2, 46, 12, 43, 1, 45, 10, 42, 2, 45, 11, 42, 1, 45, 11, 42},
    {37, 18, 27, 21, 35, 17, 26, 20, 36, 17, 27, 20, 36, 17, 26, 20},
    {40, 8, 49, 5, 38, 7, 48, 4, 39, 8, 48, 5, 39, 7, 48, 4},
    {24, 30, 15, 33, 23, 29, 13, 32, 23, 30, 14, 33, 23, 29, 14, 32},
    {2, 46, 12, 43, 0, 44, 10, 41, 3, 47, 12, 44, 0, 44, 10, 41},
    {37, 18, 27, 21, 35, 16, 25, 19, 37, 19, 28, 22, 35, 16, 25, 19},
    {40, 9, 49, 5, 38, 7, 47, 4, 40, 9, 50, 6, 38, 6, 47, 3},
    {24, 30, 15, 34, 22, 29, 13, 32, 25, 31, 15, 34, 22, 28, 13, 31},
    {1, 45, 11, 42, 2, 46, 11, 42, 1, 45, 10, 41, 2, 46, 11, 43},
    {36, 17, 26, 20, 36, 17, 27, 21, 35, 16, 26, 20, 36, 18, 27, 21},
    {39, 8, 48, 4, 39, 8, 49, 5, 38, 7, 48, 4, 39, 8, 49, 5},
    {23, 29, 14, 33, 24, 30, 14, 33, 23, 29, 13, 32, 24, 30, 14, 33},
};

const uint8_t kGreyRamp[17] = {20,  236, 237, 63,  238, 239, 106, 240, 241,
                               149, 242, 243, 192, 244, 245, 235, 235};

namespace {

struct ReductionTables {
    std::array<uint8_t, 256> nearest{};    // (v + 25) / 51
    std::array<uint8_t, 256> lower{};      // v / 51
    std::array<uint8_t, 256> remainder{};  // v % 51
    std::array<uint8_t, 6> redStep{};      // 36 level
    std::array<uint8_t, 6> greenStep{};    // 6 level
};

// Evaluated at compile time, so the tables are ready even for code that runs during static
// initialisation.
constexpr ReductionTables MakeTables() {
    ReductionTables t;
    for (int v = 0; v < 256; v++) {
        // Adding 25 before dividing rounds to the nearest level: 25 gives 50 / 51 = 0, 26 gives 51
        // / 51 = 1.
        t.nearest[v] = static_cast<uint8_t>((v + 25) / 51);
        t.lower[v] = static_cast<uint8_t>(v / 51);
        t.remainder[v] = static_cast<uint8_t>(v % 51);
    }
    for (int level = 0; level < 6; level++) {
        t.redStep[level] = static_cast<uint8_t>(36 * level);
        t.greenStep[level] = static_cast<uint8_t>(6 * level);
    }
    return t;
}

constexpr ReductionTables kTables = MakeTables();

// The level of one component: one up where the threshold lies below the remainder.
inline uint8_t DitherLevel(uint8_t value, uint8_t threshold) {
    // A value of 100 has level 1 and remainder 49, so thresholds 0 to 48 raise it to 2. A value of
    // 255 has level 5 and remainder 0 and is never raised, which keeps the level within the
    // six-entry step tables.
    return static_cast<uint8_t>(kTables.lower[value] + (threshold < kTables.remainder[value]));
}

}  // namespace

uint8_t NearestStandardIndex(uint8_t red, uint8_t green, uint8_t blue) {
    // The sum is an int and doesn't wrap: 255 + 8 = 263, shifted to 16, the ramp's last entry.
    if (red == green && green == blue) return kGreyRamp[(red + 8) >> 4];
    // For (200, 100, 30) the levels are 4, 2 and 1, giving 20 + 144 + 12 + 1 = 177.
    return static_cast<uint8_t>(kStandardBlackIndex + kTables.redStep[kTables.nearest[red]] +
                                kTables.greenStep[kTables.nearest[green]] + kTables.nearest[blue]);
}

uint8_t DitheredStandardIndex(uint8_t red, uint8_t green, uint8_t blue, int32_t row,
                              int32_t column) {
    // One threshold serves the three components, so equal components get equal levels and a grey
    // stays grey. The masks repeat the matrix every 16 pixels and keep negative coordinates in
    // range too: -1 becomes 15.
    uint8_t threshold = kDitherMatrix[row & 15][column & 15];
    return static_cast<uint8_t>(kStandardBlackIndex + kTables.redStep[DitherLevel(red, threshold)] +
                                kTables.greenStep[DitherLevel(green, threshold)] +
                                DitherLevel(blue, threshold));
}

uint8_t ReduceColor(uint8_t red, uint8_t green, uint8_t blue, bool dither, int32_t row,
                    int32_t column) {
    uint8_t index = dither ? DitheredStandardIndex(red, green, blue, row, column)
                           : NearestStandardIndex(red, green, blue);
    return gPaletteIndexMap[index];
}
