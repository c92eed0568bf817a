// The extensions window as a user meets it: the built program, run from a copy of its
// folder whose Extensions folder holds the test 3D importers and exporters and the checker
// shader element, opened from
// the Help menu and walked by keys and clicks, each step judged by the screen's pixels where
// the window shows.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "tests/app/ProgramRoad.h"

namespace program_test {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kSelection = 0x000080;
constexpr uint32_t kBlack = 0x000000;

// Where the window's parts lie below the top-left corner of the family list's paper, as
// the window's template places them; the paper itself is found on the screen.
constexpr int kComponentsLeft = 212;
constexpr int kFileTop = 220;
constexpr int kVersionTop = 240;
constexpr int kCommentTop = 260;
constexpr int kFieldLeft = 76;
constexpr int kFieldWidth = 444;
constexpr int kLineHeight = 16;
constexpr int kAboutTop = 298;
constexpr int kAboutWidth = 100;
constexpr int kAboutHeight = 24;
constexpr int kListHeight = 208;
constexpr int kListWidth = 184;
constexpr int kBarWidth = 16;
// Plug-in kinds, then 3D importers and exporters, animation, deformers, links, behaviours,
// time manager, shaders, primitives, lights, gels and cameras, then the six rendering
// families.
constexpr int kFamilyRows = 4 + 12 + 6;

constexpr int kLongRun = 150;

struct Box {
    int x, y, width, height;
};

// The pixel, or a value no pixel has outside the picture.
uint32_t ColourAt(const Picture& picture, int x, int y) {
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return 0xFF000000u;
    return picture.At(x, y);
}

// The box cut to the picture.
Box Within(const Picture& picture, Box box) {
    const int right = std::min(box.x + box.width, picture.width);
    const int bottom = std::min(box.y + box.height, picture.height);
    box.x = std::max(box.x, 0);
    box.y = std::max(box.y, 0);
    return {box.x, box.y, std::max(right - box.x, 0), std::max(bottom - box.y, 0)};
}

bool HasColour(const Picture& picture, Box box, uint32_t colour) {
    box = Within(picture, box);
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            if (picture.At(x, y) == colour) return true;
    return false;
}

bool HasInk(const Picture& picture, Box box, uint32_t paper) {
    box = Within(picture, box);
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            if (picture.At(x, y) != paper) return true;
    return false;
}

// The rightmost column with ink inside the box, or -1.
int InkRight(const Picture& picture, Box box, uint32_t paper) {
    box = Within(picture, box);
    for (int x = box.x + box.width - 1; x >= box.x; --x)
        for (int y = box.y; y < box.y + box.height; ++y)
            if (picture.At(x, y) != paper) return x;
    return -1;
}

class ExtensionsRoad : public ProgramRoad {
protected:
    // The program's folder copied with an Extensions folder of the test importers and
    // exporters and the checker shader element, files a user would install.
    std::string Program() override {
        const fs::path built = fs::path(VELMORA_PROGRAM).parent_path();
        const fs::path copy = scratch_.Root() + "/program";
        std::error_code error;
        fs::create_directories(copy / "Extensions", error);
        const std::string program = fs::path(VELMORA_PROGRAM).filename().string();
        for (const std::string& file : {program, std::string("velmora.DTA")})
            if (!error) fs::copy_file(built / file, copy / file, error);
        if (!error)
            fs::copy(built / "Plug-ins", copy / "Plug-ins", fs::copy_options::recursive, error);
        for (const char* file : {"TestX3DIO.so", "TestX3DIO.DTA", "TestX3DIOCom.so",
                                 "CheckerShader.so", "CheckerShader.DTA"})
            if (!error)
                fs::copy_file(fs::path(VELMORA_EXTENSIONS_DIR) / file, copy / "Extensions" / file,
                              error);
        if (error) {
            ADD_FAILURE() << "the program's copy: " << error.message();
            return "";
        }
        return (copy / program).string();
    }
    void TearDown() override {
        if (HasFailure()) std::cerr << ReadFile(scratch_.ErrorLog());
        ProgramRoad::TearDown();
    }
    bool UnderWindowManager() const override { return managed_; }
    // The root window where the extensions window shows: what the user sees of it.
    Picture Seen() const {
        const Picture screen = display_.Grab(display_.Root());
        const Corner at = display_.Origin(window_);
        return MakePicture(size_.x, size_.y,
                           [&](int x, int y) { return ColourAt(screen, at.x + x, at.y + y); });
    }

