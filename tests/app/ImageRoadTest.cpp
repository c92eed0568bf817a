// The image module's road as a new user takes it: the built program started with a fresh
// configuration folder on a private X server and driven only by keys typed and clicks given
// to its windows; the files it saves are checked by readers of their own (libpng, and a Python
// script for the BMP file).
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/EnhancementDialogPlaces.h"
#include "tests/app/ProgramRoad.h"

namespace {

using namespace program_test;

// Two small images of colours that differ pixel to pixel and from the frame's greys.
const Picture kPngImage = MakePicture(48, 36, [](int x, int y) {
    return static_cast<uint32_t>(0x20 + x * 4) << 16 | static_cast<uint32_t>(0x30 + y * 5) << 8 |
           static_cast<uint32_t>(0xE0 - x * 2);
});
const Picture kBmpImage = MakePicture(40, 30, [](int x, int y) {
    return static_cast<uint32_t>(0xF0 - y * 6) << 16 | static_cast<uint32_t>(0x10 + x * 5) << 8 |
           static_cast<uint32_t>(0x50 + (x + y) * 2);
});

Picture Inverted(const Picture& picture) {
    return MakePicture(picture.width, picture.height,
                       [&](int x, int y) { return ~picture.At(x, y) & 0xFFFFFF; });
}

// The largest difference of one channel between the pictures' pixels; 256 when their
// sizes differ.
int LargestChannelDifference(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size())
        return 256;
    int largest = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        for (int shift : {0, 8, 16}) {
            const int one = static_cast<int>(a.pixels[i] >> shift & 0xFF);
            const int other = static_cast<int>(b.pixels[i] >> shift & 0xFF);
            largest = std::max(largest, std::abs(one - other));
        }
    return largest;
}

size_t CountColours(const Picture& picture) {
    return std::set<uint32_t>(picture.pixels.begin(), picture.pixels.end()).size();
}

// What libpng reads from a PNG file: its header and its pixels as 0xRRGGBB.
struct PngFile {
    uint32_t width = 0;
    uint32_t height = 0;
    int bitDepth = 0;
    int colorType = -1;
    Picture picture;
};

PngFile ReadPngFile(const std::string& path) {
    PngFile file;
    FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return file;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, in);
        png_read_info(png, info);
        file.width = png_get_image_width(png, info);
        file.height = png_get_image_height(png, info);
        file.bitDepth = png_get_bit_depth(png, info);
        file.colorType = png_get_color_type(png, info);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(in);
    file.picture = ReadPng(path);
    return file;
}

// The Python reader's view of a BMP file: its size and bits, and its rows from the top.
struct BmpFile {
    int width = 0;
    int height = 0;
    int bits = 0;
    Picture picture;
    std::string error;
};

BmpFile ReadBmpWithPython(const std::string& path) {
    BmpFile file;
    const std::string command = "python3 " VELMORA_BMP_READER " '" + path + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (pipe == nullptr) {
        file.error = "python3 did not start";
        return file;
    }
    std::string output;
    char chunk[4096];
    while (size_t count = std::fread(chunk, 1, sizeof chunk, pipe.get()))
        output.append(chunk, count);
    std::istringstream lines(output);
    if (!(lines >> file.width >> file.height >> file.bits)) {
        file.error = output;
        return file;
    }
    file.picture.width = file.width;
    file.picture.height = file.height;
    std::string pixel;
    while (lines >> pixel) file.picture.pixels.push_back(std::stoul(pixel, nullptr, 16));
    if (file.picture.pixels.size() != static_cast<size_t>(file.width) * file.height)
        file.error = "rows of the wrong length: " + output.substr(0, 200);
    return file;
}

class ImageRoad : public ProgramRoad {
protected:
    void SetUp() override {
        ProgramRoad::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(WritePng(Document("road.png"), kPngImage));
        WriteFile(Document("road.bmp"), BmpBytes(kBmpImage));
    }

    // Waits for the frame to show the image whole, as often as given.
    void ExpectShown(const Picture& image, size_t times, const char* what) {
        EXPECT_TRUE(WaitUntil([&] { return FindImage(Frame(), image).size() == times; }))
            << what << " not shown";
    }

    // Undo, or Redo after an undo, by its shortcut: with a command's name in it the item
    // keeps no access key.
    void UndoByShortcut() {
        ActivateFrame();
        display_.PressKeys({"Control_L", "z"});
    }

    // The resampling runs beside the user's input and Save As is disabled until it ends: a
    // user who finds the item grey closes the menu and tries again, then cancels the dialog.
    void WaitForSaveAs() {
        for (int attempt = 0; attempt < 20; ++attempt) {
            Menu("f", "a");
            if (WaitUntil([&] { return Dialog() != 0; }, std::chrono::seconds(1))) {
                display_.PressKeys({"Escape"});
                ASSERT_TRUE(WaitUntil([&] { return Dialog() == 0; })) << "Save As stays";
                return;
            }
            display_.PressKeys({"Escape"});
            display_.PressKeys({"Escape"});
        }
        FAIL() << "Save As stays disabled";
    }

