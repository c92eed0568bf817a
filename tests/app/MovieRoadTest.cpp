// Image sequences as a user meets them in the built program on a private X server, driven
// by keys and clicks alone: a numbered run of BMP files opened as one movie through the
// open dialog's type list, and played to its end.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/ProgramRoad.h"

namespace {

using namespace program_test;

constexpr int kFrames = 6;
constexpr int kWidth = 160;
constexpr int kHeight = 120;

// Frame n of the run: a gradient of its own colours.
Picture FramePicture(int n) {
    return MakePicture(kWidth, kHeight, [n](int x, int y) {
        return static_cast<uint32_t>(0x10 + n * 0x20) << 16 |
               (static_cast<uint32_t>(x + y) << 8 & 0xFF00) | static_cast<uint32_t>(0x80 + y);
    });
}

class MovieRoad : public ProgramRoad {
protected:
    void SetUp() override {
        ProgramRoad::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (int n = 1; n <= kFrames; ++n)
            WriteFile(Document("clip00" + std::to_string(n) + ".bmp"), BmpBytes(FramePicture(n)));
    }

    // File > Open of clip001.bmp as a BMP sequence, chosen in "Files of type", which ends
    // with the BMP sequence, the PNG sequence and all files; waits for frame 1.
    void OpenSequence(std::vector<Corner>& first) {
        Menu("f", "o");
        const unsigned long dialog = WaitForDialog("open dialog");
        ASSERT_NE(dialog, 0u);
        display_.Focus(dialog);
        display_.PressKeys({"Alt_L", "t"});
        for (const char* key : {"End", "Up", "Up"}) display_.PressKeys({key});
        TypeName(Win32Path(Document("clip001.bmp")));
        ASSERT_TRUE(WaitUntil([&] { return Dialog() == 0; })) << "the open dialog stays";
        ASSERT_TRUE(WaitUntil([&] { return (first = Shown(1)).size() == 1; }))
            << "frame 1 is not shown";
    }
    // Replaces the file dialog's "File name" by the text and presses Return.
    void TypeName(const std::string& text) const {
        display_.PressKeys({"Alt_L", "n"});
        display_.PressKeys({"End"});
        for (int i = 0; i < 80; ++i) display_.PressKeys({"BackSpace"});
        display_.Type(text);
        display_.PressKeys({"Return"});
    }
    // Where frame n shows in the frame window; none when it does not show once.
    std::vector<Corner> Shown(int n) const { return FindImage(Frame(), FramePicture(n)); }
};

TEST_F(MovieRoad, ANumberedRunOpensAsAMovieAndPlaysToItsLastFrame) {
    std::vector<Corner> first;
    ASSERT_NO_FATAL_FAILURE(OpenSequence(first));
    // Play sits at the controller's left end, below the movie and its margin.
    display_.Click(frame_, first[0].x + 22, first[0].y + kHeight + 15);
    EXPECT_TRUE(WaitUntil([&] { return Shown(kFrames).size() == 1; }))
        << "the last frame is not reached";
    // It stops there.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_EQ(Shown(kFrames).size(), 1u);
    EXPECT_TRUE(Shown(1).empty());
}

// Save As with the PNG sequence, the last entry of "Files of type": one PNG file a frame,
// numbered from 1, which the window then shows.
TEST_F(MovieRoad, SavingAsAPngSequenceWritesAFileAFrame) {
    std::vector<Corner> first;
    ASSERT_NO_FATAL_FAILURE(OpenSequence(first));
    Menu("f", "a");
    const unsigned long save = WaitForDialog("save dialog");
    ASSERT_NE(save, 0u);
    display_.Focus(save);
    display_.PressKeys({"Alt_L", "t"});
    display_.PressKeys({"End"});
    TypeName(Win32Path(Document("out.png")));
    ASSERT_TRUE(WaitUntil([&] { return Dialog() == 0; })) << "the save dialog stays";
    ASSERT_TRUE(WaitUntil([&] { return ReadPng(Document("out6.png")).width == kWidth; }))
        << "no last file";
    for (int n = 1; n <= kFrames; ++n) {
        const std::string name = "out" + std::to_string(n) + ".png";
        EXPECT_EQ(ReadPng(Document(name)).pixels, FramePicture(n).pixels) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(Document("out7.png")));
    EXPECT_FALSE(std::filesystem::exists(Document("out.png")));
}

}  // namespace