    // Help > Extensions..., and where its family list lies.
    void Open() {
        // Keys typed while the window manager is still handing the frame the keyboard are
        // lost; the menu is then asked for again.
        for (int attempt = 0; attempt < 3 && window_ == 0; ++attempt) {
            Menu("h", "e");
            WaitUntil([&] { return (window_ = Dialog()) != 0; }, std::chrono::seconds(5));
            if (window_ == 0) display_.PressKeys({"Escape"});
        }
        ASSERT_NE(window_, 0u) << "no extensions window";
        const Picture grabbed = display_.Grab(window_);
        size_ = {grabbed.width, grabbed.height};
        const Picture shown = Shot("opened");
        // The family list's paper: the leftmost first long white run of the rows through the
        // lists' lower part, some of which pass between two families' texts (the families
        // fill the list), and its top, looked for where no row's text reaches.
        int x = shown.width;
        int y = 0;
        for (int row = shown.height * 3 / 5; row < shown.height * 3 / 5 + 24; ++row) {
            int start = 0;
            int run = 0;
            for (; start < shown.width && run < kLongRun; ++start)
                run = shown.At(start, row) == kWhite ? run + 1 : 0;
            if (run == kLongRun && start - kLongRun < x) {
                x = start - kLongRun;
                y = row;
            }
        }
        ASSERT_LT(x, shown.width) << "no list";
        int top = y;
        while (top > 0 && ColourAt(shown, x + kLongRun - 4, top - 1) == kWhite) --top;
        paper_ = {x, top};
        ASSERT_TRUE(HasInk(shown, Families(1), kWhite)) << "no first row at " << x << "," << top;
    }
    // The window once it shows what the step waits for and two looks in a row agree,
    // kept in the shots folder (and where VELMORA_ROAD_PNG names one).
    Picture Shot(const std::string& name,
                 const std::function<bool(const Picture&)>& ready = nullptr) {
        Picture picture;
        EXPECT_TRUE(WaitUntil([&] {
            const Picture again = Seen();
            const bool settled = again.pixels == picture.pixels && (!ready || ready(again));
            picture = again;
            return settled;
        })) << name
            << " does not show";
        WritePng(scratch_.Shots() + "/" + name + ".png", picture);
        if (const char* folder = std::getenv("VELMORA_ROAD_PNG"))
            WritePng(std::string(folder) + "/extensions-" + name + ".png", picture);
        return picture;
    }
    // Whether the list's row shows selected, by a point near its right end.
    bool Selected(const Picture& picture, Box row) const {
        return ColourAt(picture, row.x + row.width - 4, row.y + row_ / 2) == kSelection;
    }
    Box Families(int row) const { return {paper_.x + 2, paper_.y + (row - 1) * row_, 180, row_}; }
    Box Components(int row) const {
        return {paper_.x + kComponentsLeft + 2, paper_.y + (row - 1) * row_, 280, row_};
    }
    Box Field(int top) const {
        return {paper_.x + kFieldLeft, paper_.y + top, kFieldWidth, kLineHeight};
    }
    Box Label(int top) const { return {paper_.x, paper_.y + top, kFieldLeft - 4, kLineHeight}; }
    Box About() const { return {paper_.x, paper_.y + kAboutTop, kAboutWidth, kAboutHeight}; }
    // The rows of a list with something in them, from the top.
    int RowsShown(const Picture& picture, bool components) const {
        int rows = 0;
        while ((rows + 1) * row_ <= kListHeight &&
               HasInk(picture, components ? Components(rows + 1) : Families(rows + 1), kWhite))
            ++rows;
        return rows;
    }
    // The row height, from the first row's selection.
    void MeasureRows() {
        const Picture shown = Shot("first-row", [&](const Picture& picture) {
            return ColourAt(picture, paper_.x + 150, paper_.y + 2) == kSelection;
        });
        int height = 0;
        while (ColourAt(shown, paper_.x + 150, paper_.y + height) == kSelection) ++height;
        ASSERT_GT(height, 8) << "the first row is not selected";
        row_ = height;
    }
    uint32_t Erase(const Picture& picture) const {
        return ColourAt(picture, paper_.x - 4, paper_.y + kFileTop);
    }
    // The family list's rows in sight, without its bar.
    Box FamilyList() const { return {paper_.x, paper_.y, kListWidth, kListHeight}; }
    Box FamilyListAndBar() const {
        return {paper_.x, paper_.y, kListWidth + kBarWidth, kListHeight};
    }
    // Below the family list, left of the fields, down to the comment's label: only the
    // labels show there.
    Box BelowFamilies() const {
        return {paper_.x, paper_.y + kListHeight, kFieldLeft - 4,
                kCommentTop + kLineHeight - kListHeight};
    }
    // The middle of the bar's piece that lies the distance from its top or bottom end.
    Corner OnBar(int fromTop) const {
        const int y = fromTop >= 0 ? fromTop : kListHeight + fromTop;
        return {paper_.x + kListWidth + kBarWidth / 2, paper_.y + y};
    }
    // The up arrow, and the thumb at either end of its track.
    Corner UpArrow() const { return OnBar(kBarWidth / 2); }
    Corner ThumbAtTop() const { return OnBar(kBarWidth * 3 / 2); }
    Corner ThumbAtBottom() const { return OnBar(-kBarWidth * 3 / 2); }

