#include <gtest/gtest.h>

#include "images/PixelColors.h"

namespace {

// A table of the four levels of grey and, last, an exact duplicate of white.
constexpr uint32_t kGreys[5] = {0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF, 0xFFFFFF};

struct RoundTripCase {
    int16_t depth;
    bool withTable;
    RGB16 color;
    uint32_t pixel;
    RGB16 back;
};

TEST(PixelColorsTest, ColourToPixelAndBackAtEveryDepth) {
    const RoundTripCase cases[] = {
        {1, true, {0xFFFF, 0xFFFF, 0xFFFF}, 3, {0xFF00, 0xFF00, 0xFF00}},
        {2, true, {0x5000, 0x5800, 0x5500}, 1, {0x5500, 0x5500, 0x5500}},
        {4, true, {0x2000, 0x2000, 0x2000}, 0, {0, 0, 0}},
        {8, true, {0xB000, 0xA000, 0xA000}, 2, {0xAA00, 0xAA00, 0xAA00}},
        {16, false, {0xFFFF, 0, 0}, 31u << 26, {0xFFFE, 0, 0}},
        {16,
         false,
         {0x0800, 0x1000, 0xF7FF},
         1u << 26 | 2u << 21 | 30u << 16,
         {0x0842, 0x1084, 0xF7BC}},
        {24, false, {0xFFFF, 0x80FF, 0x00FF}, 0xFF8000, {0xFFFF, 0x8080, 0}},
        {32, false, {0x1234, 0x5678, 0x9ABC}, 0x12569A, {0x1212, 0x5656, 0x9A9A}},
    };
    for (const RoundTripCase& c : cases) {
        const uint32_t* table = c.withTable ? kGreys : nullptr;
        const int32_t count = c.withTable ? 5 : 0;
        const uint32_t pixel = ColorToPixelValue(c.depth, table, count, c.color);
        EXPECT_EQ(pixel, c.pixel) << c.depth;
        EXPECT_EQ(PixelValueToColor(c.depth, table, count, pixel), c.back) << c.depth;
    }
}

TEST(PixelColorsTest, NearestEntryByTheLargestComponentDifference) {
    // Closer on two components but farther on one: the largest difference decides; ties
    // go to the first entry.
    const uint32_t table[3] = {0x00FF00, 0x808080, 0x7F7F7F};
    EXPECT_EQ(ColorToPixelValue(8, table, 3, {0x0000, 0xC000, 0x0000}), 0u);
    EXPECT_EQ(ColorToPixelValue(8, table, 3, {0x8000, 0x8000, 0x8000}), 1u);
    EXPECT_EQ(ColorToPixelValue(8, table, 3, {0x7FC0, 0x7FC0, 0x7FC0}), 1u);
    // An index that the table does not reach reads as black.
    EXPECT_EQ(PixelValueToColor(8, table, 3, 0x107), RGB16{});
    EXPECT_EQ(PixelValueToColor(8, table, 3, 0x102), ExpandColorEntry(0x7F7F7F));
}

TEST(PixelColorsTest, PixelValuesFillWholeWords) {
    EXPECT_EQ(ReplicatePixelValue(8, 255), 0xFFFFFFFFu);
    EXPECT_EQ(ReplicatePixelValue(4, 3), 0x33333333u);
    EXPECT_EQ(ReplicatePixelValue(2, 2), 0xAAAAAAAAu);
    EXPECT_EQ(ReplicatePixelValue(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(ReplicatePixelValue(16, 0x7C000000), 0x7C007C00u);
    EXPECT_EQ(ReplicatePixelValue(32, 0x00123456), 0x00123456u);
}

}  // namespace