    void ExpectCleanEnd() {
        int status = 0;
        const bool ended = WaitForExit(pid_, status);
        pid_ = 0;
        ASSERT_TRUE(ended) << "the program did not end";
        const std::string errors = ReadFile(scratch_.ErrorLog());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << errors;
        EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
    }
};

// Opened through File > Open, shown whole, inverted through Filter..., undone and redone,
// saved through File > Save As in both formats by the names typed (each type follows the
// name's extension), then resampled and reduced to 8 bits through Image Mode... and saved
// again in both formats.
TEST_F(ImageRoad, OpensAndSavesImagesByTheKeysOfANewUser) {
    ASSERT_NO_FATAL_FAILURE(FileDialog("o", Document("road.png")));
    ExpectShown(kPngImage, 1, "the PNG image");
    ASSERT_NO_FATAL_FAILURE(FileDialog("o", Document("road.bmp")));
    ExpectShown(kBmpImage, 1, "the BMP image");

    // The chooser opens on the only filter, the invert filter; Return takes it.
    const Picture inverted = Inverted(kBmpImage);
    Menu("i", "f");
    const unsigned long chooser = WaitForDialog("filter chooser");
    ASSERT_NE(chooser, 0u);
    display_.Focus(chooser);
    display_.PressKeys({"Return"});
    ASSERT_TRUE(WaitUntil([&] { return Dialog() == 0; })) << "the chooser stays";
    ExpectShown(inverted, 1, "the inverted image");
    UndoByShortcut();
    ExpectShown(kBmpImage, 1, "the image after the undo");
    UndoByShortcut();
    ExpectShown(inverted, 1, "the image after the redo");

    ASSERT_NO_FATAL_FAILURE(FileDialog("a", Document("saved.png")));
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(Document("saved.png")); }));
    ASSERT_NO_FATAL_FAILURE(FileDialog("a", Document("saved.bmp")));
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(Document("saved.bmp")); }));

    // Image Mode...: resampled to twice the width (the height follows), 8 bits in an
    // adaptive palette, dithered.
    Menu("i", "m");
    const unsigned long dialog = WaitForDialog("enhancement dialog");
    ASSERT_NE(dialog, 0u);
    ASSERT_NO_FATAL_FAILURE(ResampleToWidth(display_, dialog, "79"));
    // The depths' list drops; 8 bits is its fourth item.
    ClickInEnhancementDialog(display_, dialog, kDepthPopup);
    display_.PressKeys({"Home"});
    for (int i = 0; i < 3; ++i) display_.PressKeys({"Down"});
    display_.PressKeys({"Return"});
    // At 8 bits Dither takes part, ticked as proposed.
    ASSERT_TRUE(WaitUntil([&] { return BoxInk(display_, dialog, kDitherBox) > kTickInk; }))
        << "Dither is not ticked at 8 bits";
    ClickInEnhancementDialog(display_, dialog, kAdaptivePaletteButton);
    ClickInEnhancementDialog(display_, dialog, kOkButton);
    ASSERT_TRUE(WaitUntil([&] { return Dialog() == 0; })) << "the enhancement dialog stays";
    ASSERT_NO_FATAL_FAILURE(WaitForSaveAs());

    // The window shows what the saved files hold: the inverted image at twice its size in
    // at most 256 colours, each near the colour it had.
    ASSERT_NO_FATAL_FAILURE(FileDialog("a", Document("mode.png")));
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(Document("mode.png")); }));
    const PngFile mode = ReadPngFile(Document("mode.png"));
    EXPECT_EQ(mode.width, 80u);
    EXPECT_EQ(mode.height, 60u);
    EXPECT_EQ(mode.bitDepth, 8);
    EXPECT_EQ(mode.colorType, PNG_COLOR_TYPE_PALETTE);
    EXPECT_LE(CountColours(mode.picture), 256u);
    EXPECT_GT(CountColours(mode.picture), 64u) << "too few colours for an adaptive palette";
    EXPECT_LE(LargestChannelDifference(mode.picture, Enlarged(inverted, 2)), 16);
    ExpectShown(mode.picture, 1, "the enhanced image");
    ASSERT_NO_FATAL_FAILURE(FileDialog("a", Document("mode.bmp")));
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(Document("mode.bmp")); }));

    display_.Focus(frame_);
    display_.PressKeys({"Alt_L", "F4"});
    ExpectCleanEnd();

    // Both files hold the image as the window showed it after the redo.
    const PngFile png = ReadPngFile(Document("saved.png"));
    EXPECT_EQ(png.width, 40u);
    EXPECT_EQ(png.height, 30u);
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(png.picture.pixels, inverted.pixels);
    const BmpFile bmp = ReadBmpWithPython(Document("saved.bmp"));
    ASSERT_EQ(bmp.error, "");
    EXPECT_EQ(bmp.width, 40);
    EXPECT_EQ(bmp.height, 30);
    EXPECT_EQ(bmp.bits, 24);
    EXPECT_EQ(bmp.picture.pixels, inverted.pixels);
    const BmpFile modeBmp = ReadBmpWithPython(Document("mode.bmp"));
    ASSERT_EQ(modeBmp.error, "");
    EXPECT_EQ(modeBmp.bits, 8);
    EXPECT_EQ(modeBmp.picture.pixels, mode.picture.pixels);
}

}  // namespace