    // Clicks the first row, then arrows down from the fifth (whose components show every
    // label) until the list stops changing. Answers the rows reached; the last shows at
    // the list's bottom, and the labels and everything else below the list stay as they
    // were.
    int ArrowToTheLastFamily() {
        display_.Click(window_, paper_.x + 20, paper_.y + 4);
        MeasureRows();
        display_.Click(window_, paper_.x + 20, Families(5).y + row_ / 2);
        Picture before = Shot("fifth-family", [&](const Picture& picture) {
            return Selected(picture, Families(5)) && Selected(picture, Components(1));
        });
        const Picture below = Cut(before, BelowFamilies());
        int row = 5;
        for (; row < kFamilyRows + 2; ++row) {
            display_.PressKeys({"Down"});
            Picture after;
            const bool moved = WaitUntil(
                [&] {
                    after = Seen();
                    return Cut(after, FamilyList()).pixels != Cut(before, FamilyList()).pixels;
                },
                std::chrono::seconds(row < kFamilyRows ? 20 : 2));
            if (!moved) break;
            before = Shot("family-" + std::to_string(row + 1));
            EXPECT_TRUE(Cut(before, BelowFamilies()).pixels == below.pixels)
                << "something painted below the list at row " << row + 1;
        }
        EXPECT_EQ(ColourAt(before, paper_.x + 150, paper_.y + kListHeight - row_ / 2), kSelection)
            << "the last row shows selected at the list's bottom";
        return row;
    }
    // From the last family, the thumb dragged to the top and back to the bottom; answers
    // the screen with the thumb at the top.
    Picture DragTheThumbToEitherEnd() {
        const Picture opened = Shot("opened");
        EXPECT_EQ(ArrowToTheLastFamily(), kFamilyRows);
        const Picture last = Shot("last-family");
        display_.Drag(window_, ThumbAtBottom(), ThumbAtTop());
        const Picture top = Shot("dragged-up", [&](const Picture& picture) {
            return Cut(picture, FamilyList()).pixels == Cut(opened, FamilyList()).pixels;
        });
        EXPECT_TRUE(Cut(top, FamilyList()).pixels == Cut(opened, FamilyList()).pixels);
        display_.Drag(window_, ThumbAtTop(), ThumbAtBottom());
        const Picture bottom = Shot("dragged-down", [&](const Picture& picture) {
            return Cut(picture, FamilyList()).pixels == Cut(last, FamilyList()).pixels;
        });
        EXPECT_TRUE(Cut(bottom, FamilyList()).pixels == Cut(last, FamilyList()).pixels);
        return top;
    }
    static Picture Cut(const Picture& picture, Box box) {
        return MakePicture(box.width, box.height,
                           [&](int x, int y) { return ColourAt(picture, box.x + x, box.y + y); });
    }

