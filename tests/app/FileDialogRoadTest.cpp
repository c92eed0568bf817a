// The file dialogs as a user browses them in the built program on a private X server,
// driven by keys and clicks alone: the rows of the folder's list are counted by the
// selection's highlight moving over them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/ProgramRoad.h"

namespace {

using namespace program_test;

constexpr uint32_t kHighlight = 0x000080;
constexpr uint32_t kWindowColour = 0xFFFFFF;

// Images of their own colours, told apart wherever they show.
Picture Gradient(int width, int height, uint32_t base) {
    return MakePicture(width, height, [=](int x, int y) {
        return base ^ (static_cast<uint32_t>(x * 5) << 16 | static_cast<uint32_t>(y * 6) << 8 |
                       static_cast<uint32_t>(x + y));
    });
}
const Picture kAlpha = Gradient(40, 30, 0x204060);
const Picture kBeta = Gradient(36, 28, 0x806020);
const Picture kInner = Gradient(32, 24, 0x40A0C0);

// Where the dialog's list lies in its picture: the tallest run of the window's colour down
// the middle, as wide as that colour goes at its foot.
struct ListArea {
    int left = 0, top = 0, right = 0, bottom = 0;
};

ListArea FindList(const Picture& dialog) {
    ListArea list;
    const int x = dialog.width / 2;
    for (int y = 0, run = 0; y < dialog.height; ++y) {
        run = dialog.At(x, y) == kWindowColour ? run + 1 : 0;
        if (run > list.bottom - list.top) list = {0, y - run + 1, 0, y + 1};
    }
    const int foot = list.bottom - 3;
    list.left = list.right = x;
    while (list.left > 0 && dialog.At(list.left - 1, foot) == kWindowColour) --list.left;
    while (list.right < dialog.width && dialog.At(list.right, foot) == kWindowColour) ++list.right;
    return list;
}

// The top of the selected row: the first row of the list's width in the highlight colour.
int SelectedRowTop(const Picture& dialog, const ListArea& list) {
    for (int y = list.top; y < list.bottom; ++y)
        if (dialog.At((list.left + list.right) / 2, y) == kHighlight &&
            dialog.At(list.left + 2, y) == kHighlight)
            return y;
    return -1;
}

class FileDialogRoad : public ProgramRoad {
protected:
    void SetUp() override {
        ProgramRoad::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::filesystem::create_directories(Folder() + "/Sub");
        ASSERT_TRUE(WritePng(Folder() + "/alpha.png", kAlpha));
        ASSERT_TRUE(WritePng(Folder() + "/Beta.png", kBeta));
        ASSERT_TRUE(WritePng(Folder() + "/Sub/inner.png", kInner));
        WriteFile(Folder() + "/c.bmp", BmpBytes(kAlpha));
        WriteFile(Folder() + "/notes.txt", "not an image\n");
    }

    std::string Folder() const { return Document("browse"); }

    // File > Open, gone to the test folder by its path typed in "File name".
    void OpenInFolder() {
        Menu("f", "o");
        dialog_ = WaitForDialog("open dialog");
        ASSERT_NE(dialog_, 0u);
        TypeName(Win32Path(Folder()));
        // The list of the folder typed shows once the picture stops changing.
        Picture shown;
        ASSERT_TRUE(WaitUntil([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const Picture now = display_.Grab(dialog_);
            const bool settled = now.pixels == shown.pixels && !now.pixels.empty();
            shown = now;
            return settled;
        })) << "the dialog keeps changing";
        list_ = FindList(shown);
        ASSERT_GT(list_.bottom - list_.top, 60) << "no list";
    }

    void TypeName(const std::string& text) {
        display_.Focus(dialog_);
        display_.PressKeys({"Alt_L", "n"});
        display_.PressKeys({"End"});
        for (int i = 0; i < 80; ++i) display_.PressKeys({"BackSpace"});
        display_.Type(text);
        display_.PressKeys({"Return"});
    }

