/*
 * Checks how an image turns a colour of 16-bit components into a pixel value and back, both at
 * depths that search a colour table and at those that pack the components directly.
 */
#include "tests/support/images/PixelTestSupport.h"

namespace {

using PixelColorsTest = ImageTest;

// A table of the four levels of grey and, last, an exact duplicate of white.
constexpr uint32_t kGreys[5] = {0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF, 0xFFFFFF};

struct RoundTripCase {
    int16_t depth;
    RGB16 color;
    uint32_t pixel;
    RGB16 back;
};

// White gives index 3 because the first of equal entries wins. Table colours come back with zeros
// in the low byte, while direct depths repeat bits: 0x0800 keeps a five-bit 1, which returns as
// 0x0800 | 0x0040 | 0x0002 = 0x0842.
TEST_F(PixelColorsTest, ColourToPixelAndBackAtEveryDepth) {
    const RoundTripCase cases[] = {
        {1, {0xFFFF, 0xFFFF, 0xFFFF}, 3, {0xFF00, 0xFF00, 0xFF00}},
        {2, {0x5000, 0x5800, 0x5500}, 1, {0x5500, 0x5500, 0x5500}},
        {4, {0x2000, 0x2000, 0x2000}, 0, {0, 0, 0}},
        {8, {0xB000, 0xA000, 0xA000}, 2, {0xAA00, 0xAA00, 0xAA00}},
        {16, {0xFFFF, 0, 0}, 31u << 26, {0xFFFE, 0, 0}},
        {16, {0x0800, 0x1000, 0xF7FF}, 1u << 26 | 2u << 21 | 30u << 16, {0x0842, 0x1084, 0xF7BC}},
        {24, {0xFFFF, 0x80FF, 0x00FF}, 0xFF8000, {0xFFFF, 0x8080, 0}},
        {32, {0x1234, 0x5678, 0x9ABC}, 0x12569A, {0x1212, 0x5656, 0x9A9A}},
    };
    for (const RoundTripCase& c : cases) {
        TImage* image = NewImage(8, 8, c.depth);
        if (c.depth <= 8) image->SetColorTable(kGreys, 5);
        const uint32_t pixel = image->RGBToPixel(c.color);
        EXPECT_EQ(pixel, c.pixel) << c.depth;
        EXPECT_EQ(image->PixelToRGB(pixel), c.back) << c.depth;
    }
}

TEST_F(PixelColorsTest, NearestEntryByTheLargestComponentDifference) {
    // Closer on two components but farther on one: the largest difference decides; ties
    // go to the first entry.
    TImage* image = NewImage(8, 8, 8);
    const uint32_t table[3] = {0x00FF00, 0x808080, 0x7F7F7F};
    image->SetColorTable(table, 3);
    // Entry 0 is off by 0x3F00 at most, the two greys by 0x8000 and 0x7F00.
    EXPECT_EQ(image->RGBToPixel({0x0000, 0xC000, 0x0000}), 0u);
    EXPECT_EQ(image->RGBToPixel({0x8000, 0x8000, 0x8000}), 1u);
    EXPECT_EQ(image->RGBToPixel({0x7FC0, 0x7FC0, 0x7FC0}), 1u);
    // The low byte alone is the index: 0x102 reads entry 2.
    EXPECT_EQ(image->PixelToRGB(0x102), (RGB16{0x7F00, 0x7F00, 0x7F00}));
}

}  // namespace