    bool managed_ = true;
    unsigned long window_ = 0;
    Corner size_;
    Corner paper_;
    int row_ = 14;
};

// The same window on a server without a window manager.
class ExtensionsRoadUnmanaged : public ExtensionsRoad {
protected:
    ExtensionsRoadUnmanaged() { managed_ = false; }
};

// What each row of the family list shows in the component list: the program's plug-ins
// (two file formats, no acquire or export plug-in, one filter), then the families in
// registration order with the extensions' components.
TEST_F(ExtensionsRoad, ListsPlugInsFamiliesComponentsAndTheirDetails) {
    ASSERT_NO_FATAL_FAILURE(Open());
    {
        const Picture opened = Shot("opened");
        // More families than the list shows: as many rows as fit.
        EXPECT_EQ(RowsShown(opened, false), std::min(kFamilyRows, kListHeight / row_))
            << "plug-in kinds, then 3D importers and exporters, animation, links, behaviours, "
               "time manager, shaders, primitives, lights, gels, cameras and the six rendering "
               "families; the last ones out of sight";
        EXPECT_EQ(RowsShown(opened, true), 0);
        EXPECT_FALSE(HasInk(opened, About(), Erase(opened))) << "no about button";
    }
    struct Row {
        const char* name;
        int components;
        bool plugIns;
    };
    const Row rows[] = {
        {"formats", 2, true},    {"acquire", 0, true},       {"export", 0, true},
        {"filters", 1, true},    {"importers", 3, false},    {"exporters", 3, false},
        {"animation", 0, false}, {"links", 0, false},       {"behaviours", 0, false},
        {"time-manager", 0, false},
    };
    display_.Click(window_, paper_.x + 20, paper_.y + 4);
    ASSERT_NO_FATAL_FAILURE(MeasureRows());
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        if (i > 0) display_.PressKeys({"Down"});
        const bool hasRows = row.components > 0;
        const Picture shown = Shot(row.name, [&](const Picture& picture) {
            return Selected(picture, Families(static_cast<int>(i) + 1)) &&
                   (!hasRows || Selected(picture, Components(1)));
        });
        const uint32_t erase = Erase(shown);
        EXPECT_EQ(RowsShown(shown, true), row.components);
        EXPECT_EQ(HasInk(shown, Field(kFileTop), erase), hasRows) << "file";
        const bool details = hasRows && !row.plugIns;
        EXPECT_EQ(HasInk(shown, Field(kVersionTop), erase), details) << "version";
        EXPECT_EQ(HasInk(shown, Field(kCommentTop), erase), details) << "comment";
        if (hasRows) {
            EXPECT_EQ(HasInk(shown, Label(kVersionTop), erase), details)
                << "the version's label goes with it";
        }
        const bool about = hasRows && row.plugIns;
        EXPECT_EQ(HasInk(shown, About(), erase), about) << "about button";
        // An enabled button's title is black; a dimmed one's grey.
        const Box title = {About().x + 6, About().y + 6, About().width - 12, About().height - 12};
        if (about) {
            EXPECT_TRUE(HasColour(shown, title, kBlack)) << "enabled";
        }
    }
    // The filter's about box: the stand-in shows none, and the window stays.
    for (size_t i = 4; i < std::size(rows); ++i) display_.PressKeys({"Up"});
    Shot("filters-again", [&](const Picture& picture) { return Selected(picture, Families(4)); });
    display_.Click(window_, About().x + About().width / 2, About().y + About().height / 2);
    Shot("after-about");
    EXPECT_EQ(Dialog(), window_) << "no alert";

    // The C importer's file, then the COM importer's: a longer name.
    display_.Click(window_, paper_.x + 20, Families(5).y + row_ / 2);
    const Picture first = Shot("c-importer", [&](const Picture& picture) {
        return Selected(picture, Families(5)) && Selected(picture, Components(1));
    });
    const int cFile = InkRight(first, Field(kFileTop), Erase(first));
    display_.Click(window_, Components(3).x + 20, Components(3).y + row_ / 2);
    const Picture third = Shot(
        "com-importer", [&](const Picture& picture) { return Selected(picture, Components(3)); });
    EXPECT_GT(InkRight(third, Field(kFileTop), Erase(third)), cFile)
        << "TestX3DIOCom.so is longer than TestX3DIO.so";
    EXPECT_TRUE(HasInk(third, Field(kVersionTop), Erase(third)));
    EXPECT_TRUE(HasInk(third, Field(kCommentTop), Erase(third)));

    display_.PressKeys({"Escape"});
    EXPECT_TRUE(WaitUntil([&] { return Dialog() == 0; })) << "the window stays";
    EXPECT_NE(display_.LargestTopLevel(), 0u) << "the program goes on";
}

