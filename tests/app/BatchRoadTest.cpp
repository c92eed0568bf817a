// The batch queue as a user drives it in the built program on a private X server, by keys
// and clicks alone: three files queued, two jobs given their settings and an output format
// of their own, the queue launched; the rows are read off the screen and the outputs back
// beside their sources. (The
// program names files by extension, so the preferences offer no title prefix: the outputs
// differ from their sources by the format they are saved in.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/ProgramRoad.h"

namespace {

using namespace program_test;

const Picture kBitmap = MakePicture(24, 16, [](int x, int y) {
    return static_cast<uint32_t>(0x20 + x * 9) << 16 | static_cast<uint32_t>(0x30 + y * 12) << 8 |
           static_cast<uint32_t>(0xE0 - x * 3);
});
const Picture kPng = MakePicture(20, 12, [](int x, int y) {
    return static_cast<uint32_t>(x * 11) << 16 | static_cast<uint32_t>(0xF0 - y * 9) << 8 |
           static_cast<uint32_t>(0x40 + x + y);
});

// Client sizes of the windows the road clicks in, and the places it clicks, in client
// coordinates: the queue window and a job's settings dialog.
constexpr Corner kQueueSize = {1000, 300};
constexpr Corner kAddButton = {8 + 40, 262 + 13};
constexpr Corner kSettingsButton = {284 + 50, 262 + 13};
constexpr Corner kLaunchButton = {904 + 44, 262 + 13};
constexpr int kFirstRowTop = 28;
constexpr int kRowHeight = 16;
constexpr Corner kSettingsSize = {420, 360};
constexpr Corner kEnhanceRadio = {10 + 135 + 10, 8 + 4 + 10};
constexpr Corner kFilterRadio = {10 + 260 + 10, 8 + 4 + 10};
constexpr Corner kDepthPopup = {10 + 95 + 40, 44 + 104 + 10};
constexpr Corner kFirstFilter = {10 + 60, 44 + 8};
constexpr Corner kFormatPopup = {85 + 60, 282 + 10};
constexpr Corner kSettingsOk = {320 + 45, 322 + 13};

// Where the client area starts in a window's pixels: the frame is as wide on every side
// but the caption's.
Corner ClientOrigin(const Picture& shown, Corner size) {
    const int border = (shown.width - size.x) / 2;
    return {border, shown.height - size.y - border};
}

// The pixels of read_bmp.py's listing of a BMP file: width, height, bits and the colours.
struct ListedBitmap {
    int width = 0;
    int height = 0;
    int bits = 0;
    std::vector<uint32_t> pixels;
};

ListedBitmap ListBitmap(const std::string& path) {
    ListedBitmap listed;
    const std::string command = std::string("python3 ") + VELMORA_BMP_READER + " '" +
                                path + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (pipe == nullptr) return listed;
    std::string text;
    char buffer[4096];
    while (size_t read = std::fread(buffer, 1, sizeof buffer, pipe.get())) text.append(buffer, read);
    std::istringstream in(text);
    in >> listed.width >> listed.height >> listed.bits;
    std::string pixel;
    while (in >> pixel) listed.pixels.push_back(static_cast<uint32_t>(std::stoul(pixel, nullptr, 16)));
    return listed;
}

int Distance(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift : {0, 8, 16}) {
        const int difference = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
        worst = std::max(worst, std::abs(difference));
    }
    return worst;
}

// The list's white paper in the queue's client area, and where its status column starts
// (the name and output columns lie before it).
constexpr int kPaperLeft = 8;
constexpr int kPaperRight = 992;
constexpr int kPaperBottom = 248;
constexpr int kStatusLeft = 308;
// Words are set apart by wider gaps than letters.
constexpr int kWordGap = 5;

// The lines of text a column of the list shows, top to bottom, each as its words: the
// shape of each word's ink, row by row, so that one word drawn at two places compares
// equal.
using Word = std::vector<std::string>;
struct ShownLines {
    std::vector<std::vector<Word>> lines;
    bool paperIsWhite = true;  // every pixel of the column outside the lines
};

ShownLines ReadColumn(const Picture& shown, Corner origin, int left, int right) {
    const auto pixel = [&](int x, int y) {
        return shown.pixels[static_cast<size_t>((origin.y + y) * shown.width + origin.x + x)];
    };
    const auto ink = [&](int x, int y) { return (pixel(x, y) >> 8 & 0xFF) < 0xC0; };
    const auto inkedRow = [&](int y, int from, int to) {
        for (int x = from; x < to; ++x)
            if (ink(x, y)) return true;
        return false;
    };
    ShownLines read;
    for (int y = kFirstRowTop; y < kPaperBottom; ++y) {
        if (!inkedRow(y, left, right)) {
            for (int x = left; x < right; ++x) read.paperIsWhite &= pixel(x, y) == 0xFFFFFF;
            continue;
        }
        int bottom = y;
        while (bottom < kPaperBottom && inkedRow(bottom, left, right)) ++bottom;
        std::vector<Word> words;
        for (int x = left; x < right;) {
            const auto inkedColumn = [&](int column) {
                for (int row = y; row < bottom; ++row)
                    if (ink(column, row)) return true;
                return false;
            };
            if (!inkedColumn(x)) {
                ++x;
                continue;
            }
            int end = x;
            for (int blank = 0; end < right && blank < kWordGap; ++end)
                blank = inkedColumn(end) ? 0 : blank + 1;
            end -= kWordGap;
            Word word;
            for (int row = y; row < bottom; ++row) {
                std::string columns;
                for (int column = x; column < end; ++column) columns += ink(column, row) ? '#' : '.';
                if (columns.find('#') != std::string::npos) word.push_back(columns);
            }
            words.push_back(word);
            x = end;
        }
        read.lines.push_back(words);
        y = bottom;
    }
    return read;
}

