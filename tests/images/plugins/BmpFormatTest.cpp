/*
 * Checks BmpFormat.so by building BMP files byte by byte and comparing the pixels, result codes
 * and written bytes that come back. The helpers turn a short description of a picture into a file
 * through MakeBmpFile. The fixture selects the plug-in in SetUp, and the tests then go through
 * Read and Write of its base class. The two table tests feed good and damaged files to Read; the
 * later tests start from pixels, go through Write, and in part read the result back. The last test
 * runs the plug-in's writer inside SaveThroughTemporaryFile and looks at what is left on disk.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "images/plugins/PlugInSaveFile.h"
#include "tests/images/plugins/BmpTestFiles.h"
#include "tests/images/plugins/FormatPlugInDriver.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace {

using Bytes = std::vector<uint8_t>;
using test_support::PlugInPixels;
using test_support::Texts;

using Rgb = test_support::BmpFileSpec::Rgb;
using test_support::BmpFileSpec;
using test_support::MakeBmpFile;
using test_support::PutLittle;

// Patches the buffer in place, so a caller that needs the original again has to pass a copy.
void Put(Bytes& bytes, size_t at, uint32_t value, int width) {
    PutLittle(bytes, at, value, width);
}

// A BMP file of 3 x 2 pixels: each row's stored bytes given top row first, written
// bottom-up unless asked for top-down.
Bytes MakeBmp(int bits, const std::vector<Rgb>& palette, const std::vector<Bytes>& rows,
              bool topDown = false) {
    // BMP rows fill whole 4-byte units: at 24 bits 72 + 31 = 103, divided by 32 is 3, so 12 bytes;
    // at 1 bit 34 / 32 is 1, so 4 bytes.
    const size_t stride = ((3 * bits + 31) / 32) * 4;
    // A negative height is how a BMP marks rows stored top-down. The colour count is written out
    // as the palette's size, so a short 8-bit table is declared as short.
    BmpFileSpec spec{.height = topDown ? -2 : 2,
                     .bits = static_cast<uint16_t>(bits),
                     .palette = palette,
                     .declaredColours = static_cast<uint32_t>(palette.size()),
                     .pixels = Bytes(stride * rows.size())};
    for (size_t row = 0; row < rows.size(); ++row) {
        // With two rows stored bottom-up, the given row 0 lands in slot 1 and row 1 in slot 0.
        size_t stored = topDown ? row : rows.size() - 1 - row;
        // A row may be shorter than the stride, and the rest stays zero as padding; it must not be
        // longer, or it would run into its neighbour.
        std::copy(rows[row].begin(), rows[row].end(), spec.pixels.begin() + stored * stride);
    }
    return MakeBmpFile(spec);
}

// The size must not exceed the file's, since the iterators are not checked.
Bytes Cut(const Bytes& file, size_t size) {
    return Bytes(file.begin(), file.begin() + size);
}

// A run-length coded file of 3 x 2 pixels, its rows padded to 4 bytes: 4 pixels at 8
// bits, 8 at 4 bits.
Bytes MakeRle(int bits, const Bytes& code, bool topDown = false) {
    // The code bytes go in exactly as given, so a case spells out its own ends of row and image
    // and can also leave them out or break them. Compression 1 is the 8-bit coding and 2 the 4-bit
    // one.
    return MakeBmpFile({.height = topDown ? -2 : 2,
                        .bits = static_cast<uint16_t>(bits),
                        .compression = bits == 8 ? 1u : 2u,
                        .palette = {{1, 2, 3}, {4, 5, 6}},
                        .pixels = code});
}

// A bit-field file of 3 x 2 pixels of 16 bits.
Bytes MakeFields(const std::vector<uint32_t>& masks, uint32_t header = 40) {
    // Three 16-bit pixels take 6 bytes, padded to 8, so two rows make the 16 bytes. The pixel data
    // is complete, which leaves the masks as the reason for a refusal.
    return MakeBmpFile({.header = header,
                        .bits = 16,
                        .compression = 3,
                        .masks = masks,
                        .pixels = Bytes(16, 0xFF)});
}

// Entry i is the grey i, so an index is its own grey value. The plug-in is expected to recognise
// this table and deliver grey pixels instead of indexed ones.
std::vector<Rgb> GreyRamp() {
    std::vector<Rgb> ramp;
    for (int i = 0; i < 256; ++i)
        ramp.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)});
    return ramp;
}

// Has the BMP plug-in selected before a test body runs, so the tests can call Read and Write
// straight away.
class BmpFormatTest : public test_support::FormatPlugInTest {
protected:
    void SetUp() override {
        FormatPlugInTest::SetUp();
        Use("BmpFormat.so");
    }
};

TEST_F(BmpFormatTest, ReadsEveryDepthBottomUpAndTopDown) {
    // Neither colour is black or white, so even a 1-bit file with this table has to come back as
    // indexed. The values 200 and 30 are looked up again in the loop below.
    const std::vector<Rgb> two = {{10, 20, 30}, {200, 100, 50}};
    // The entries are all alike because the 4-bit case checks the indices, not the colours.
    const std::vector<Rgb> sixteen(16, Rgb{1, 2, 3});
    struct Case {
        const char* what;
        Bytes file;
        int16_t mode, depth, planes;
        // Rows are packed without the file's padding: one byte a row for three 1-bit pixels, 9
        // bytes a row for three RGB pixels.
        Bytes rows;  // the host's pixels, top row first
    };
    // In bitmap mode a set bit is black. With white at index 0 the bits pass unchanged; with black
    // at index 0 they are inverted and the unused ones cleared, so 0xA0 (101) becomes 0x40 (010).
    // In the 5-5-5 case the bytes 00 7C are 0x7C00, red at 31 of 31, widened to 255. In the
    // run-length case 4, 1 fills the bottom row and its padding pixel with index 1, 0, 0 ends the
    // row, and 0, 3 introduces the literal indices 1, 0, 1 and a filler byte for the top row.
    const Case cases[] = {
        {"1-bit white, black",
         MakeBmp(1, {{255, 255, 255}, {0, 0, 0}}, {{0xA0}, {0x40}}),
         kPlugInModeBitmap,
         1,
         1,
         {0xA0, 0x40}},
        {"1-bit black, white",
         MakeBmp(1, {{0, 0, 0}, {255, 255, 255}}, {{0xA0}, {0x40}}),
         kPlugInModeBitmap,
         1,
         1,
         {0x40, 0xA0}},
        {"1-bit colours",
         MakeBmp(1, two, {{0xA0}, {0x40}}),
         kPlugInModeIndexed,
         8,
         1,
         {1, 0, 1, 0, 1, 0}},
        {"4-bit",
         MakeBmp(4, sixteen, {{0x12, 0x30}, {0xF0, 0x00}}),
         kPlugInModeIndexed,
         8,
         1,
         {1, 2, 3, 15, 0, 0}},
        {"8-bit grey",
         MakeBmp(8, GreyRamp(), {{9, 8, 7}, {6, 5, 4}}),
         kPlugInModeGrey,
         8,
         1,
         {9, 8, 7, 6, 5, 4}},
        {"8-bit palette",
         MakeBmp(8, two, {{1, 0, 1}, {0, 1, 0}}),
         kPlugInModeIndexed,
         8,
         1,
         {1, 0, 1, 0, 1, 0}},
        {"16-bit 5-5-5",
         MakeBmp(16, {}, {{0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00}, Bytes(6, 0)}),
         kPlugInModeRGB,
         8,
         3,
         {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"24-bit bottom-up",
         MakeBmp(24, {}, {{3, 2, 1, 6, 5, 4, 9, 8, 7}, Bytes(9, 0xFF)}),
         kPlugInModeRGB,
         8,
         3,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
        {"24-bit top-down",
         MakeBmp(24, {}, {{3, 2, 1, 6, 5, 4, 9, 8, 7}, Bytes(9, 0xFF)}, true),
         kPlugInModeRGB,
         8,
         3,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
        {"32-bit",
         MakeBmp(32, {}, {{3, 2, 1, 0, 6, 5, 4, 0, 9, 8, 7, 0}, Bytes(12, 0)}),
         kPlugInModeRGB,
         8,
         3,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"32-bit bit fields with alpha behind the 40 bytes",
         MakeBmpFile({.bits = 32,
                      .compression = 6,
                      .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
                      .pixels = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // bottom row
                                 3, 2, 1, 9, 6, 5, 4, 8, 0, 0, 0, 0}}),
         kPlugInModeRGB,
         8,
         4,
         {1, 2, 3, 9, 4, 5, 6, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"8-bit index past the table",
         MakeBmp(8, two, {{1, 7, 0}, {0, 1, 0}}),
         kPlugInModeIndexed,
         8,
         1,
         {1, 7, 0, 0, 1, 0}},
        {"8-bit code, a run into the row's padding, the table cut short by the pixels",
         MakeRle(8, {4, 1, 0, 0, 0, 3, 1, 0, 1, 0, 0, 1}),
         kPlugInModeIndexed,
         8,
         1,
         {1, 0, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlugInPixels pixels;
        // The checks below need valid pixels, so a failed read ends the whole test here, with the
        // trace naming the case.
        ASSERT_EQ(Read(c.file, pixels), 0);
        EXPECT_EQ(pixels.mode, c.mode);
        EXPECT_EQ(pixels.width, 3);
        EXPECT_EQ(pixels.height, 2);
        EXPECT_EQ(pixels.depth, c.depth);
        EXPECT_EQ(pixels.planes, c.planes);
        EXPECT_EQ(pixels.rows, c.rows);
        // Byte 46 is the low byte of the declared colour count. The mode has to be tested too,
        // because the black and white files also declare two colours but come back as bitmaps.
        if (c.mode == kPlugInModeIndexed && c.file[46] == 2) {  // the two colours
            EXPECT_EQ(pixels.red[1], 200);
            EXPECT_EQ(pixels.blue[0], 30);
            // Index 7 is used by the case that points past the table: the pixel keeps its 7, and
            // the host's palette has black there.
            EXPECT_EQ(pixels.red[7] + pixels.green[7] + pixels.blue[7], 0);  // past the table
        }
    }
}

// The expected codes fall into groups: -39 where the file ends too early, -30501 where run-length
// code leaves the image, -30500 for unusable masks, and -1 for the other files the plug-in does
// not accept.
TEST_F(BmpFormatTest, MalformedFilesAreRefusedBeforeAnyPixelIsRead) {
    // The file is 78 bytes long: 54 of headers and two rows of 12. Cutting it at 30 bytes ends it
    // inside the info header, and dropping 4 bytes ends it inside the last row.
    const Bytes good = MakeBmp(24, {}, {Bytes(9, 1), Bytes(9, 2)});
    // Works on a copy, so a case differs from the good file in a single field. The offsets used
    // are 10 for the pixel position, 14 for the header size, 18 for the width, 28 for the bits and
    // 30 for the compression.
    auto with = [&](size_t at, uint32_t value, int width) {
        Bytes bytes = good;
        Put(bytes, at, value, width);
        return bytes;
    };
    struct Case {
        const char* what;
        Bytes file;
        int16_t result;
    };
    // The limits are passed narrowly. A coded row holds 4 pixels at 8 bits and 8 at 4 bits, so
    // runs of 5 and 9 are one too long. A move of 3 after 2 pixels reaches column 5, and a move of
    // 2 rows up from the bottom leaves a picture 2 rows high. Sixteen colours end at byte 54 + 64
    // = 118, so a cut at 80 falls inside the table. The green mask 0x3C1 has bit 0 apart from bits
    // 6 to 9, and 0x1F0000 lies above a 16-bit pixel.
    const Case cases[] = {
        {"empty", {}, -39},
        {"no signature", with(0, 'X', 1), -1},
        {"width 0", with(18, 0, 4), -1},
        {"width beyond the limit", with(18, 40000, 4), -1},
        {"7 bits", with(28, 7, 2), -1},
        {"run-length coded at 24 bits", with(30, 1, 4), -1},
        {"bit fields at 24 bits", with(30, 3, 4), -1},
        {"embedded compressed picture", with(30, 4, 4), -1},
        {"header of 20 bytes", with(14, 20, 4), -1},
        {"OS/2 2.x header with its own codings",
         MakeBmpFile({.header = 64, .bits = 24, .compression = 3, .pixels = Bytes(16)}), -1},
        {"OS/2 1.x header at 16 bits", MakeBmpFile({.header = 12, .bits = 16, .pixels = Bytes(16)}),
         -1},
        {"pixels inside the header", with(10, 40, 4), -1},
        {"header cut short", Bytes(good.begin(), good.begin() + 30), -39},
        {"colour table cut short", Cut(MakeBmp(4, std::vector<Rgb>(16), {{0}, {0}}), 80), -39},
        {"coded rows stored top-down", MakeRle(8, {0, 1}, true), -1},
        {"8-bit code at 4 bits",
         MakeBmpFile({.bits = 4, .compression = 1, .palette = {{}}, .pixels = {0, 1}}), -1},
        {"a run past the row's padding", MakeRle(8, {5, 1, 0, 1}), -30501},
        {"a 4-bit run past the row's padding", MakeRle(4, {9, 0x11, 0, 1}), -30501},
        {"an absolute run past the row", MakeRle(8, {0, 5, 1, 1, 1, 1, 1, 0}), -30501},
        {"a move past the row", MakeRle(8, {2, 1, 0, 2, 3, 0, 0, 1}), -30501},
        {"a move past the top row", MakeRle(8, {0, 2, 0, 2, 0, 1}), -30501},
        {"code ending inside the image", MakeRle(8, {3, 1, 0, 0, 2, 1}), -39},
        {"code ending inside an absolute run", MakeRle(4, {0, 6, 0x12}), -39},
        {"a red mask without bits", MakeFields({0, 0x3E0, 0x1F}), -30500},
        {"a green mask in two runs", MakeFields({0x7C00, 0x3C1, 0x1E}), -30500},
        {"a blue mask outside the pixel", MakeFields({0x7C00, 0x3E0, 0x1F0000}), -30500},
        {"masks cut short", Cut(MakeFields({1, 2, 4}), 60), -39},
        {"palette over 2^bits", MakeBmp(1, std::vector<Rgb>(3), {{0}, {0}}), -1},
        {"pixels past the end", Bytes(good.begin(), good.end() - 4), -39},
        {"pixels far behind", with(10, 0x7FFFFFF0u, 4), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlugInPixels pixels;
        // A wrong code is recorded without stopping, so the remaining cases still run.
        EXPECT_EQ(Read(c.file, pixels), c.result);
    }
}

// Takes one picture per mode through Write and Read and expects the same mode, size and pixel
// bytes, so errors in row order, padding or channel order show up.
TEST_F(BmpFormatTest, EveryModeItWritesReadsBackTheSame) {
    PlugInPixels rgb;
    rgb.mode = kPlugInModeRGB;
    rgb.width = 70;  // two bands of rows, odd row length
    rgb.height = 70;
    rgb.depth = 8;
    rgb.planes = 3;
    rgb.rowBytes = 210;
    // Multiplying by 7 runs through all 256 byte values before repeating, and a row starts 190
    // higher than the one before it (210 * 7 modulo 256), so swapped or shifted rows do not go
    // unnoticed.
    for (int i = 0; i < 210 * 70; ++i) rgb.rows.push_back(static_cast<uint8_t>(i * 7));
    PlugInPixels grey = rgb, indexed = rgb, bitmap = rgb;
    grey.mode = kPlugInModeGrey;
    grey.planes = 1;
    grey.rowBytes = 70;
    // Keeps the first 4900 bytes of the RGB pattern as the grey pixels.
    grey.rows.resize(70 * 70);
    // Replaces the earlier RGB copy, so the indexed picture gets the one-plane layout and pixels
    // of the grey one.
    indexed = grey;
    indexed.mode = kPlugInModeIndexed;
    // The three channels run differently, since a plain grey ramp would be read back as grey mode,
    // not indexed.
    for (int i = 0; i < 256; ++i) {
        indexed.red[i] = static_cast<uint8_t>(255 - i);
        indexed.green[i] = static_cast<uint8_t>(i / 2);
        indexed.blue[i] = static_cast<uint8_t>(i);
    }
    bitmap.mode = kPlugInModeBitmap;
    bitmap.depth = 1;
    bitmap.planes = 1;
    bitmap.rowBytes = 9;
    bitmap.rows.assign(9 * 70, 0x5A);
    // A row of 70 bits needs 9 bytes and leaves 2 bits over. They must be zero for the byte-wise
    // comparison below, and 0x5A would have set one of them.
    for (int row = 0; row < 70; ++row) bitmap.rows[row * 9 + 8] = 0xC0;  // 6 bits of 70
    for (PlugInPixels* pixels : {&rgb, &grey, &indexed, &bitmap}) {
        SCOPED_TRACE(pixels->mode);
        Bytes file;
        ASSERT_EQ(Write(*pixels, file), 0);
        PlugInPixels back;
        ASSERT_EQ(Read(file, back), 0);
        EXPECT_EQ(back.mode, pixels->mode);
        EXPECT_EQ(back.width, 70);
        EXPECT_EQ(back.height, 70);
        EXPECT_EQ(back.rows, pixels->rows);
        if (pixels->mode == kPlugInModeIndexed) {
            EXPECT_EQ(std::vector<uint8_t>(back.red, back.red + 256),
                      std::vector<uint8_t>(indexed.red, indexed.red + 256));
            // The last entry, 255 / 2 = 127, shows that the table is written to its end.
            EXPECT_EQ(back.green[255], 127);
        }
    }
}

TEST_F(BmpFormatTest, WrittenHeaderHoldsTheFileLayout) {
    PlugInPixels pixels;
    pixels.mode = kPlugInModeRGB;
    pixels.width = 3;
    pixels.height = 2;
    pixels.depth = 8;
    pixels.planes = 3;
    pixels.rowBytes = 9;
    // All values differ, so a swapped channel, pixel or row changes the bytes checked at the end.
    pixels.rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    Bytes file;
    ASSERT_EQ(Write(pixels, file), 0);
    // Puts a little-endian number together from its highest byte down: 4E 00 00 00 gives 78. It
    // takes widths of up to 4 bytes.
    auto at = [&](size_t offset, int width) {
        uint32_t value = 0;
        for (int i = width - 1; i >= 0; --i) value = value << 8 | file[offset + i];
        return value;
    };
    // The 14-byte file header and the 40-byte info header make 54, followed by two rows of 9 bytes
    // padded to 12. The size is asserted first because the reads below index into the file
    // unchecked.
    ASSERT_EQ(file.size(), 54u + 2 * 12);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(at(2, 4), 78u);   // file size
    EXPECT_EQ(at(10, 4), 54u);  // pixels offset
    EXPECT_EQ(at(14, 4), 40u);  // info header
    EXPECT_EQ(at(18, 4), 3u);   // width
    EXPECT_EQ(at(22, 4), 2u);   // height, bottom-up
    EXPECT_EQ(at(26, 2), 1u);   // planes
    EXPECT_EQ(at(28, 2), 24u);  // bits
    EXPECT_EQ(at(30, 4), 0u);   // no compression
    EXPECT_EQ(at(34, 4), 24u);  // image bytes
    EXPECT_EQ(at(46, 4), 0u);   // no palette
    // The bottom row comes first, blue first, each row padded to 12 bytes.
    EXPECT_EQ(Bytes(file.begin() + 54, file.begin() + 66),
              (Bytes{12, 11, 10, 15, 14, 13, 18, 17, 16, 0, 0, 0}));
}

TEST_F(BmpFormatTest, ModesItCannotWriteAreRefused) {
    // No pixel rows are supplied for either picture, so the refusal has to come from the mode or
    // depth alone.
    PlugInPixels cmyk;
    cmyk.mode = kPlugInModeCMYK;
    cmyk.width = cmyk.height = 1;
    cmyk.depth = 8;
    cmyk.planes = 4;
    Bytes file;
    EXPECT_EQ(Write(cmyk, file), -1);
    // Grey with one plane is a mode the plug-in does write at 8 bits, which leaves the depth of 16
    // as the reason for this refusal.
    PlugInPixels deep = cmyk;
    deep.mode = kPlugInModeGrey;
    deep.depth = 16;
    deep.planes = 1;
    EXPECT_EQ(Write(deep, file), -1);
}

TEST_F(BmpFormatTest, ASaveReplacesTheFileOnlyWhenItIsWhole) {
    PlugInPixels pixels;
    pixels.mode = kPlugInModeGrey;
    pixels.width = 2;
    pixels.height = 1;
    pixels.depth = 8;
    pixels.planes = 1;
    pixels.rowBytes = 2;
    pixels.rows = {7, 9};
    // The plug-in writes to the descriptor it is handed, not to photo.bmp. Its result code is
    // raised as a failure, so that SaveThroughTemporaryFile learns the save did not succeed, and
    // RaisedCode hands the code back, with 0 for a save that went through.
    auto save = [&](PlugInPixels& image) {
        return RaisedCode([&] {
            SaveThroughTemporaryFile(Win("plugins/photo.bmp").c_str(), [&](int descriptor) {
                int16_t result = test_support::WriteThroughPlugIn(entry_, descriptor, image);
                if (result != 0) RaiseFailure(result, 0);
            });
        });
    };
    // The file has to exist before the first save, so that a refused one has something to leave
    // untouched.
    Store("plugins/photo.bmp", "the original");
    // The names are sorted because a directory is listed in no fixed order. A leftover temporary
    // file would appear as an extra name.
    auto entries = [&] {
        Texts names;
        for (const auto& entry : std::filesystem::directory_iterator(Path("plugins")))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };

    PlugInPixels refused = pixels;
    refused.mode = kPlugInModeCMYK;
    EXPECT_EQ(save(refused), -1);
    EXPECT_EQ(Load("plugins/photo.bmp"), "the original");
    // BmpFormat.so is the plug-in the fixture selected; beside it there may be nothing but the
    // picture.
    EXPECT_EQ(entries(), (Texts{"BmpFormat.so", "photo.bmp"}));

    EXPECT_EQ(save(pixels), 0);
    EXPECT_EQ(entries(), (Texts{"BmpFormat.so", "photo.bmp"}));
    // Reading the file back shows that the original text was replaced by a complete picture.
    std::string saved = Load("plugins/photo.bmp");
    PlugInPixels back;
    ASSERT_EQ(Read(Bytes(saved.begin(), saved.end()), back), 0);
    EXPECT_EQ(back.rows, pixels.rows);
}

}  // namespace
