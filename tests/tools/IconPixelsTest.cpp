/*
 * Checks that IconPixels turns 256 bytes, 128 of image bits and then 128 of mask, into 32 by 32
 * pixels of four bytes, and refuses other sizes.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/icon2png/IconPixels.h"

namespace {

TEST(IconPixels, ImageBitsAreBlackOrWhiteWhereTheMaskIsSetAndTransparentElsewhere) {
    // A row takes four bytes with the leftmost pixel in the highest bit, so C0 covers x = 0 and 1.
    std::string icon(256, '\0');
    icon[0] = '\x80';          // image: (0, 0) black
    icon[128] = '\xC0';        // mask: (0, 0) and (1, 0)
    icon[128 + 127] = '\x01';  // mask: (31, 31), whose image bit is clear
    const auto pixels = IconPixels(icon);
    ASSERT_TRUE(pixels.has_value());
    ASSERT_EQ(pixels->size(), 32u * 32u * 4u);
    auto at = [&](int x, int y) {
        const size_t i = size_t(y * 32 + x) * 4;
        return std::string(pixels->begin() + long(i), pixels->begin() + long(i) + 4);
    };
    EXPECT_EQ(at(0, 0), std::string("\0\0\0\xFF", 4));
    EXPECT_EQ(at(1, 0), std::string("\xFF\xFF\xFF\xFF", 4));
    // Only the alpha byte is checked, as colour does not show in a transparent pixel.
    EXPECT_EQ(at(2, 0)[3], '\0');
    EXPECT_EQ(at(31, 31), std::string("\xFF\xFF\xFF\xFF", 4));
}

TEST(IconPixels, AResourceOfAnotherSizeIsNoIcon) {
    EXPECT_FALSE(IconPixels(std::string(255, '\0')).has_value());
    EXPECT_FALSE(IconPixels(std::string(257, '\0')).has_value());
}

}  // namespace