class BatchRoad : public ProgramRoad {
protected:
    void SetUp() override {
        // The program starts in the documents folder, where the file chooser opens.
        std::filesystem::create_directories(Document(""));
        const std::filesystem::path here = std::filesystem::current_path();
        std::filesystem::current_path(Document(""));
        ProgramRoad::SetUp();
        std::filesystem::current_path(here);
        if (IsSkipped() || HasFatalFailure()) return;
        WriteFile(Document("a.bmp"), BmpBytes(kBitmap));
        ASSERT_TRUE(WritePng(Document("b.png"), kPng));
        WriteFile(Document("c.txt"), "no image\n");
    }
    void ClickIn(unsigned long window, Corner size, Corner at) const {
        const Corner origin = ClientOrigin(display_.Grab(window), size);
        display_.Click(window, origin.x + at.x, origin.y + at.y);
    }
    void DoubleClickIn(unsigned long window, Corner size, Corner at) const {
        const Corner origin = ClientOrigin(display_.Grab(window), size);
        display_.DoubleClick(window, origin.x + at.x, origin.y + at.y);
    }
    // A dialog other than the one given.
    unsigned long WaitForOther(unsigned long other, const std::string& what) const {
        unsigned long dialog = 0;
        const bool shown = WaitUntil([&] {
            dialog = Dialog();
            return dialog != 0 && dialog != other;
        });
        EXPECT_TRUE(shown) << "no " << what;
        return shown ? dialog : 0;
    }
    // The 'FORM' pop-up opened and the keys pressed in its list, then Return.
    void ChooseFormat(unsigned long settings, const std::vector<std::string>& keys) const {
        ClickIn(settings, kSettingsSize, kFormatPopup);
        Settle();
        for (const std::string& key : keys) display_.PressKeys({key});
        display_.PressKeys({"Return"});
        Settle();
    }
    ShownLines ReadQueueColumn(unsigned long queue, int left, int right) const {
        const Picture shown = display_.Grab(queue);
        return ReadColumn(shown, ClientOrigin(shown, kQueueSize), left, right);
    }
    // The queue shows one name per row, on white, after a dialog closed over it.
    void ExpectNamesShown(unsigned long queue, size_t rows, const std::string& when) const {
        Settle();
        const ShownLines names = ReadQueueColumn(queue, kPaperLeft, kStatusLeft);
        EXPECT_EQ(names.lines.size(), rows) << when;
        EXPECT_TRUE(names.paperIsWhite) << when;
    }
    void Settle() const { std::this_thread::sleep_for(std::chrono::milliseconds(500)); }
    // The first click on an inactive window only activates it: one on the column headers.
    void ActivateQueue(unsigned long queue) const {
        ClickIn(queue, kQueueSize, {300, 15});
        Settle();
    }
};

