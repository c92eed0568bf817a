// The enhancement dialog as a user meets it on an X display: the built program with a
// fresh configuration folder on a private X server, driven only by clicks and keys and
// checked only by the pixels its windows show.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>

#include "tests/app/ProgramDisplay.h"
#include "tests/app/ProgramRun.h"
#include "tests/winsys/x11/XvfbServer.h"

namespace {

using namespace program_test;

constexpr uint32_t kActiveCaption = 0x000080;
constexpr uint32_t kBlack = 0x000000;

// The dialog's client area and the places of its template that the road uses, in client
// coordinates.
constexpr int kDialogWidth = 460;
constexpr int kDialogHeight = 422;
constexpr Corner kResampleBox = {10, 212 + (20 - 13) / 2};  // the box of 'Resample'
constexpr int kBoxSize = 13;
constexpr int kBoxEdge = 2;
constexpr Corner kWidthField = {260 + 20, 40 + 11};
constexpr Corner kWidthUpArrow = {260 + 90 - 6, 40 + 5};
constexpr Corner kOkButton = {360 + 45, 384 + 13};

// A smooth image of 64 x 48 pixels of many colours, none of them the frame's greys; at
// 32 bits the dialog proposes no resampling for it.
const Picture kImage = MakePicture(64, 48, [](int x, int y) {
    return static_cast<uint32_t>(0x10 + x * 3) << 16 | static_cast<uint32_t>(0x20 + y * 4) << 8 |
           static_cast<uint32_t>(0xF0 - (x + y));
});

// A pixel of the image or of a resampling of it: coloured, and not a caption's blue.
bool IsImagePixel(uint32_t pixel) {
    const uint32_t red = pixel >> 16;
    const uint32_t green = pixel >> 8 & 0xFF;
    const uint32_t blue = pixel & 0xFF;
    return (red != green || green != blue) && pixel != kActiveCaption;
}

// The height of the image shown furthest right in the picture: the run of image pixels
// in the rightmost column that has any; 0 without one.
int ShownImageHeight(const Picture& picture) {
    for (int x = picture.width - 1; x >= 0; --x) {
        int longest = 0;
        int run = 0;
        for (int y = 0; y < picture.height; ++y) {
            run = IsImagePixel(picture.At(x, y)) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest > 0) return longest;
    }
    return 0;
}

class EnhanceDialogRoad : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!server_.Start(error)) {
            if (std::getenv("CI") != nullptr) FAIL() << error;
            GTEST_SKIP() << error;
        }
        ASSERT_TRUE(display_.Open(server_.Name()));
        WriteFile(Document("enhance.bmp"), BmpBytes(kImage));
        pid_ = StartProgram(VELMORA_PROGRAM, {}, scratch_, {}, server_.Name());
        ASSERT_NE(pid_, 0);
        ASSERT_TRUE(WaitUntil([&] {
            frame_ = display_.LargestTopLevel();
            return frame_ != 0 && display_.Grab(frame_).width > 600;
        })) << "no frame";
        ASSERT_TRUE(WaitUntil([&] { return Dialog() == 0; })) << "the start-up dialog stays";
    }

    // A run that stopped early leaves no program behind.
    void TearDown() override {
        if (pid_ != 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    std::string Document(const std::string& name) const {
        return scratch_.Documents() + "/" + name;
    }
    Picture Frame() const { return display_.Grab(frame_); }

    // The mapped top-level window with an active caption that is not the frame; 0 when none.
    unsigned long Dialog() const {
        for (unsigned long window : display_.MappedTopLevels()) {
            if (window == frame_) continue;
            const Picture picture = display_.Grab(window);
            if (picture.height > 8 && picture.width > 100 &&
                picture.At(picture.width / 2, 5) == kActiveCaption)
                return window;
        }
        return 0;
    }

    unsigned long WaitForDialog(const char* what) {
        unsigned long dialog = 0;
        EXPECT_TRUE(WaitUntil([&] { return (dialog = Dialog()) != 0; })) << "no " << what;
        return dialog;
    }

    // File > Open with the path typed into its dialog.
    void OpenDocument(const std::string& path) {
        display_.Focus(frame_);
        display_.PressKeys({"Alt_L", "f"});
        display_.PressKeys({"o"});
        const unsigned long dialog = WaitForDialog("file dialog");
        ASSERT_NE(dialog, 0u);
        display_.Focus(dialog);
        display_.PressKeys({"End"});
        for (int i = 0; i < 64; ++i) display_.PressKeys({"BackSpace"});
        display_.Type(Win32Path(path));
        display_.PressKeys({"Return"});
        ASSERT_TRUE(WaitUntil([&] { return Dialog() == 0; })) << "the file dialog stays";
    }

    // Where the client area of the enhancement dialog starts in its window's pixels: the
    // frame is as wide on every side but the caption's.
    void FindClientArea(unsigned long dialog) {
        const Picture shown = display_.Grab(dialog);
        const int border = (shown.width - kDialogWidth) / 2;
        client_ = {border, shown.height - kDialogHeight - border};
    }
    void ClickInDialog(unsigned long dialog, Corner at) const {
        display_.Click(dialog, client_.x + at.x, client_.y + at.y);
    }
    // The black pixels inside the edge of the Resample box: its tick.
    int ResampleTickInk(unsigned long dialog) const {
        const Picture shown = display_.Grab(dialog);
        if (shown.width < client_.x + kDialogWidth) return -1;
        int ink = 0;
        for (int y = kBoxEdge; y < kBoxSize - kBoxEdge; ++y)
            for (int x = kBoxEdge; x < kBoxSize - kBoxEdge; ++x)
                ink += shown.At(client_.x + kResampleBox.x + x, client_.y + kResampleBox.y + y) ==
                       kBlack;
        return ink;
    }

    Scratch scratch_;
    XvfbServer server_;
    DisplayDriver display_;
    unsigned long frame_ = 0;
    pid_t pid_ = 0;
    Corner client_;
};

// Image > Image Mode: a click ticks Resample, which proposes 256 x 192; the width typed as
// 127 and stepped up once makes 128, the height follows to 96; OK resamples the image, and
// the image window shows it at its new height.
TEST_F(EnhanceDialogRoad, ResampleTicksAndTheNewSizeReachesTheImageWindow) {
    ASSERT_NO_FATAL_FAILURE(OpenDocument(Document("enhance.bmp")));
    ASSERT_TRUE(WaitUntil([&] { return FindImage(Frame(), kImage).size() == 1; }))
        << "the image is not shown";
    EXPECT_EQ(ShownImageHeight(Frame()), kImage.height);
    display_.Focus(frame_);
    display_.PressKeys({"Alt_L", "i"});
    display_.PressKeys({"m"});
    const unsigned long dialog = WaitForDialog("enhancement dialog");
    ASSERT_NE(dialog, 0u);
    FindClientArea(dialog);
    ASSERT_TRUE(WaitUntil([&] { return ResampleTickInk(dialog) == 0; }))
        << "Resample is ticked at first";

    ClickInDialog(dialog, {kResampleBox.x + kBoxSize / 2, kResampleBox.y + kBoxSize / 2});
    EXPECT_TRUE(WaitUntil([&] { return ResampleTickInk(dialog) > 10; })) << "no tick";

    ClickInDialog(dialog, kWidthField);
    display_.PressKeys({"Home"});
    display_.PressKeys({"Shift_L", "End"});
    display_.Type("127");
    ClickInDialog(dialog, kWidthUpArrow);
    ClickInDialog(dialog, kOkButton);
    ASSERT_TRUE(WaitUntil([&] { return Dialog() == 0; })) << "the dialog stays";

    EXPECT_TRUE(WaitUntil([&] { return ShownImageHeight(Frame()) == 96; }))
        << "the image window shows an image " << ShownImageHeight(Frame()) << " pixels high";
    EXPECT_TRUE(FindImage(Frame(), kImage).empty()) << "the original image is still shown";
}

}  // namespace
