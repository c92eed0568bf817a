/*
 * Tests the PNG format plug-in against libpng itself. For reading, Encode makes a file in memory
 * and the fixture's Read passes it through the plug-in; for writing, Write collects the plug-in's
 * file and Decode has libpng take it apart. The pixels travel in a PlugInPixels, whose revert
 * handle carries the settings from a read or an options phase into a later write. The test
 * disposes of that handle once it is done.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "images/plugins/PlugInHandles.h"
#include "tests/images/plugins/FormatPlugInDriver.h"

namespace {

using Bytes = std::vector<uint8_t>;
using test_support::PlugInPixels;

// Rows are packed as the bit depth demands: three pixels of 2 bits share one byte, and a 16-bit
// sample takes two bytes with the high one first.
struct PngImage {
    uint32_t width = 0, height = 0;
    int bits = 8, colour = PNG_COLOR_TYPE_GRAY, interlace = PNG_INTERLACE_NONE;
    std::vector<png_color> palette;
    std::vector<Bytes> rows;  // as libpng stores them
};

// libpng calls this for each piece of output; the io pointer is the vector that Encode registered.
void Append(png_structp png, png_bytep data, size_t size) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

Bytes Encode(const PngImage& image) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, Append, nullptr);
    png_set_IHDR(png, info, image.width, image.height, image.bits, image.colour, image.interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette has to be set before png_write_info, which writes it out with the header.
    if (!image.palette.empty())
        png_set_PLTE(png, info, image.palette.data(), static_cast<int>(image.palette.size()));
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    for (const Bytes& row : image.rows) rows.push_back(const_cast<png_bytep>(row.data()));
    // Runs through the seven passes by itself when the image is interlaced, so one call serves
    // both layouts.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The file being read and how far libpng has got in it.
struct Reader {
    const Bytes* bytes;
    size_t at = 0;
};

void Take(png_structp png, png_bytep data, size_t size) {
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    // png_error does not return, so a file that ends early never leads to a copy past its end.
    if (reader->at + size > reader->bytes->size()) png_error(png, "short");
    std::memcpy(data, reader->bytes->data() + reader->at, size);
    reader->at += size;
}

// What libpng itself finds in a file, rows as stored.
PngImage Decode(const Bytes& file) {
    PngImage image;
    Reader reader{&file};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point. The empty image returned then has a
    // width and height of 0, which the callers' checks notice.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        ADD_FAILURE() << "libpng refused the file";
        return {};
    }
    png_set_read_fn(png, &reader, Take);
    png_read_info(png, info);
    png_get_IHDR(png, info, &image.width, &image.height, &image.bits, &image.colour,
                 &image.interlace, nullptr, nullptr);
    // Has to be asked for before png_read_update_info, so that png_read_image merges the passes
    // into whole rows.
    if (image.interlace != PNG_INTERLACE_NONE) png_set_interlace_handling(png);
    png_colorp palette = nullptr;
    int count = 0;
    // The colours are copied out because the array belongs to libpng and goes with the read
    // structure.
    if (png_get_PLTE(png, info, &palette, &count) != 0)
        image.palette.assign(palette, palette + count);
    png_read_update_info(png, info);
    // The row size is valid only after the update above, which takes the chosen transformations
    // into account.
    image.rows.assign(image.height, Bytes(png_get_rowbytes(png, info)));
    std::vector<png_bytep> rows;
    for (Bytes& row : image.rows) rows.push_back(row.data());
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

class PngFormatTest : public test_support::FormatPlugInTest {
protected:
    void SetUp() override {
        FormatPlugInTest::SetUp();
        Use("PngFormat.so");
    }
};

Bytes Concat(const std::vector<Bytes>& rows) {
    Bytes all;
    for (const Bytes& row : rows) all.insert(all.end(), row.begin(), row.end());
    return all;
}

TEST_F(PngFormatTest, ReadsGreyPaletteAndColourFilesInterlacedOrNot) {
    std::vector<png_color> palette = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
    struct Case {
        const char* what;
        PngImage image;
        int16_t mode, planes;
        Bytes rows;
    };
    // The byte 0x1B holds the 2-bit values 0, 1, 2, 3, of which a width of 3 uses the first three.
    // As grey they are spread over 0 to 255 in steps of 85, giving 0, 85, 170; as palette indexes
    // they stay 0, 1, 2. 16-bit grey keeps the high byte, so 0x1234 becomes 0x12. Alpha stays as a
    // fourth plane with RGB but is dropped with grey.
    const Case cases[] = {
        {"grey 8",
         {3, 2, 8, PNG_COLOR_TYPE_GRAY, 0, {}, {{1, 2, 3}, {4, 5, 6}}},
         kPlugInModeGrey,
         1,
         {1, 2, 3, 4, 5, 6}},
        {"grey 2",
         {3, 2, 2, PNG_COLOR_TYPE_GRAY, 0, {}, {{0x1B}, {0xE4}}},
         kPlugInModeGrey,
         1,
         {0, 85, 170, 255, 170, 85}},
        {"grey 16",
         {1, 2, 16, PNG_COLOR_TYPE_GRAY, 0, {}, {{0x12, 0x34}, {0xAB, 0xCD}}},
         kPlugInModeGrey,
         1,
         {0x12, 0xAB}},
        {"palette 2",
         {3, 2, 2, PNG_COLOR_TYPE_PALETTE, 0, palette, {{0x1B}, {0xE4}}},
         kPlugInModeIndexed,
         1,
         {0, 1, 2, 3, 2, 1}},
        {"rgb",
         {2, 1, 8, PNG_COLOR_TYPE_RGB, 0, {}, {{1, 2, 3, 4, 5, 6}}},
         kPlugInModeRGB,
         3,
         {1, 2, 3, 4, 5, 6}},
        {"rgba",
         {1, 2, 8, PNG_COLOR_TYPE_RGB_ALPHA, 0, {}, {{1, 2, 3, 4}, {5, 6, 7, 8}}},
         kPlugInModeRGB,
         4,
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"grey and alpha",
         {2, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, 0, {}, {{9, 255, 7, 0}}},
         kPlugInModeGrey,
         1,
         {9, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlugInPixels pixels;
        ASSERT_EQ(Read(Encode(c.image), pixels), 0);
        EXPECT_EQ(pixels.mode, c.mode);
        EXPECT_EQ(pixels.planes, c.planes);
        // Samples of 2 and 16 bits also arrive as 8 bits.
        EXPECT_EQ(pixels.depth, 8);
        EXPECT_EQ(pixels.width, static_cast<int16_t>(c.image.width));
        EXPECT_EQ(pixels.rows, c.rows);
        if (c.mode == kPlugInModeIndexed) {
            // Entry 3 of the palette is {10, 11, 12} and entry 1 is {4, 5, 6}, so this checks both
            // the order of the entries and the split into colour tables.
            EXPECT_EQ(pixels.red[3], 10);
            EXPECT_EQ(pixels.blue[1], 6);
        }
        // The read leaves a handle with settings in revert, which the caller has to free.
        DisposePlugInHandle(pixels.revert);
    }

    // An interlaced file of several bands reads as the same pixels.
    PngImage tall{50, 150, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7, {}, {}};
    for (uint32_t row = 0; row < tall.height; ++row) {
        Bytes bytes(150);
        // 50 pixels of 3 bytes make a row of 150. Each row starts at a different value modulo 256,
        // so a row delivered at the wrong place changes the result.
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(row * 3 + i);
        tall.rows.push_back(bytes);
    }
    PlugInPixels pixels;
    ASSERT_EQ(Read(Encode(tall), pixels), 0);
    EXPECT_EQ(pixels.height, 150);
    EXPECT_EQ(pixels.rows, Concat(tall.rows));
    DisposePlugInHandle(pixels.revert);
}

TEST_F(PngFormatTest, EveryModeItWritesIsAFileLibpngReadsBack) {
    PlugInPixels rgb;
    rgb.mode = kPlugInModeRGB;
    rgb.width = 33;
    rgb.height = 70;
    rgb.depth = 8;
    rgb.planes = 3;
    // 33 pixels of 3 bytes, with no padding. The row sizes here equal those libpng stores, so the
    // joined rows can be compared directly at the end.
    rgb.rowBytes = 99;
    for (int i = 0; i < 99 * 70; ++i) rgb.rows.push_back(static_cast<uint8_t>(i * 5));
    PlugInPixels grey = rgb;
    grey.mode = kPlugInModeGrey;
    grey.planes = 1;
    grey.rowBytes = 33;
    grey.rows.resize(33 * 70);
    PlugInPixels indexed = grey;
    indexed.mode = kPlugInModeIndexed;
    // A falling ramp tells the colour table apart from one that just counts up: entry 10 must come
    // back as 245.
    for (int i = 0; i < 256; ++i) indexed.red[i] = static_cast<uint8_t>(255 - i);
    PlugInPixels bitmap = grey;
    bitmap.mode = kPlugInModeBitmap;
    bitmap.depth = 1;
    // 33 pixels of one bit need 4 bytes and one bit more, so 5 bytes.
    bitmap.rowBytes = 5;
    bitmap.rows.assign(5 * 70, 0x96);
    // The fifth byte holds one pixel in its top bit; the seven bits behind it are padding and are
    // kept at zero for the comparison.
    for (int row = 0; row < 70; ++row) bitmap.rows[row * 5 + 4] = 0x80;  // 1 bit of 33
    struct Case {
        PlugInPixels* pixels;
        int colour, bits;
    };
    for (Case c :
         {Case{&rgb, PNG_COLOR_TYPE_RGB, 8}, Case{&grey, PNG_COLOR_TYPE_GRAY, 8},
          Case{&indexed, PNG_COLOR_TYPE_PALETTE, 8}, Case{&bitmap, PNG_COLOR_TYPE_GRAY, 1}}) {
        SCOPED_TRACE(c.pixels->mode);
        Bytes file;
        ASSERT_EQ(Write(*c.pixels, file), 0);
        PngImage found = Decode(file);
        EXPECT_EQ(found.width, 33u);
        EXPECT_EQ(found.height, 70u);
        EXPECT_EQ(found.colour, c.colour);
        EXPECT_EQ(found.bits, c.bits);
        EXPECT_EQ(found.interlace, PNG_INTERLACE_NONE);
        Bytes stored = Concat(found.rows);
        // The plug-in's bitmaps count 1 as black, so the stored bits are the reverse of the pixels
        // handed in and are turned back here.
        if (c.pixels == &bitmap)
            for (uint8_t& byte : stored) byte = static_cast<uint8_t>(~byte);  // 0 is black
        // What the padding bits hold in the file does not matter, so they are cleared after the
        // inversion and just the 33rd pixel is compared.
        if (c.pixels == &bitmap)
            for (int row = 0; row < 70; ++row) stored[row * 5 + 4] &= 0x80;
        EXPECT_EQ(stored, c.pixels->rows);
        if (c.pixels == &indexed) {
            ASSERT_EQ(found.palette.size(), 256u);
            EXPECT_EQ(found.palette[10].red, 245);
        }
    }
}

TEST_F(PngFormatTest, OptionsAndReadsKeepTheSettingsThatWritesUse) {
    // The options phase makes settings once and keeps those it is given.
    PlugInPixels pixels;
    ASSERT_EQ(test_support::RunOptionsPhase(entry_, pixels), 0);
    ASSERT_TRUE(IsPlugInHandle(pixels.revert));
    PlugInHandle options = pixels.revert;
    ASSERT_EQ(test_support::RunOptionsPhase(entry_, pixels), 0);
    // The same handle after a second run shows that the settings were kept and not made afresh.
    EXPECT_EQ(pixels.revert, options);
    DisposePlugInHandle(options);

    // An interlaced file read gives settings under which the save is interlaced again.
    PngImage image{4, 3, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_ADAM7, {}, {}};
    // Each row has a value of its own, so rows in the wrong order would show.
    for (uint8_t row = 0; row < 3; ++row) image.rows.push_back(Bytes(4, row));
    PlugInPixels read;
    ASSERT_EQ(Read(Encode(image), read), 0);
    ASSERT_TRUE(IsPlugInHandle(read.revert));
    Bytes file;
    // The settings reach the write through read.revert; nothing else in the pixels says that the
    // file was interlaced.
    ASSERT_EQ(Write(read, file), 0);
    PngImage found = Decode(file);
    EXPECT_EQ(found.interlace, PNG_INTERLACE_ADAM7);
    EXPECT_EQ(found.rows, image.rows);
    DisposePlugInHandle(read.revert);

    // Revert information that is not the plug-in's own is replaced, never read as settings.
    PlugInPixels foreign = read;
    // The copied pixels still carry the handle just disposed of, so it is replaced before the
    // plug-in sees it. Three bytes make a real handle whose content is not the plug-in's settings.
    foreign.revert = NewPlugInHandle(3);
    PlugInHandle stranger = foreign.revert;
    ASSERT_EQ(test_support::RunOptionsPhase(entry_, foreign), 0);
    EXPECT_NE(foreign.revert, stranger);
    // The plug-in disposed of the handle it replaced, which leaves just the new one for the test
    // to free.
    EXPECT_FALSE(IsPlugInHandle(stranger));
    DisposePlugInHandle(foreign.revert);
}

TEST_F(PngFormatTest, DamagedFilesAreRefused) {
    PngImage image{3, 2, 8, PNG_COLOR_TYPE_GRAY, 0, {}, {{1, 2, 3}, {4, 5, 6}}};
    const Bytes good = Encode(image);
    Bytes truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    Bytes garbled = good;
    // Byte 1 belongs to the signature of eight bytes that opens a PNG file.
    garbled[1] = 'X';
    Bytes huge = good;
    // The width follows the signature, the chunk's length and its type, 8 + 4 + 4 bytes in, with
    // its high byte first; 3 thus becomes 0x01000003.
    huge[16] = 0x01;  // a width of 16777219
    for (const Bytes& file : {Bytes{}, truncated, garbled, huge}) {
        PlugInPixels pixels;
        EXPECT_NE(Read(file, pixels), 0);
    }
}

}  // namespace
