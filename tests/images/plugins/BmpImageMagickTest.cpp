// The BMP plug-in against ImageMagick: every variant its convert writes, and hand-made
// files of the variants it does not write, read by the plug-in and compared pixel by
// pixel with ImageMagick's own decode of the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/images/plugins/BmpTestFiles.h"
#include "tests/images/plugins/FormatPlugInDriver.h"

namespace {

using Bytes = std::vector<uint8_t>;
using test_support::BmpFileSpec;
using test_support::GetLittle;
using test_support::MakeBmpFile;
using test_support::PlugInPixels;

// At 8 bits 45 bytes are stored as 48, at 16 bits 90 as 92 and at 24 bits 135 as 136. At 32 bits
// the row is 180 bytes, already a multiple of 4.
constexpr int kWidth = 45;   // rows padded at every depth
constexpr int kHeight = 70;  // two bands of rows

// True when the shell reports exit status 0. The command reaches the shell as written, so paths in
// it must not contain spaces or characters the shell interprets.
bool RunQuietly(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// The picture the variants are made from: blocks of flat colour, so that runs are coded,
// over an alpha that changes from pixel to pixel.
std::string PictureFile(bool alpha) {
    // The PAM format has a text header up to ENDHDR and then the raw samples, 3 or 4 bytes a
    // pixel. The string therefore holds zero bytes and must be passed on by its length.
    std::string text = "P7\nWIDTH " + std::to_string(kWidth) + "\nHEIGHT " +
                       std::to_string(kHeight) + "\nDEPTH " + (alpha ? "4" : "3") +
                       "\nMAXVAL 255\nTUPLTYPE " + (alpha ? "RGB_ALPHA" : "RGB") + "\nENDHDR\n";
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The largest values are 7 * 36 = 252 for red, 7 * 32 = 224 for green and 3 * 80 = 240
            // for blue, so nothing overflows a byte. With 8, 8 and 4 levels there are at most 256
            // colours, as many as an 8-bit palette can hold.
            text += static_cast<char>((x / 6) * 36);
            text += static_cast<char>((y / 9) * 32);
            text += static_cast<char>(((x / 3 + y / 5) % 4) * 80);
            // Stays within 0 to 255: the first pixel has 255, its right neighbour 250, and the
            // remainder wraps further into the picture.
            if (alpha) text += static_cast<char>(255 - (x * 5 + y * 3) % 256);
        }
    }
    return text;
}

// The plug-in's pixels as red, green, blue and alpha.
Bytes AsRgba(const PlugInPixels& pixels) {
    Bytes rgba;
    for (int y = 0; y < pixels.height; ++y) {
        // Rows are found by rowBytes, not by the width, since a row's length in bytes depends on
        // the mode.
        const uint8_t* row = &pixels.rows[static_cast<size_t>(y) * pixels.rowBytes];
        for (int x = 0; x < pixels.width; ++x) {
            // Pictures without an alpha plane count as opaque, so they can be compared with a
            // four-channel decode.
            uint8_t r, g, b, a = 255;
            if (pixels.mode == kPlugInModeBitmap) {
                // The leftmost pixel is the highest bit, and a set bit is black: pixel 10 is in
                // byte 1, shifted down by 5.
                r = g = b = (row[x / 8] >> (7 - x % 8) & 1) ? 0 : 255;
            } else if (pixels.mode == kPlugInModeGrey) {
                r = g = b = row[x];
            } else if (pixels.mode == kPlugInModeIndexed) {
                r = pixels.red[row[x]];
                g = pixels.green[row[x]];
                b = pixels.blue[row[x]];
            } else {
                const uint8_t* pixel = row + x * pixels.planes;
                r = pixel[0];
                g = pixel[1];
                b = pixel[2];
                if (pixels.planes == 4) a = pixel[3];
            }
            rgba.insert(rgba.end(), {r, g, b, a});
        }
    }
    return rgba;
}

// Bits of red, green, blue and alpha in the file's pixels.
std::array<int, 4> ChannelBits(const Bytes& file) {
    const uint32_t header = GetLittle(file, 14, 4);
    // The 12-byte header has to be tested first, because it ends before offsets 28 and 30 and the
    // bytes there mean something else. Palette colours and plain 24 and 32-bit pixels have full
    // 8-bit channels.
    if (header == 12 || (GetLittle(file, 28, 2) != 16 && GetLittle(file, 30, 4) != 3))
        return {8, 8, 8, 8};
    // Sixteen bits without masks are 5-5-5. There is no alpha in them, so that channel is compared
    // as a full 8 bits.
    if (GetLittle(file, 30, 4) != 3) return {5, 5, 5, 8};
    std::array<int, 4> bits = {8, 8, 8, 8};
    // The masks start at 54, after the file header and the first 40 bytes of the info header. The
    // alpha mask is taken into account only for headers of 56 bytes or more, which have room for
    // it.
    for (int c = 0; c < (header >= 56 ? 4 : 3); ++c) {
        // Counting the set bits gives the channel's width when a mask is one unbroken run: 0xF800
        // gives 5. An empty mask, such as that of a missing alpha, leaves the channel at 8.
        const int count = std::popcount(GetLittle(file, 54 + 4 * c, 4));
        if (count != 0) bits[c] = count;
    }
    return bits;
}

