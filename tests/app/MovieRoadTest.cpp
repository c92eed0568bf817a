// Image sequences as a user meets them in the built program on a private X server, driven
// by keys and clicks alone: a numbered run of BMP files opened as one movie through the
// open dialog's type list, played to its end and stepped, and saved as PNG sequences and
// AVI movies through the save dialog's type list and its options.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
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
    // with the AVI movie, the BMP sequence, the PNG sequence and all files; waits for
    // frame 1.
    void OpenSequence(std::vector<Corner>& first) { OpenMovie("clip001.bmp", 2, first); }
    // File > Open of the document with the type `up` entries above the last.
    void OpenMovie(const std::string& name, int up, std::vector<Corner>& first) {
        Menu("f", "o");
        const unsigned long dialog = WaitForDialog("open dialog");
        ASSERT_NE(dialog, 0u);
        display_.Focus(dialog);
        display_.PressKeys({"Alt_L", "t"});
        display_.PressKeys({"End"});
        for (int i = 0; i < up; ++i) display_.PressKeys({"Up"});
        TypeName(Win32Path(Document(name)));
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
    bool IsMapped(unsigned long window) const {
        for (unsigned long each : display_.MappedTopLevels())
            if (each == window) return true;
        return false;
    }
    // Whether frame n shows at the corner.
    bool ShownAt(int n, Corner corner) const {
        for (const Corner at : Shown(n))
            if (at.x == corner.x && at.y == corner.y) return true;
        return false;
    }
    // Where frame n shows in the frame window; none when it does not show once.
    std::vector<Corner> Shown(int n) const { return FindImage(Frame(), FramePicture(n)); }

    // File > Save As with the type `up` entries above the last of "Save as type"; then,
    // when `options` is given, Options... and `options` answers the dialog it opens
    // (focused); then the name.
    void SaveAs(int up, const std::function<void()>& options, const std::string& name) {
        Menu("f", "a");
        const unsigned long save = WaitForDialog("save dialog");
        ASSERT_NE(save, 0u);
        display_.Focus(save);
        display_.PressKeys({"Alt_L", "t"});
        display_.PressKeys({"End"});
        for (int i = 0; i < up; ++i) display_.PressKeys({"Up"});
        if (options) {
            display_.PressKeys({"Alt_L", "o"});
            unsigned long asked = 0;
            ASSERT_TRUE(WaitUntil([&] { return (asked = Dialog()) != 0 && asked != save; }))
                << "Options... opens no dialog";
            display_.Focus(asked);
            options();
            ASSERT_TRUE(WaitUntil([&] { return !IsMapped(asked); })) << "the options stay";
            display_.Focus(save);
        }
        TypeName(Win32Path(Document(name)));
        ASSERT_TRUE(WaitUntil([&] { return Dialog() == 0; })) << "the save dialog stays";
    }
};

// read_avi.py's listing of an AVI file's first video stream and one of its frames.
struct ListedMovie {
    int frames = 0;
    int rate = 0;
    int scale = 0;
    int width = 0;
    int height = 0;
    int bits = 0;
    std::vector<uint32_t> pixels;
};

ListedMovie ListMovie(const std::string& path, int frame) {
    ListedMovie listed;
    const std::string command = std::string("python3 ") + VELMORA_AVI_READER + " '" + path +
                                "' " + std::to_string(frame);
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (pipe == nullptr) return listed;
    std::string text;
    char buffer[4096];
    while (size_t read = std::fread(buffer, 1, sizeof buffer, pipe.get())) text.append(buffer, read);
    std::istringstream in(text);
    in >> listed.frames >> listed.rate >> listed.scale >> listed.width >> listed.height >>
        listed.bits;
    std::string pixel;
    while (in >> pixel) listed.pixels.push_back(static_cast<uint32_t>(std::stoul(pixel, nullptr, 16)));
    return listed;
}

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
    // The slider, right of Stop, takes the keys once clicked: clicked at its left end it
    // shows frame 1, and its arrows step a frame forward and back.
    display_.Drag(frame_, {first[0].x + 152, first[0].y + kHeight + 15},
                  {first[0].x + 140, first[0].y + kHeight + 15});
    EXPECT_TRUE(WaitUntil([&] { return Shown(1).size() == 1; })) << "the click shows no frame 1";
    struct Step {
        const char* key;
        int frame;
    };
    for (const Step step : {Step{"Right", 2}, Step{"Right", 3}, Step{"Left", 2}}) {
        display_.PressKeys({step.key});
        EXPECT_TRUE(WaitUntil([&] { return Shown(step.frame).size() == 1; }))
            << step.key << " does not show frame " << step.frame;
    }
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