// The shader family's row: its ten built-in elements in their registration order, told
// apart by the widths of their names, then the checker with its file, version and comment.
TEST_F(ExtensionsRoad, ListsTheShaderElementsInOrderThenTheChecker) {
    constexpr int kShaderRow = 12;
    constexpr int kBuiltIns = 10;
    ASSERT_NO_FATAL_FAILURE(Open());
    display_.Click(window_, paper_.x + 20, paper_.y + 4);
    ASSERT_NO_FATAL_FAILURE(MeasureRows());
    display_.Click(window_, paper_.x + 20, Families(kShaderRow).y + row_ / 2);
    const Picture family = Shot("shaders", [&](const Picture& picture) {
        return Selected(picture, Families(kShaderRow)) && Selected(picture, Components(1));
    });
    EXPECT_EQ(RowsShown(family, true), kBuiltIns + 1);
    const int builtInFile = InkRight(family, Field(kFileTop), Erase(family));
    EXPECT_GE(builtInFile, 0) << "a built-in's file";

    display_.Click(window_, Components(kBuiltIns + 1).x + 20,
                   Components(kBuiltIns + 1).y + row_ / 2);
    const Picture checker = Shot("checker", [&](const Picture& picture) {
        return Selected(picture, Components(kBuiltIns + 1));
    });
    const uint32_t erase = Erase(checker);
    EXPECT_NE(InkRight(checker, Field(kFileTop), erase), builtInFile) << "CheckerShader.so";
    EXPECT_TRUE(HasInk(checker, Field(kVersionTop), erase)) << "version";
    EXPECT_TRUE(HasInk(checker, Field(kCommentTop), erase)) << "comment";

    // Composite, Global Mixer, Value, Color, Image Map, Movie Map, Mixer, Add, Multiply,
    // Subtract: the widest name is the second, the narrowest the eighth, and the two maps
    // are wider than the value, the colour and the mixer.
    std::vector<int> widths;
    for (int row = 1; row <= kBuiltIns; ++row)
        widths.push_back(InkRight(checker, Components(row), kWhite) - Components(row).x);
    const auto widest = std::max_element(widths.begin(), widths.end()) - widths.begin();
    const auto narrowest = std::min_element(widths.begin(), widths.end()) - widths.begin();
    EXPECT_EQ(widest + 1, 2) << "Global Mixer";
    EXPECT_EQ(narrowest + 1, 8) << "Add";
    for (int map : {5, 6})
        for (int shorter : {3, 4, 7}) EXPECT_GT(widths[map - 1], widths[shorter - 1]) << map;
}

// Every family is reached by the arrow keys, the list scrolling to keep the selection in
// sight and painting nothing below itself; the bar's up arrow brings the first rows back
// as they first showed.
TEST_F(ExtensionsRoad, EveryFamilyIsReachedByKeysAndTheBarBringsTheFirstBack) {
    ASSERT_NO_FATAL_FAILURE(Open());
    const Picture opened = Shot("opened");
    EXPECT_EQ(ArrowToTheLastFamily(), kFamilyRows);
    // Each click scrolls a row; the last one what is left of a row.
    const int clicks = (kFamilyRows * row_ - kListHeight + row_ - 1) / row_;
    for (int click = 1; click <= clicks; ++click) {
        const Picture before = Seen();
        display_.Click(window_, UpArrow().x, UpArrow().y);
        const bool scrolled = WaitUntil([&] {
            return Cut(Seen(), FamilyList()).pixels != Cut(before, FamilyList()).pixels;
        });
        EXPECT_TRUE(scrolled) << "click " << click << " scrolls nothing";
    }
    EXPECT_TRUE(Cut(Shot("arrowed-back"), FamilyList()).pixels == Cut(opened, FamilyList()).pixels)
        << "the first rows, the selection out of sight below";
}

// The thumb dragged to the top brings the first rows back as they first showed, and
// dragged to the bottom the last ones with the last family selected.
TEST_F(ExtensionsRoadUnmanaged, TheThumbDragsToEitherEndOfTheFamilies) {
    ASSERT_NO_FATAL_FAILURE(Open());
    DragTheThumbToEitherEnd();
}

// Under the window manager as well; then a click in the bar's page area above the thumb
// moves one page, to the top (less than a page lies out of sight), and leaves the bar as
// the drag to the top left it: unpressed, the thumb at the top.
TEST_F(ExtensionsRoad, TheThumbDragsToEitherEndAndThePageAreaPagesOnce) {
    ASSERT_NO_FATAL_FAILURE(Open());
    const Picture top = DragTheThumbToEitherEnd();
    const Corner page = OnBar(kBarWidth * 3 / 2);
    display_.Click(window_, page.x, page.y);
    const Picture paged = Shot("paged-up", [&](const Picture& picture) {
        return Cut(picture, FamilyListAndBar()).pixels == Cut(top, FamilyListAndBar()).pixels;
    });
    EXPECT_TRUE(Cut(paged, FamilyListAndBar()).pixels == Cut(top, FamilyListAndBar()).pixels);
}

}  // namespace
}  // namespace program_test