TEST_F(BatchRoad, QueuedFilesAreEnhancedAndFilteredBesideTheirSources) {
    // File > Batch Processing...; Add... queues the three files, each typed and added.
    Menu("f", "b");
    const unsigned long queue = WaitForDialog("batch window");
    ASSERT_NE(queue, 0u);
    Settle();
    ActivateQueue(queue);
    ClickIn(queue, kQueueSize, kAddButton);
    const unsigned long chooser = WaitForOther(queue, "file chooser");
    ASSERT_NE(chooser, 0u);
    Settle();
    display_.Focus(chooser);
    for (const char* name : {"b.png", "a.bmp", "c.txt"}) {
        display_.PressKeys({"Alt_L", "n"});
        display_.PressKeys({"End"});
        for (int i = 0; i < 16; ++i) display_.PressKeys({"BackSpace"});
        display_.Type(name);
        display_.PressKeys({"Alt_L", "a"});
        Settle();
    }
    // Close, the first button after the name field, the two lists and the two boxes.
    display_.PressKeys({"Alt_L", "n"});
    for (int i = 0; i < 5; ++i) display_.PressKeys({"Tab"});
    Settle();
    display_.PressKeys({"Return"});
    ASSERT_TRUE(WaitUntil([&] { return Dialog() != chooser; })) << "the chooser stays";
    Settle();

    // Row 1 (b.png): Enhance at 8 bits (adaptive and dithered as proposed for such a
    // depth), saved through the BMP format (the writer before PNG).
    ActivateQueue(queue);
    ClickIn(queue, kQueueSize, {60, kFirstRowTop + kRowHeight / 2});
    ClickIn(queue, kQueueSize, kSettingsButton);
    unsigned long settings = WaitForOther(queue, "settings of row 1");
    ASSERT_NE(settings, 0u);
    Settle();
    ChooseFormat(settings, {"End", "Up"});
    ClickIn(settings, kSettingsSize, kEnhanceRadio);
    Settle();
    ClickIn(settings, kSettingsSize, kDepthPopup);
    Settle();
    display_.PressKeys({"Up"});
    display_.PressKeys({"Up"});
    display_.PressKeys({"Return"});
    Settle();
    ClickIn(settings, kSettingsSize, kSettingsOk);
    ASSERT_TRUE(WaitUntil([&] { return Dialog() != settings; })) << "the settings of row 1 stay";
    ExpectNamesShown(queue, 3, "after the settings of row 1");

    // Row 2 (a.bmp): the invert filter, chosen by a double click in the list of filters,
    // saved through the PNG format (the last writer).
    ActivateQueue(queue);
    ClickIn(queue, kQueueSize, {60, kFirstRowTop + kRowHeight + kRowHeight / 2});
    ClickIn(queue, kQueueSize, kSettingsButton);
    settings = WaitForOther(queue, "settings of row 2");
    ASSERT_NE(settings, 0u);
    Settle();
    ChooseFormat(settings, {"End"});
    ClickIn(settings, kSettingsSize, kFilterRadio);
    Settle();
    DoubleClickIn(settings, kSettingsSize, kFirstFilter);
    ASSERT_TRUE(WaitUntil([&] { return Dialog() != settings; })) << "the settings of row 2 stay";
    ExpectNamesShown(queue, 3, "after the settings of row 2");

    ActivateQueue(queue);
    ClickIn(queue, kQueueSize, kLaunchButton);
    EXPECT_TRUE(WaitUntil([&] {
        const std::vector<std::string> names = ListFolder(Document(""));
        return names.size() == 5;
    }, std::chrono::seconds(60))) << "no outputs";
    Settle();

    // The rows as shown: the two jobs "Done in M minutes S seconds", the same words but
    // for the times; the third "Failed: ... (code C) (M minutes S seconds)", whose
    // elapsed time shows the same "minutes" as the done rows.
    ExpectNamesShown(queue, 3, "after the run");
    const ShownLines status = ReadQueueColumn(queue, kStatusLeft, kPaperRight);
    EXPECT_TRUE(status.paperIsWhite);
    ASSERT_EQ(status.lines.size(), 3u);
    const std::vector<Word>& done = status.lines[0];
    ASSERT_EQ(done.size(), 6u);
    ASSERT_EQ(status.lines[1].size(), 6u);
    for (size_t word : {0, 1, 3}) EXPECT_EQ(status.lines[1][word], done[word]) << "word " << word;
    const std::vector<Word>& failed = status.lines[2];
    ASSERT_GE(failed.size(), 8u);
    EXPECT_NE(failed[0], done[0]);
    EXPECT_EQ(failed[failed.size() - 3], done[3]) << "no elapsed time after the failure";

    // The sources as they were; no output and no temporary file for the text file.
    EXPECT_TRUE(ReadFile(Document("a.bmp")) == BmpBytes(kBitmap)) << "a.bmp changed";
    EXPECT_TRUE(ReadPng(Document("b.png")).pixels == kPng.pixels) << "b.png changed";
    EXPECT_EQ(ListFolder(Document("")),
              (std::vector<std::string>{"a.bmp", "a.png", "b.bmp", "b.png", "c.txt"}));

    const Picture filtered = ReadPng(Document("a.png"));
    ASSERT_EQ(filtered.width, kBitmap.width);
    ASSERT_EQ(filtered.height, kBitmap.height);
    for (size_t i = 0; i < kBitmap.pixels.size(); ++i)
        ASSERT_EQ(filtered.pixels[i], ~kBitmap.pixels[i] & 0xFFFFFFu) << "pixel " << i;

    const ListedBitmap enhanced = ListBitmap(Document("b.bmp"));
    EXPECT_EQ(enhanced.width, kPng.width);
    EXPECT_EQ(enhanced.height, kPng.height);
    EXPECT_EQ(enhanced.bits, 8);
    ASSERT_EQ(enhanced.pixels.size(), kPng.pixels.size());
    const std::set<uint32_t> colours(enhanced.pixels.begin(), enhanced.pixels.end());
    EXPECT_LE(colours.size(), 256u);
    int worst = 0;
    for (size_t i = 0; i < kPng.pixels.size(); ++i)
        worst = std::max(worst, Distance(enhanced.pixels[i], kPng.pixels[i]));
    EXPECT_LE(worst, 48) << "the reduced colours stray too far";
}

}  // namespace