// The same file with its rows stored top-down.
Bytes TopDown(const Bytes& file) {
    // Needs a header with 32-bit sizes, a positive height and uncompressed rows, because it reads
    // fixed offsets and moves rows of equal length. The caller leaves out the other files.
    const uint32_t pixelsAt = GetLittle(file, 10, 4);
    const int32_t width = static_cast<int32_t>(GetLittle(file, 18, 4));
    const int32_t height = static_cast<int32_t>(GetLittle(file, 22, 4));
    // For 45 pixels at 24 bits, 1080 + 31 = 1111, divided by 32 is 34, times 4 is 136 bytes.
    const size_t stride = (static_cast<size_t>(width) * GetLittle(file, 28, 2) + 31) / 32 * 4;
    // Starting from a copy keeps the headers, the palette and anything behind the pixels as they
    // were.
    Bytes flipped = file;
    // The negative height tells a reader that the first stored row is the top one. Rows and sign
    // have to change together, so that the picture itself stays the same.
    test_support::PutLittle(flipped, 22, static_cast<uint32_t>(-height), 4);
    for (int32_t row = 0; row < height; ++row)
        std::copy_n(file.begin() + pixelsAt + row * stride, stride,
                    flipped.begin() + pixelsAt + (height - 1 - row) * stride);
    return flipped;
}

// Compares two decodes of one file. Convert makes a BMP from the stored pictures, Read passes it
// through the plug-in, Decode passes the same bytes through ImageMagick, and
// ExpectSameAsImageMagick checks the two results channel by channel.
class BmpImageMagickTest : public test_support::FormatPlugInTest {
protected:
    void SetUp() override {
        FormatPlugInTest::SetUp();
        // Without the program there is nothing to compare with, so the test is skipped, not
        // failed. The skip returns from SetUp at once, and the test body does not run.
        if (!RunQuietly("command -v convert"))
            GTEST_SKIP() << "ImageMagick's convert is not installed";
        Use("BmpFormat.so");
        Store("picture.pam", PictureFile(false));
        Store("alpha.pam", PictureFile(true));
    }

    // The format goes in front of the output path as a prefix, which makes ImageMagick use that
    // writer whatever the file's extension is.
    Bytes Convert(bool alpha, const std::string& options, const std::string& format) {
        const std::string in = Path(alpha ? "alpha.pam" : "picture.pam");
        // A failure is recorded and the function carries on, because a fatal assertion cannot be
        // used in a function that returns a value. The caller checks the size of what it gets.
        EXPECT_TRUE(
            RunQuietly("convert " + in + " " + options + " " + format + ":" + Path("made.bmp")));
        const std::string bytes = Load("made.bmp");
        return Bytes(bytes.begin(), bytes.end());
    }

    // ImageMagick's pixels of a file, 8 bits a channel.
    Bytes Decode(const Bytes& file) {
        Store("decode.bmp", std::string(file.begin(), file.end()));
        // RGBA output is bare samples, 4 bytes a pixel with no header, the same layout AsRgba
        // produces.
        EXPECT_TRUE(
            RunQuietly("convert " + Path("decode.bmp") + " -depth 8 RGBA:" + Path("decode.rgba")));
        const std::string bytes = Load("decode.rgba");
        return Bytes(bytes.begin(), bytes.end());
    }