// The sequence's options dialog takes the first file's number; the numbers are padded to
// the width of the last.
TEST_F(MovieRoad, APngSequenceStartsAtTheNumberTypedInItsOptions) {
    std::vector<Corner> first;
    ASSERT_NO_FATAL_FAILURE(OpenSequence(first));
    ASSERT_NO_FATAL_FAILURE(SaveAs(0, [&] {
        // The number's field: 100 pixels wide from 185 right of the client area's left,
        // 20 tall from 12 below its top; the area is 110 tall above the lower border.
        const unsigned long asked = Dialog();
        const Picture shown = display_.Grab(asked);
        const int border = 2;
        display_.Click(asked, border + 235, shown.height - border - 110 + 22);
        display_.PressKeys({"End"});
        for (int i = 0; i < 10; ++i) display_.PressKeys({"BackSpace"});
        display_.Type("7");
        display_.PressKeys({"Return"});
    }, "run.png"));
    ASSERT_TRUE(WaitUntil([&] { return ReadPng(Document("run12.png")).width == kWidth; }))
        << "no last file";
    for (int n = 1; n <= kFrames; ++n) {
        // Numbered as wide as the last number.
        const std::string name = (n + 6 < 10 ? "run0" : "run") + std::to_string(n + 6) + ".png";
        EXPECT_EQ(ReadPng(Document(name)).pixels, FramePicture(n).pixels) << name;
    }
    for (const char* name : {"run06.png", "run13.png", "run7.png", "run1.png"})
        EXPECT_FALSE(std::filesystem::exists(Document(name))) << name;
}

// Full frames are the frames' own pixels, in a file another reader walks.
TEST_F(MovieRoad, AnAviOfFullFramesHoldsEachFrame) {
    std::vector<Corner> first;
    ASSERT_NO_FATAL_FAILURE(OpenSequence(first));
    ASSERT_NO_FATAL_FAILURE(SaveAs(2, [&] { display_.PressKeys({"Return"}); }, "clip.avi"));
    ListedMovie listed;
    ASSERT_TRUE(WaitUntil([&] { return (listed = ListMovie(Document("clip.avi"), 2)).frames > 0; }))
        << "no movie to read";
    EXPECT_EQ(listed.frames, kFrames);
    EXPECT_EQ(listed.rate, 10);
    EXPECT_EQ(listed.scale, 1);
    EXPECT_EQ(listed.width, kWidth);
    EXPECT_EQ(listed.height, kHeight);
    EXPECT_EQ(listed.pixels, FramePicture(3).pixels);
}

// Frames written through the run-length compressor show again as they were.
TEST_F(MovieRoad, AnAviOfCompressedFramesShowsTheSameFramesAgain) {
    std::vector<Corner> first;
    ASSERT_NO_FATAL_FAILURE(OpenSequence(first));
    ASSERT_NO_FATAL_FAILURE(SaveAs(2, [&] {
        display_.PressKeys({"Down"});
        display_.PressKeys({"Return"});
    }, "packed.avi"));
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(Document("packed.avi")); }));
    // The walker reads uncompressed frames only.
    EXPECT_EQ(ListMovie(Document("packed.avi"), 0).frames, 0) << "the frames are stored whole";
    // The document is the saved file now: a copy of it opens as a new one.
    std::filesystem::copy_file(Document("packed.avi"), Document("copy.avi"));
    display_.Click(frame_, first[0].x + 22, first[0].y + kHeight + 15);
    ASSERT_TRUE(WaitUntil([&] { return Shown(1).empty(); })) << "the movie does not play";
    std::vector<Corner> again;
    // Out of the way of the new window, by its caption.
    display_.Drag(frame_, {first[0].x - 100, first[0].y - 22}, {first[0].x + 400, first[0].y + 200});
    ASSERT_TRUE(WaitUntil([&] { return ShownAt(kFrames, {first[0].x + 500, first[0].y + 222}); }))
        << "the movie does not move";
    ASSERT_NO_FATAL_FAILURE(OpenMovie("copy.avi", 3, again));
    display_.Click(frame_, again[0].x + 22, again[0].y + kHeight + 15);
    EXPECT_TRUE(WaitUntil([&] { return ShownAt(kFrames, again[0]); }))
        << "the last frame is not reached";
}

}  // namespace
