/*
 * Sends pictures through the PNG to PICT converter and back through PictReader, then compares each
 * pixel with its source. One test starts from real PNG files, the other from random pixel data
 * that WritePict receives directly. The remaining tests check the textual resource source and the
 * PackBits compression by themselves. Bitmaps come back with blue first, so the comparisons
 * reverse the component order of the source.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/resources/ResourceStream.h"
#include "platform/pictures/PictReader.h"
#include "tests/support/platform/BitmapTestSupport.h"
#include "tools/png2pict/PictWriter.h"
#include "tools/png2pict/PngInput.h"
#include "tools/png2pict/ResourceSource.h"

namespace {

// A PNG of the given size: a palette image whose pixel (x, y) is (x + 3y) % 7, or an RGBA
// image of red x, green y and blue x ^ y (alpha is dropped by the converter).
std::string WritePng(int width, int height, bool palette) {
    char path[] = "/tmp/png2pict-testXXXXXX";
    // mkstemp replaces the X characters in path with a unique name and opens the file. On failure
    // an empty path is returned; otherwise the caller has to delete the file.
    const int descriptor = mkstemp(path);
    if (descriptor < 0) return {};
    // The stream takes over the descriptor, so the fclose at the end closes both.
    FILE* file = fdopen(descriptor, "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colors;
    // Each channel follows its own formula, so swapped channels or a shifted index would show up
    // as mismatches.
    for (int i = 0; i < 7; ++i)
        colors.push_back({png_byte(i * 30), png_byte(255 - i * 20), png_byte(i * i)});
    // The palette has to be set before png_write_info, which writes the chunks that precede the
    // image data.
    if (palette) png_set_PLTE(png, info, colors.data(), int(colors.size()));
    png_write_info(png, info);
    // Sized for four bytes a pixel; a palette image uses just the first quarter.
    std::vector<png_byte> row(size_t(width) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (palette) {
                row[size_t(x)] = png_byte((x + 3 * y) % 7);
            } else {
                png_byte* pixel = &row[size_t(x) * 4];
                pixel[0] = png_byte(x);
                pixel[1] = png_byte(y);
                pixel[2] = png_byte(x ^ y);
                pixel[3] = 0x80;
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return path;
}

class PictConverterTest : public ScreenGraphicsTest {};

TEST_F(PictConverterTest, ConvertedPicturesReadBackPixelForPixel) {
    // Narrow rows are stored unpacked; rows over 250 bytes take word counts.
    struct Case {
        int width, height;
        bool palette;
    } cases[] = {{5, 3, true}, {300, 4, true}, {9, 4, false}, {1, 3, false}, {70, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + (c.palette ? " indexed" : " direct"));
        const std::string path = WritePng(c.width, c.height, c.palette);
        PictImage converted;
        std::string error;
        ASSERT_TRUE(ReadPng(path, &converted, &error)) << error;
        // The image is in memory by now, so the file can go before a later check ends the test
        // early.
        std::remove(path.c_str());
        const std::vector<uint8_t> picture = WritePict(converted);
        ROffscreenBitmap* image = NewOffscreenBitmap();
        RReadStream stream(picture.data(), int32_t(picture.size()));
        // A code of 0 means that reading raised no error.
        ASSERT_EQ(RaisedCode([&] { PictReader().Read(stream, image); }), 0);
        int16_t width, height, depth;
        image->GetSize(&width, &height, &depth);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        // Palette images come out direct: the reader keeps no picture's colour table.
        EXPECT_EQ(depth, 24);
        int32_t step = 0;
        auto* top = static_cast<uint8_t*>(image->GetBaseAddress(&step));
        int mismatches = 0;
        for (int y = 0; y < c.height; ++y) {
            // Rows are reached through step, since the distance between them need not equal the
            // width in bytes.
            const uint8_t* row = top + ptrdiff_t(y) * step;
            for (int x = 0; x < c.width; ++x) {
                // The same formula as in WritePng. Pixel (2, 1) has index 5, so blue is 25, green
                // 155 and red 150.
                const int i = (x + 3 * y) % 7;
                const bool same =
                    c.palette ? row[3 * x] == i * i && row[3 * x + 1] == 255 - i * 20 &&
                                    row[3 * x + 2] == i * 30
                              : row[3 * x] == uint8_t(x ^ y) && row[3 * x + 1] == y &&
                                    row[3 * x + 2] == x;
                // Counted rather than checked one by one, so that a broken picture gives a single
                // failure instead of thousands.
                mismatches += same ? 0 : 1;
            }
        }
        EXPECT_EQ(mismatches, 0);
        delete image;
    }
}

TEST_F(PictConverterTest, RandomPicturesOfEveryRowShapeReadBack) {
    // Widths around the sixteen-pixel steps of the direct interleave, and runs of every
    // length: values from a small set repeat, others make literal runs.
    uint32_t seed = 77;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after a short period, so the upper half is used.
        return seed >> 16;
    };
    for (int32_t width : {1, 2, 15, 16, 17, 31, 32, 33, 48, 49, 64, 97, 130, 300, 700}) {
        for (bool indexed : {false, true}) {
            SCOPED_TRACE(std::to_string(width) + (indexed ? " indexed" : " direct"));
            PictImage source;
            source.width = width;
            source.height = 5;
            source.indexed = indexed;
            // The entries stay at their default because this test compares indexes, not colours.
            if (indexed) source.palette.resize(256);
            source.pixels.resize(size_t(width) * 5 * (indexed ? 1 : 3));
            for (size_t i = 0; i < source.pixels.size();) {
                // Lengths from 1 to 140 go past 128, the longest run one PackBits count can
                // describe, so long runs have to be split.
                const uint32_t length = 1 + next() % 140;
                const bool repeat = next() % 2 == 0;
                const uint8_t value = uint8_t(next());
                // Runs continue across row ends, which makes rows begin and end in the middle of
                // one. The size check cuts off the last run.
                for (uint32_t k = 0; k < length && i < source.pixels.size(); ++k, ++i)
                    source.pixels[i] = repeat ? value : uint8_t(next());
            }
            const std::vector<uint8_t> picture = WritePict(source);
            ROffscreenBitmap* image = NewOffscreenBitmap();
            RReadStream stream(picture.data(), int32_t(picture.size()));
            ASSERT_EQ(RaisedCode([&] { PictReader().Read(stream, image); }), 0);
            int32_t step = 0;
            auto* top = static_cast<uint8_t*>(image->GetBaseAddress(&step));
            int mismatches = 0;
            for (int32_t y = 0; y < source.height; ++y) {
                const uint8_t* row = top + ptrdiff_t(y) * step;
                // Source rows are packed without padding, one byte a pixel when indexed and three
                // otherwise.
                const uint8_t* pixels = &source.pixels[size_t(y) * width * (indexed ? 1 : 3)];
                for (int32_t x = 0; x < width; ++x) {
                    const bool same = indexed ? row[x] == pixels[x]
                                              : row[3 * x] == pixels[3 * x + 2] &&
                                                    row[3 * x + 1] == pixels[3 * x + 1] &&
                                                    row[3 * x + 2] == pixels[3 * x];
                    mismatches += same ? 0 : 1;
                }
            }
            EXPECT_EQ(mismatches, 0);
            delete image;
        }
    }
}

TEST(PictConverterSourceTest, ResourceSourceHoldsTheBytesAsHex) {
    std::vector<uint8_t> bytes(40);
    // Values wrap at 256, so byte 29 is 261 - 256 = 5 and needs its leading zero in the text.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 9);
    const std::string source = PictResourceSource(bytes, 300, "Logo \"big\"", "A logo");
    // rfind from position 0 can match just at the start, which makes this a test for a prefix. The
    // quotes in the name must come out escaped.
    EXPECT_EQ(source.rfind("// A logo\nresource 'PICT' (300, \"Logo \\\"big\\\"\")\n", 0), 0u)
        << source;
    std::vector<uint8_t> parsed;
    // Collects the hex digits of each $"..." string, skips the spaces between groups and turns two
    // digits into one byte.
    for (size_t at = source.find("$\""); at != std::string::npos; at = source.find("$\"", at)) {
        const size_t end = source.find('"', at + 2);
        std::string hex;
        for (size_t i = at + 2; i < end; ++i)
            if (source[i] != ' ') hex += source[i];
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            parsed.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
        // Goes on behind the closing quote, so that the same string is not found again.
        at = end + 1;
    }
    EXPECT_EQ(parsed, bytes);
}

TEST(PictConverterSourceTest, PackBitsRepeatsRunsOfThreeAndMore) {
    const std::vector<uint8_t> row = {1, 1, 2, 2, 2, 3, 4, 5, 5, 5, 5};
    std::vector<uint8_t> packed;
    PackBitsAppend(row.data(), int32_t(row.size()), packed);
    // A count n below 128 means n + 1 literal bytes follow: 1, then 1 1. 0xFE is -2 and repeats
    // the next byte three times, and 0xFD is -3 and repeats it four times. The pair of ones stays
    // literal, since a run that short saves nothing.
    EXPECT_EQ(packed, (std::vector<uint8_t>{1, 1, 1, 0xFE, 2, 1, 3, 4, 0xFD, 5}));
}

}  // namespace