    // Channels of fewer than 8 bits are compared in their own bits: widened to 8 bits
    // they are the same values, but ImageMagick widens some (alpha) short of 255. Wider
    // channels may round the other way.
    void ExpectSameAsImageMagick(const Bytes& file) {
        PlugInPixels pixels;
        // A fatal assertion leaves just this function, so the calling loop goes on to its next
        // case.
        ASSERT_EQ(Read(file, pixels), 0);
        const Bytes theirs = Decode(file);
        const Bytes ours = AsRgba(pixels);
        // For the converted pictures both sides hold 45 * 70 * 4 = 12600 bytes. Equal sizes are
        // needed before one index can be used for both.
        ASSERT_EQ(ours.size(), theirs.size());
        const std::array<int, 4> bits = ChannelBits(file);
        for (size_t i = 0; i < ours.size(); ++i) {
            const int kept = std::min(bits[i % 4], 8);
            // At 5 bits the lowest 3 bits are dropped, so 255 and 248 both become 31 and count as
            // equal. A 10-bit channel has been rounded down to 8 bits on both sides, so a
            // difference of 1 is accepted.
            const bool same = bits[i % 4] > 8 ? std::abs(ours[i] - theirs[i]) <= 1
                                              : ours[i] >> (8 - kept) == theirs[i] >> (8 - kept);
            if (!same) {
                // Turns the byte index back into a position: at a width of 45, byte 183 is channel
                // 3 of pixel 45, which is (0, 1). Stopping at the first difference keeps a wrong
                // picture from producing thousands of messages.
                const size_t pixel = i / 4;
                ADD_FAILURE() << "pixel (" << pixel % pixels.width << ", " << pixel / pixels.width
                              << ") channel " << i % 4 << ": " << int(ours[i])
                              << " where ImageMagick reads " << int(theirs[i]);
                return;
            }
        }
    }
};

