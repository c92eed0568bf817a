/*
 * Saves and opens images through the host's format runners and checks the outcome from several
 * sides: by reading back with the same plug-in, by libpng, by the raw bytes of a BMP file, and by
 * a recording plug-in that logs its selectors. Pattern fills images from the formula in Sample, so
 * expected pixels can be recomputed at any place. The fixture owns the images and the tile cache
 * they share. Environment variables carry the log path and the script to the recording plug-in, so
 * a script is set before the call it is meant for.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/utilities/ValueRecords.h"
#include "images/Image.h"
#include "images/ImageMemoryManager.h"
#include "images/plugins/FormatRunners.h"
#include "platform/files/Win32FileSpec.h"
#include "tests/images/plugins/PlugInTestSupport.h"

namespace {

constexpr int32_t kTileBytes = 0x1000;  // tiles far smaller than the images below

// Images saved and opened through the BMP and PNG plug-ins on a cache of small tiles.
class FormatRunnersTest : public test_support::PlugInScanTest {
protected:
    void SetUp() override {
        PlugInScanTest::SetUp();
        Install("BmpFormat.so", "BmpFormat.so");
        Install("PngFormat.so", "PngFormat.so");
        Install("RecordingFormat.so", "RecordingFormat.so");
        // The recording library is found here as "Record"; other kinds of plug-in it may hold are
        // outside this scan.
        Scan(FourCharCode("8BIF"));
        ASSERT_EQ(Names(), (test_support::Texts{"BMP", "PNG", "Record"}));
        ::setenv("VELMORA_RECORDING_LOG", Path("selectors.log").c_str(), 1);
        cache_ = new TileCache(&manager_, scratchFolder_, 4, 0x7FFF, kTileBytes);
    }
    void TearDown() override {
        ::unsetenv("VELMORA_RECORDING_LOG");
        ::unsetenv("VELMORA_RECORDING_SCRIPT");
        // The images were set up on cache_, so they go before it is deleted.
        images_.clear();
        delete cache_;
        PlugInScanTest::TearDown();
    }

    // The vector holds pointers, so a reference handed out here stays valid when later images make
    // the vector grow.
    TImage& NewImage() {
        images_.push_back(std::make_unique<TImage>());
        return *images_.back();
    }
    // An image of the depth whose pixel (x, y) is Sample(x, y) cut to the depth.
    TImage& Pattern(int16_t depth, int32_t width, int32_t height) {
        TImage& image = NewImage();
        image.Setup(cache_, width, height, RGB16{}, depth, 1);
        // Low depths keep the sample's lowest bits at the top of the byte. At depth 1 the shift is
        // 7: a sample ending in 1 is stored as 0x80 and one ending in 0 as 0. At depth 8 nothing
        // moves.
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                image.MoveCursor(x, y);
                if (depth == 32)
                    image.WritePixel32(Sample(x, y) & 0xFFFFFF);
                else
                    image.WritePixel8(static_cast<uint8_t>(Sample(x, y) << (8 - depth)));
            }
        return image;
    }
    // The factor gives red, green and blue different values, so swapped channels are noticed:
    // Sample(1, 0) is 37 * 0x010305, or 0x256FB9. The product may run beyond 24 bits, so callers
    // mask it.
    static uint32_t Sample(int32_t x, int32_t y) {
        return static_cast<uint32_t>(x * 37 + y * 11) * 0x010305u;
    }
    // Undoes the shift made in Pattern, so that a 1-bit pixel reads as 0 or 1, and drops the
    // fourth byte of a 32-bit one.
    static uint32_t Pixel(TImage& image, int32_t x, int32_t y) {
        image.MoveCursorForRead(x, y);
        return image.GetDepth() == 32 ? image.ReadPixel32() & 0xFFFFFF
                                      : image.ReadPixel8() >> (8 - image.GetDepth());
    }
    // A failed assertion here leaves this helper but not the test that called it. The sizes are
    // compared first, because the loops use those of a for both images.
    static void ExpectSamePixels(TImage& a, TImage& b) {
        ASSERT_EQ(a.GetWidth(), b.GetWidth());
        ASSERT_EQ(a.GetHeight(), b.GetHeight());
        for (int32_t y = 0; y < a.GetHeight(); ++y)
            for (int32_t x = 0; x < a.GetWidth(); ++x)
                ASSERT_EQ(Pixel(a, x, y), Pixel(b, x, y)) << x << "," << y;
    }

    ImageMemoryManager manager_{"Velmora"};
    TileCache* cache_ = nullptr;
    std::vector<std::unique_ptr<TImage>> images_;
    FormatCallOptions options_;
};

// The greyRamp flag has an effect at depth 8 alone, since the other depths are given no colour
// table.
struct ModeCase {
    const char* name;
    int16_t depth;
    bool greyRamp;
};

// Entries are packed as red, green, blue from the high byte down. The coloured table makes the
// channels run differently: entry 3 is red 252, green 21, blue 3.
void UseTable(TImage& image, bool greyRamp) {
    std::vector<uint32_t> entries(256);
    for (uint32_t i = 0; i < 256; ++i)
        entries[i] = greyRamp ? (i << 16 | i << 8 | i) : ((255 - i) << 16 | (i * 7 & 255) << 8 | i);
    image.SetColorTable(entries.data(), 256);
}

// What libpng makes of a saved file: its header and its rows.
struct PngRead {
    uint32_t width = 0, height = 0;
    int colour = -1, bits = 0;
    std::vector<std::vector<uint8_t>> rows;
};

PngRead ReadPng(const std::string& path) {
    PngRead out;
    FILE* file = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened gives a width of 0, which then fails the caller's comparison.
    if (file == nullptr) return out;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_read_info(png, info);
    out.width = png_get_image_width(png, info);
    out.height = png_get_image_height(png, info);
    out.colour = png_get_color_type(png, info);
    out.bits = png_get_bit_depth(png, info);
    // The row size is known once the header has been read. No conversions are requested, so the
    // rows keep the colour type and bit depth of the file.
    out.rows.assign(out.height, std::vector<uint8_t>(png_get_rowbytes(png, info)));
    for (auto& row : out.rows) png_read_row(png, row.data(), nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return out;
}

TEST_F(FormatRunnersTest, EveryModeRoundTripsThroughBothPlugIns) {
    const ModeCase cases[] = {
        {"bitmap", 1, false}, {"grey", 8, true}, {"indexed", 8, false}, {"rgb", 32, false}};
    for (const char* plugIn : {"BMP", "PNG"}) {
        for (const ModeCase& mode : cases) {
            SCOPED_TRACE(std::string(plugIn) + " " + mode.name);
            TImage& saved = Pattern(mode.depth, 70, 45);
            if (mode.depth == 8) UseTable(saved, mode.greyRamp);
            // The name already ends in the format's extension, in capitals, so the file is opened
            // again under the same name.
            const std::string name = std::string(mode.name) + "." + plugIn;
            SaveWithFormatPlugIn(*Named(plugIn), saved, Win(name).c_str(), options_);
            TImage& opened = NewImage();
            OpenWithFormatPlugIn(*Named(plugIn), opened, cache_, Win(name).c_str(), options_);
            if (mode.depth == 1 && std::string(plugIn) == "PNG") {
                // Its files hold grey, where black is 0: bitmaps come back as grey.
                ASSERT_EQ(opened.GetDepth(), 8);
                for (int32_t y = 0; y < saved.GetHeight(); ++y)
                    for (int32_t x = 0; x < saved.GetWidth(); ++x)
                        ASSERT_EQ(Pixel(opened, x, y), Pixel(saved, x, y) != 0 ? 0u : 255u);
                continue;
            }
            EXPECT_EQ(opened.GetDepth(), mode.depth);
            // At depth 8 this compares indices and not colours, so a plug-in that reordered the
            // table would be caught here.
            ExpectSamePixels(saved, opened);
            if (mode.depth == 8 && !mode.greyRamp) {
                RGB16 colour{};
                opened.GetColorEntryRGB(3, &colour);
                // The colour parts have 16 bits, and their high bytes are compared with entry 3 of
                // the table: 255 - 3 and 3 * 7.
                EXPECT_EQ(colour.red >> 8, 252);
                EXPECT_EQ(colour.green >> 8, 21);
            }
        }
    }
}

TEST_F(FormatRunnersTest, SavedPngIsWhatLibpngReads) {
    TImage& rgb = Pattern(32, 33, 20);
    SaveWithFormatPlugIn(*Named("PNG"), rgb, Win("rgb.png").c_str(), options_);
    PngRead read = ReadPng(Path("rgb.png"));
    ASSERT_EQ(read.width, 33u);
    ASSERT_EQ(read.height, 20u);
    EXPECT_EQ(read.colour, PNG_COLOR_TYPE_RGB);
    for (uint32_t y = 0; y < read.height; ++y)
        for (uint32_t x = 0; x < read.width; ++x) {
            const uint32_t pixel = Sample(static_cast<int32_t>(x), static_cast<int32_t>(y));
            // PNG rows run from the top down with three bytes per pixel in the order red, green,
            // blue, so no flipping is needed.
            const uint8_t* at = &read.rows[y][x * 3];
            ASSERT_EQ((uint32_t{at[0]} << 16 | at[1] << 8 | at[2]), pixel & 0xFFFFFF) << x;
        }

    TImage& grey = Pattern(8, 9, 4);
    // In a grey ramp the index equals the level, which lets the saved grey byte be compared with
    // the index itself.
    UseTable(grey, true);
    SaveWithFormatPlugIn(*Named("PNG"), grey, Win("grey.png").c_str(), options_);
    read = ReadPng(Path("grey.png"));
    EXPECT_EQ(read.colour, PNG_COLOR_TYPE_GRAY);
    // Sample(5, 3) starts from 5 * 37 + 3 * 11 = 218; its low byte is 218 * 5 = 1090 cut to 8
    // bits, which is 66.
    EXPECT_EQ(read.rows[3][5], Sample(5, 3) & 255);
}

// A file named without the format's extension is written, and named, with it; a name
// that has it in other letters keeps them, so that no second file appears beside it.
TEST_F(FormatRunnersTest, ASavedFileTakesTheFormatsDefaultExtension) {
    // The three cases are a missing extension, a foreign one that is replaced, and the right one
    // in capitals that is kept.
    const struct {
        const char* given;
        const char* written;
    } cases[] = {{"photo", "photo.png"}, {"photo.bmp", "photo.png"}, {"SHOUT.PNG", "SHOUT.PNG"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        // The file specification is a variable here because the save changes its name, which is
        // read back below.
        RWinFileSpec file;
        file.SetPath(Win(c.given).c_str(), false);
        SaveWithFormatPlugIn(*Named("PNG"), Pattern(32, 3, 2), file, options_);
        RString255 name;
        file.GetName(name);
        EXPECT_STREQ(name.GetBuffer(), c.written);
        EXPECT_EQ(ReadPng(Path(c.written)).width, 3u);
        // The name as given may exist only where it is also the name that was written.
        EXPECT_FALSE(std::filesystem::exists(Path(c.given)) && std::string(c.given) != c.written);
    }
}

TEST_F(FormatRunnersTest, SavedBmpHeaderByHand) {
    TImage& image = Pattern(32, 5, 3);
    SaveWithFormatPlugIn(*Named("BMP"), image, Win("out.bmp").c_str(), options_);
    const std::string file = Load("out.bmp");
    // The file header of 14 bytes and an information header of 40 make 54, which covers the fields
    // read at fixed offsets below.
    ASSERT_GE(file.size(), 54u);
    // Copies the four bytes because the offsets, such as 2, are not aligned for a direct 32-bit
    // read. The result is in the machine's byte order.
    const auto at32 = [&](size_t i) {
        uint32_t v;
        std::memcpy(&v, file.data() + i, 4);
        return v;
    };
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(at32(2), file.size());
    EXPECT_EQ(at32(18), 5u);  // width
    EXPECT_EQ(at32(22), 3u);  // height, bottom-up
    // Rows are padded to a multiple of four: 15 bytes of pixels become 16.
    const uint32_t rowBytes = (5 * 3 + 3) & ~3u;
    EXPECT_EQ(file.size(), at32(10) + 3 * rowBytes);
    // The last stored row is the top one, pixels blue, green, red.
    const size_t top = at32(10) + 2 * rowBytes;
    // Pixel 1 starts three bytes into the row. Its blue, 0xB9, comes first and its red, 0x25, two
    // bytes later.
    EXPECT_EQ(static_cast<uint8_t>(file[top + 3 * 1]), Sample(1, 0) & 255);
    EXPECT_EQ(static_cast<uint8_t>(file[top + 3 * 1 + 2]), (Sample(1, 0) >> 16) & 255);
}

// A save that fails between its phases leaves the file as it was and no new file beside it.
TEST_F(FormatRunnersTest, FailedSaveKeepsTheOriginal) {
    Store("keep.png", "original bytes");
    // Raising from the progress callback stops the save from the host's side, without an error
    // from the plug-in.
    options_.progress = [](int32_t, int32_t) { RaiseFailure(kFailThreadKilled, 0); };
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        SaveWithFormatPlugIn(*Named("PNG"), Pattern(32, 4, 4), Win("keep.png").c_str(), options_);
    });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, kFailThreadKilled);
    EXPECT_EQ(Load("keep.png"), "original bytes");
    // Counts the names that begin with ".saving", since a temporary file left in the folder would
    // otherwise go unnoticed.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Path("")))
        files += entry.path().filename().string().rfind(".saving", 0) == 0;
    EXPECT_EQ(files, 0);
}

TEST_F(FormatRunnersTest, ReadFailuresCarryTheirMessages) {
    Store("bad.png", "not a png at all");
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        OpenWithFormatPlugIn(*Named("PNG"), NewImage(), cache_, Win("bad.png").c_str(), options_);
    });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->message, -59235);

    failure = CatchFailure([&] {
        OpenWithFormatPlugIn(*Named("PNG"), NewImage(), cache_, Win("none.png").c_str(), options_);
    });
    ASSERT_TRUE(failure.has_value());
    // A missing file has its own code, unlike the unreadable contents above, where the message is
    // checked.
    EXPECT_EQ(failure->code, -43);
}

// One scripted run: what the recording plug-in is told to do, whether it saves or reads, and the
// selectors, code and message expected from it. A code of 0 means that no failure is raised.
struct SelectorCase {
    const char* script;
    bool save;
    const char* selectors;
    int16_t code;
    int32_t message;
};

// The recording plug-in notes each selector it gets; the script makes one of them fail.
TEST_F(FormatRunnersTest, SelectorOrderOfReadAndWrite) {
    // In a script, "fail=3:-36" makes selector 3 answer -36, while "width" and "mode" change the
    // description given in a read. The host sees that description after selector 2, so refused
    // images end the log there. A write failing at 10 stops before the later phase that starts
    // with 12, and so gets no 16.
    const SelectorCase cases[] = {
        {"", false, "1 2 3 3 4", 0, 0},
        // A read whose continue fails, or whose size or mode the host refuses, gets no
        // finish; a write whose continue fails gets one.
        {"fail=3:-36", false, "1 2 3", -36, -59235},
        {"fail=2:-108", false, "1 2", -108, 0},
        {"width=20000", false, "1 2", -1, -59230},
        {"mode=5", false, "1 2", -1, -59235},
        {"", true, "5 6 8 9 10 12 13 14 15 16", 0, 0},
        {"fail=15:-36", true, "5 6 8 9 10 12 13 14 15 16", -36, -59235},
        {"fail=10:-39", true, "5 6 8 9 10", -39, -59235},
    };
    for (const SelectorCase& test : cases) {
        SCOPED_TRACE(std::string(test.script) + (test.save ? " save" : " read"));
        ::setenv("VELMORA_RECORDING_SCRIPT", test.script, 1);
        // Both files are set up again for each case: the log so that runs do not mix, and the
        // image because a successful save replaces its contents.
        Store("selectors.log", "");
        Store("image.rec", "kept");
        std::optional<CaughtFailure> failure = CatchFailure([&] {
            if (test.save)
                SaveWithFormatPlugIn(*Named("Record"), Pattern(32, 4, 2), Win("image.rec").c_str(),
                                     options_);
            else
                OpenWithFormatPlugIn(*Named("Record"), NewImage(), cache_, Win("image.rec").c_str(),
                                     options_);
        });
        std::istringstream log(Load("selectors.log"));
        std::string selectors, number;
        while (log >> number) selectors += (selectors.empty() ? "" : " ") + number;
        EXPECT_EQ(selectors, test.selectors);
        EXPECT_EQ(failure ? failure->code : 0, test.code);
        EXPECT_EQ(failure ? failure->message : 0, test.message);
        if (test.save && test.code != 0) {
            // The failed save must leave the old contents, even when the plug-in had already
            // reached its continue calls.
            EXPECT_EQ(Load("image.rec"), "kept");
        }
    }
}

// The band the recording plug-in offers lands in the image: byte i of it is i x 7.
TEST_F(FormatRunnersTest, ReadBandLandsInTheImage) {
    Store("image.rec", "");
    TImage& image = NewImage();
    OpenWithFormatPlugIn(*Named("Record"), image, cache_, Win("image.rec").c_str(), options_);
    ASSERT_EQ(image.GetDepth(), 32);
    // Pixel 1 of the first row starts at byte 3, so its red is 3 * 7 = 21. Rows are 12 bytes long,
    // so pixel 3 of the second row starts at byte 12 + 9 = 21, and its red is 147.
    EXPECT_EQ(Pixel(image, 1, 0), uint32_t{21} << 16 | 28 << 8 | 35);
    EXPECT_EQ(Pixel(image, 3, 1), uint32_t{147} << 16 | 154 << 8 | 161);
}

}  // namespace
