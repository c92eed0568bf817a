/*
 * Checks how colours are reduced to indexes of the standard palette, first by nearest match and
 * then by ordered dithering. Expected values are built as 20 + 36 x red level + 6 x green level +
 * blue level, with levels 0 to 5 in steps of 51.
 */
#include <gtest/gtest.h>

#include "platform/palette/ColorReduction.h"

namespace {

struct NearestCase {
    uint8_t red, green, blue;
    uint8_t index;
};

// A component rounds to the nearest multiple of 51, so 25 stays at level 0 and 26 reaches level 1.
TEST(ColorReductionTest, NearestColoursTakeTheCubeAndExactGreysTheRamp) {
    const NearestCase cases[] = {
        {0x33, 0x66, 0x99, 71},   // 20 + 36 + 12 + 3
        {0x80, 0x80, 0x80, 241},  // ramp entry 8
        {0, 0, 0, 20},
        {255, 255, 255, 235},
        {0x11, 0x11, 0x11, 236},
        {0xDD, 0xDD, 0xDD, 245},
        {0xEE, 0xEE, 0xEE, 235},  // rounds up into white
        {25, 0, 0, 20},
        {26, 0, 0, 56},  // (26 + 25) / 51 rounds up
        {255, 0, 0, 200},
        {0, 0, 255, 25},
        {0x80, 0x80, 0x81, 20 + 36 * 3 + 6 * 3 + 3},  // not quite grey: the cube
    };
    for (const NearestCase& c : cases) {
        // The casts make a failure print numbers, since a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(NearestStandardIndex(c.red, c.green, c.blue), c.index)
            << int(c.red) << "," << int(c.green) << "," << int(c.blue);
    }
}

// An exact multiple leaves remainder 0, which exceeds no threshold. Level 3 is 153 and gives 128
// at each of the 256 matrix positions.
TEST(ColorReductionTest, LevelsOfFiftyOneNeverMoveUp) {
    for (int level = 0; level <= 5; level++) {
        uint8_t v = static_cast<uint8_t>(51 * level);
        for (int row = 0; row < 16; row++) {
            for (int column = 0; column < 16; column++) {
                ASSERT_EQ(DitheredStandardIndex(v, 0, 0, row, column), 20 + 36 * level);
            }
        }
    }
}

// A component moves up when its threshold is below its remainder. A threshold above 50 would fail
// here too.
TEST(ColorReductionTest, RemainderFiftyMovesUpExceptWhereTheMatrixHoldsFifty) {
    int stayed = 0;
    for (int row = 0; row < 16; row++) {
        for (int column = 0; column < 16; column++) {
            uint8_t index = DitheredStandardIndex(0, 0, 50, row, column);
            bool fifty = kDitherMatrix[row][column] == 50;
            EXPECT_EQ(index, fifty ? 20 : 21) << row << "," << column;
            stayed += fifty;
        }
    }
    EXPECT_EQ(stayed, 2);
}

TEST(ColorReductionTest, DitheringPicksLevelsPerComponentFromOneThreshold) {
    // 0x80 = 2 x 51 + 26: one level up where the threshold is below 26. Row 0 holds
    // 0 44 9 41 ..., and the matrix repeats every 16 pixels.
    const uint8_t expected[] = {20 + 36 * 3 + 6 * 3 + 3, 20 + 36 * 2 + 6 * 2 + 2,
                                20 + 36 * 3 + 6 * 3 + 3, 20 + 36 * 2 + 6 * 2 + 2};
    for (int column = 0; column < 4; column++) {
        EXPECT_EQ(DitheredStandardIndex(0x80, 0x80, 0x80, 0, column), expected[column]);
        EXPECT_EQ(DitheredStandardIndex(0x80, 0x80, 0x80, 16, column + 32), expected[column]);
    }
    // Components are judged separately against the same threshold (row 1, column 0: 34).
    EXPECT_EQ(DitheredStandardIndex(51 + 35, 51 + 34, 51 + 10, 1, 0), 20 + 36 * 2 + 6 * 1 + 1);
}

}  // namespace