    // The top of the selected row once it stays put; -1 when none shows.
    int SettledSelection() {
        int top = -2;
        WaitUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                const int now = SelectedRowTop(display_.Grab(dialog_), list_);
                const bool settled = now == top;
                top = now;
                return settled;
            },
            std::chrono::seconds(20));
        return top;
    }

    // Selects the first row by a click, then the last by End: how many rows lie between.
    int CountRows() {
        display_.Click(dialog_, list_.left + 30, list_.top + 4);
        if (!WaitUntil([&] {
                return std::abs(SelectedRowTop(display_.Grab(dialog_), list_) - list_.top) <= 2;
            }))
            return 0;
        if (rowHeight_ == 0) {
            display_.PressKeys({"Down"});
            rowHeight_ = SettledSelection() - list_.top;
            if (rowHeight_ <= 0) return 1;
        }
        display_.PressKeys({"End"});
        const int last = SettledSelection();
        // The focus rectangle may hide a row's first line of highlight: round to a row.
        return (last - list_.top + rowHeight_ / 2) / rowHeight_ + 1;
    }

    // Chooses an entry of "Files of type" by its keys (Home, End, Down...).
    void ChooseType(const std::vector<std::string>& keys) {
        display_.PressKeys({"Alt_L", "t"});
        for (const std::string& key : keys) display_.PressKeys({key});
    }

    void DoubleClickRow(int row) {
        display_.DoubleClick(dialog_, list_.left + 40,
                             list_.top + row * rowHeight_ + rowHeight_ / 2);
    }

    unsigned long dialog_ = 0;
    ListArea list_;
    int rowHeight_ = 0;
};

// The program's open filter has an entry per document kind (images, movies), then one per
// image and movie type, then all files.
TEST_F(FileDialogRoad, OpenBrowsesTheFolderAndOpensAPngByADoubleClick) {
    ASSERT_NO_FATAL_FAILURE(OpenInFolder());
    // "Image", the first entry: the sub-folder and the three images.
    ChooseType({"Home"});
    EXPECT_EQ(CountRows(), 4);
    ASSERT_GT(rowHeight_, 0);
    // "BMP", after the two kinds: the sub-folder and the BMP file; "PNG", the next: the two
    // PNG files.
    ChooseType({"Home", "Down", "Down"});
    EXPECT_EQ(CountRows(), 2);
    ChooseType({"Home", "Down", "Down", "Down"});
    EXPECT_EQ(CountRows(), 3);
    // The three images at once by their patterns typed.
    TypeName("*.png;*.bmp");
    EXPECT_EQ(CountRows(), 4);
    // "All files", the last entry: the text file too.
    ChooseType({"End"});
    EXPECT_EQ(CountRows(), 5);
    // The sub-folder is the first row; inside it, its one image.
    DoubleClickRow(0);
    EXPECT_TRUE(WaitUntil([&] { return CountRows() == 1; })) << "the sub-folder is not entered";
    // Up one level: the up button lies at the list's top right, above it.
    const int unit = (list_.right - list_.left) / 268;
    display_.Click(dialog_, list_.right - 20 * unit, list_.top - 12 * unit);
    EXPECT_TRUE(WaitUntil([&] { return CountRows() == 5; })) << "the up button does not come back";
    // alpha.png is the second row (names ignore case: alpha, Beta, c).
    DoubleClickRow(1);
    ASSERT_TRUE(WaitUntil([&] { return Dialog() == 0; })) << "the dialog stays";
    EXPECT_TRUE(WaitUntil([&] { return FindImage(Frame(), kAlpha).size() == 1; }))
        << "alpha.png is not shown";
}

TEST_F(FileDialogRoad, SaveAsOverAnExistingFileAsksAndCancelLeavesItAlone) {
    ASSERT_NO_FATAL_FAILURE(OpenShown(Folder() + "/alpha.png", kAlpha));
    const std::string before = ReadFile(Folder() + "/Beta.png");
    Menu("f", "a");
    dialog_ = WaitForDialog("save dialog");
    ASSERT_NE(dialog_, 0u);
    TypeName(Win32Path(Folder() + "/Beta.png"));
    unsigned long question = 0;
    ASSERT_TRUE(WaitUntil([&] {
        question = Dialog();
        return question != 0 && question != dialog_;
    })) << "no question before replacing the file";
    // "No", the right one of Yes and No.
    const Picture box = display_.Grab(question);
    display_.Click(question, box.width - 56, box.height - 28);
    ASSERT_TRUE(WaitUntil([&] { return Dialog() == dialog_; })) << "the save dialog is gone";
    display_.Focus(dialog_);
    display_.PressKeys({"Escape"});
    ASSERT_TRUE(WaitUntil([&] { return Dialog() == 0; })) << "the save dialog stays";
    EXPECT_EQ(ReadFile(Folder() + "/Beta.png"), before);
}

}  // namespace