TEST_F(BmpImageMagickTest, EveryVariantConvertWritesReadsAsImageMagickReadsIt) {
    struct Case {
        const char* what;
        bool alpha;
        const char* options;
        const char* format;
        uint32_t header;  // the variant the options really make
        uint16_t bits;
        uint32_t compression;
        bool planesWithAlpha;
    };
    // Options and format name choose the variant: BMP2 gives the 12-byte header, BMP3 the 40-byte
    // one, and BMP one of 124 bytes, or of 108 when the colorspace is set to RGB. The numbers in a
    // row are checked against the file, so an ImageMagick that chose another variant fails the
    // test and does not quietly leave a variant untested.
    const Case cases[] = {
        {"24 bits, 40-byte header", false, "", "BMP3", 40, 24, 0, false},
        {"24 bits, 124-byte header", false, "", "BMP", 124, 24, 0, false},
        {"24 bits, 108-byte header", false, "-set colorspace RGB", "BMP", 108, 24, 0, false},
        {"8-bit palette", false, "-type palette -compress None", "BMP3", 40, 8, 0, false},
        {"4-bit palette", false, "-type palette -colors 16", "BMP3", 40, 4, 0, false},
        {"4-bit palette, 124-byte header", false, "-type palette -colors 16", "BMP", 124, 4, 0,
         false},
        {"1 bit, black and white", false, "-monochrome", "BMP3", 40, 1, 0, false},
        {"8-bit run-length coded", false, "-type palette -compress RLE", "BMP3", 40, 8, 1, false},
        {"8-bit run-length coded, 124-byte header", false, "-type palette -compress RLE", "BMP",
         124, 8, 1, false},
        {"5-6-5 bit fields", false, "-define bmp:subtype=RGB565", "BMP", 124, 16, 3, false},
        {"5-5-5 bit fields", false, "-define bmp:subtype=RGB555", "BMP", 124, 16, 3, false},
        {"5-6-5 bit fields, 108-byte header", false,
         "-set colorspace RGB -define bmp:subtype=RGB565", "BMP", 108, 16, 3, false},
        {"4-4-4-4 bit fields with alpha", true, "-define bmp:subtype=ARGB4444", "BMP", 124, 16, 3,
         true},
        {"1-5-5-5 bit fields with alpha", true, "-define bmp:subtype=ARGB1555", "BMP", 124, 16, 3,
         true},
        {"32 bits with alpha", true, "", "BMP", 124, 32, 3, true},
        {"32 bits with alpha, 108-byte header", true, "-set colorspace RGB", "BMP", 108, 32, 3,
         true},
        {"32 bits, alpha in the unused byte", true, "-define bmp3:alpha=true", "BMP3", 40, 32, 0,
         true},
        {"OS/2 24 bits", false, "", "BMP2", 12, 24, 0, false},
        {"OS/2 8-bit palette", false, "-type palette -compress None", "BMP2", 12, 8, 0, false},
        {"OS/2 4-bit palette", false, "-type palette -colors 16", "BMP2", 12, 4, 0, false},
        {"OS/2 1 bit", false, "-monochrome", "BMP2", 12, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes file = Convert(c.alpha, c.options, c.format);
        // Makes sure the header fields read next lie inside the file, also when convert failed and
        // left little or nothing.
        ASSERT_GT(file.size(), 54u);
        ASSERT_EQ(GetLittle(file, 14, 4), c.header);
        const bool core = c.header == 12;
        // The 12-byte header stores width and height in 2 bytes each, which puts the bit count at
        // 24, not 28. It has no compression field, so 0 is taken for it below.
        ASSERT_EQ(GetLittle(file, core ? 24 : 28, 2), c.bits);
        ASSERT_EQ(core ? 0 : GetLittle(file, 30, 4), c.compression);
        PlugInPixels pixels;
        const int16_t result = Read(file, pixels);
        EXPECT_EQ(result, 0);
        // With no pixels to compare, the loop moves on to the next variant.
        if (result != 0) continue;
        EXPECT_EQ(pixels.width, kWidth);
        EXPECT_EQ(pixels.height, kHeight);
        // Four planes with alpha, three for direct colour without it, and one for palette, grey
        // and black and white pictures.
        EXPECT_EQ(pixels.planes, c.planesWithAlpha ? 4 : c.bits > 8 ? 3 : 1);
        ExpectSameAsImageMagick(file);
        // TopDown patches 32-bit fields that the 12-byte header lacks, and run-length coded rows
        // have no fixed length to move.
        if (!core && c.compression != 1) {
            SCOPED_TRACE("stored top-down");
            ExpectSameAsImageMagick(TopDown(file));
        }
    }
}

// Sixteen colours, none of them another's.
std::vector<BmpFileSpec::Rgb> Colours(int count) {
    // Up to 16 colours the values stay within a byte: red ends at 245, green at 115 and blue at
    // 225. The first two are (5, 250, 0) and (21, 241, 1), so a 1-bit file made with them is not
    // black and white.
    std::vector<BmpFileSpec::Rgb> colours;
    for (int i = 0; i < count; ++i)
        colours.push_back({static_cast<uint8_t>(i * 16 + 5), static_cast<uint8_t>(250 - i * 9),
                           static_cast<uint8_t>(i * i)});
    return colours;
}

TEST_F(BmpImageMagickTest, HandMadeVariantsReadAsImageMagickReadsThem) {
    struct Case {
        const char* what;
        BmpFileSpec spec;
    };
    // The 4-bit code starts with 05 12, five pixels alternating 1, 2, 1, 2, 1, and 02 9A adds 9
    // and 10 to fill the row of 7. Then 00 05 introduces the literal pixels 3 to 7 in three bytes,
    // plus a filler byte to reach an even count. The move 00 02 01 01 goes from column 5 to column
    // 6 one row up, where 01 F0 sets a single 15. In the 8-bit code, 00 02 02 00 skips two pixels
    // of the top row before a run of three.
    const Case cases[] = {
        {"4-bit run-length code: runs, odd absolute run, move, end of row and image",
         {.width = 7,
          .height = 3,
          .bits = 4,
          .compression = 2,
          .palette = Colours(16),
          .pixels = {0x05, 0x12, 0x02, 0x9A, 0x00, 0x00,                          // bottom row
                     0x00, 0x05, 0x34, 0x56, 0x70, 0x00, 0x00, 0x02, 0x01, 0x01,  // move
                     0x01, 0xF0, 0x00, 0x01}}},
        {"8-bit run-length code: odd absolute run, a move along the row, a short table",
         {.width = 5,
          .height = 2,
          .bits = 8,
          .compression = 1,
          .palette = Colours(10),
          .declaredColours = 10,
          .pixels = {0x00, 0x03, 0x07, 0x08, 0x09, 0x00, 0x02, 0x05, 0x00, 0x00, 0x00, 0x02, 0x02,
                     0x00, 0x03, 0x01, 0x00, 0x01}}},
        {"an 8-bit table shorter than the depth allows",
         {.bits = 8,
          .palette = Colours(3),
          .declaredColours = 3,
          .pixels = {0, 1, 2, 0, 2, 1, 0, 0}}},
        {"1 bit, two colours",
         {.bits = 1, .palette = Colours(2), .pixels = {0xA0, 0, 0, 0, 0x40, 0, 0, 0}}},
        {"10-10-10 bit fields",
         {.bits = 32,
          .compression = 3,
          .masks = {0x3FF00000, 0x000FFC00, 0x000003FF},
          .pixels = {0xFF, 0x03, 0x00, 0x00, 0x00, 0xFC, 0x0F, 0x00, 0x00, 0x00, 0xF0, 0x3F,
                     0x21, 0x43, 0x65, 0x07, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}}},
        {"3-3-2 bit fields in 16 bits, 56-byte header",
         {.header = 56,
          .bits = 16,
          .compression = 3,
          .masks = {0xE0, 0x1C, 0x03, 0},
          .pixels = {0xE0, 0, 0x1C, 0, 0x03, 0, 0, 0, 0x6D, 0, 0xFF, 0, 0x92, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Pixels that the code skips are compared as well, so the plug-in has to fill them as
        // ImageMagick does.
        ExpectSameAsImageMagick(MakeBmpFile(c.spec));
    }
}

}  // namespace
