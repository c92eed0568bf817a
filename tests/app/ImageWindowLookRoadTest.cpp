// What the image window shows around an opened image at each zoom: the built program on a
// private X server, driven by keys, the frame read back from the server.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/app/ProgramDisplay.h"
#include "tests/app/ProgramRun.h"
#include "tests/winsys/x11/XvfbServer.h"

namespace {

using namespace program_test;

constexpr uint32_t kActiveCaption = 0x000080;
constexpr uint32_t kFace = 0xC0C0C0;
constexpr uint32_t kEdgeLine = 0x000000;
// How far around the image the pane is read; it stays inside the pane at 1:1 and 2:1.
constexpr int kBand = 60;

const Picture kImage = MakePicture(48, 36, [](int x, int y) {
    return static_cast<uint32_t>(0x20 + x * 4) << 16 | static_cast<uint32_t>(0x30 + y * 5) << 8 |
           static_cast<uint32_t>(0xE0 - x * 2);
});

Picture Enlarged(const Picture& picture, int factor) {
    return MakePicture(picture.width * factor, picture.height * factor,
                       [&](int x, int y) { return picture.At(x / factor, y / factor); });
}

// The band around the image shown at the corner: the pane's face colour, with one line
// along the image's right edge and one along its bottom edge meeting at the corner. The
// failure names the first pixel that differs.
std::string AroundImage(const Picture& frame, const Corner& at, const Picture& image) {
    const int right = at.x + image.width;
    const int bottom = at.y + image.height;
    for (int y = at.y - kBand; y < bottom + kBand; ++y) {
        for (int x = at.x - kBand; x < right + kBand; ++x) {
            if (x >= at.x && x < right && y >= at.y && y < bottom) continue;
            const bool line = (x == right && y >= at.y && y <= bottom) ||
                              (y == bottom && x >= at.x && x <= right);
            const uint32_t expected = line ? kEdgeLine : kFace;
            if (x < 0 || y < 0 || x >= frame.width || y >= frame.height)
                return "the band leaves the frame";
            if (frame.At(x, y) != expected) {
                char text[96];
                std::snprintf(text, sizeof text, "(%d, %d) from the image's corner is %06X",
                              x - at.x, y - at.y, frame.At(x, y));
                return text;
            }
        }
    }
    return "";
}

class ImageWindowLookRoad : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!server_.Start(error)) {
            if (std::getenv("CI") != nullptr) FAIL() << error;
            GTEST_SKIP() << error;
        }
        ASSERT_TRUE(display_.Open(server_.Name()));
        ASSERT_TRUE(WritePng(scratch_.Documents() + "/look.png", kImage));
        pid_ = StartProgram(VELMORA_PROGRAM, {}, scratch_, {}, server_.Name());
        ASSERT_NE(pid_, 0);
        ASSERT_TRUE(WaitUntil([&] {
            frame_ = display_.LargestTopLevel();
            return frame_ != 0 && display_.Grab(frame_).width > 600;
        })) << "no frame";
        ASSERT_TRUE(WaitUntil([&] { return Dialog() == 0; })) << "the start-up dialog stays";
    }

    void TearDown() override {
        if (pid_ != 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    Picture Frame() const { return display_.Grab(frame_); }

    // The mapped top-level window with a caption that is not the frame (a dialog); 0 when
    // none shows.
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

    // The image opened through File > Open, shown whole.
    void OpenImage() {
        const Picture frame = Frame();
        display_.Click(frame_, frame.width - 100, frame.height - 16);
        display_.Focus(frame_);
        display_.PressKeys({"Alt_L", "f"});
        display_.PressKeys({"o"});
        unsigned long dialog = 0;
        ASSERT_TRUE(WaitUntil([&] { return (dialog = Dialog()) != 0; })) << "no file dialog";
        display_.Focus(dialog);
        display_.PressKeys({"End"});
        for (int i = 0; i < 64; ++i) display_.PressKeys({"BackSpace"});
        display_.Type(Win32Path(scratch_.Documents() + "/look.png"));
        display_.PressKeys({"Return"});
        ASSERT_TRUE(WaitUntil([&] { return Dialog() == 0; })) << "the file dialog stays";
        ASSERT_TRUE(WaitUntil([&] { return FindImage(Frame(), kImage).size() == 1; }))
            << "the image not shown";
    }

    Scratch scratch_;
    XvfbServer server_;
    DisplayDriver display_;
    unsigned long frame_ = 0;
    pid_t pid_ = 0;
};

// At 1:1, zoomed in and zoomed out again, the pane shows its face colour all around the
// image and the image's edge lines; the lines of the larger image go with it.
TEST_F(ImageWindowLookRoad, ThePaneAroundTheImageShowsItsFaceAtEachZoom) {
    ASSERT_NO_FATAL_FAILURE(OpenImage());
    struct Case {
        const char* step;
        std::vector<std::string> keys;
        int factor;
    };
    const Case cases[] = {
        {"opened", {}, 1},
        {"zoomed in", {"i"}, 2},
        {"zoomed out again", {"o"}, 1},
    };
    for (const Case& c : cases) {
        if (!c.keys.empty()) {
            display_.Focus(frame_);
            display_.PressKeys({"Alt_L", "v"});
            display_.PressKeys(c.keys);
        }
        const Picture image = Enlarged(kImage, c.factor);
        std::string fault;
        EXPECT_TRUE(WaitUntil([&] {
            const Picture frame = Frame();
            const std::vector<Corner> found = FindImage(frame, image);
            fault = found.size() == 1
                        ? AroundImage(frame, found[0], image)
                        : "the image shows " + std::to_string(found.size()) + " times";
            return fault.empty();
        })) << c.step
            << ": " << fault;
    }
}

}  // namespace
