/*
 * Drives the wizard's text panel and choice grid as real views in a test window and checks what
 * they draw. Text layout is checked through a port that records lines and measured bytes, and real
 * drawing by counting pixels in the native window's memory. The fixture opens the program's and
 * the wizard's resource files, chains them and makes the wizard's current before a test builds a
 * view. Grid tests first fill a page of choices, then hand it with a cell view to SetupGrid, which
 * must run before the grid is queried or drawn.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "foundation/resources/ResourceChain.h"
#include "framework/views/ViewServer.h"
#include "framework/wizards/RTextPanel.h"
#include "framework/wizards/WizardGrid.h"
#include "framework/wizards/WizardResources.h"
#include "platform/PlatformHooks.h"
#include "platform/ports/RGDPort.h"
#include "tests/framework/FrameworkTestSupport.h"

namespace framework_test {
namespace {

// With this width a 200-pixel line holds 33 characters (198 pixels); a 34th would need 204.
constexpr int16_t kCharWidth = 6;

// A port whose characters are all six pixels wide; it notes the lines drawn and every
// byte value measured.
class RecordingPort : public RGDPort {
public:
    void DrawTextInRect(const ShortRect& rect, const RString& text, int32_t, int32_t) override {
        lines.push_back({rect, text.GetBuffer()});
    }
    void SetTextStyle(const UITextStyle&) override {}
    void ResetPen() override {}
    // The cast to uint8_t keeps high bytes positive: 0xE9 is logged as 233, not as a negative
    // char.
    int16_t TextWidth(const RString& text) override {
        for (int32_t n = 0; n < text.GetByteLength(); ++n)
            measured.push_back(static_cast<uint8_t>(text.GetBuffer()[n]));
        return static_cast<int16_t>(kCharWidth * text.GetByteLength());
    }

    struct Line {
        ShortRect rect;
        std::string text;
    };
    std::vector<Line> lines;
    std::vector<uint8_t> measured;
};

// Routes the panel's measuring and drawing to its own port, so a test can call Draw directly and
// read the results without a window being painted.
class RecordedPanel : public RTextPanel {
public:
    RGDPort* GetPort() override { return &port; }
    RecordingPort port;
};

// Splits at spaces and line ends. The space added to the text flushes the last word, and runs of
// separators yield no empty words: "wizard  page\r\nlast" gives three words.
std::vector<std::string> WordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text + " ") {
        if (c != ' ' && c != '\r' && c != '\n') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

class WizardViewsTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // Lines are as high as the platform's fonts make them.
        InstallPlatformHooks();
        // Offscreen bitmaps take their colours from the program's file.
        program_ = OpenResourceFile(VELMORA_DATA_FILE);
        wizard_ = OpenResourceFile(ResourcePath("wizards.rsrc").c_str());
        ASSERT_NE(wizard_, nullptr);
        // Lookups that miss in the wizard's file go on to the program's file, so both must be open
        // before they are linked.
        wizard_->SetNextFile(program_);
        SetCurrentResourceFile(wizard_);
    }
    void TearDown() override {
        // The wizard's file goes first because it still refers to the program's file as the next
        // in its chain.
        CloseResourceFile(wizard_);
        CloseResourceFile(program_);
        FrameworkTest::TearDown();
    }

    // The size is given as height, then width: each panel is 400 high, and only the wrapping width
    // varies.
    RecordedPanel* MakePanel(RView* superview, const std::string& text, int32_t width) {
        auto* panel = new RecordedPanel;
        RControl::InitControl(panel, superview, {0, 0}, {400, width}, 4, 4);
        panel->SetText(text.data(), static_cast<int32_t>(text.size()));
        return panel;
    }

    // A grid four cells wide of the test file's cell, over a page of seven pictures.
    TWizardGridView* MakeGrid(RView* superview, ChoicePage& page) {
        // Choices are appended, so the page must arrive empty for the grid to have exactly seven.
        // The page stays with the caller; the grid gets it later through SetupGrid.
        page.file = wizard_;
        for (int n = 1; n <= 7; ++n) {
            WizardChoice choice;
            choice.name.AssignNulTerminated(("Choice " + std::to_string(n)).c_str());
            // Odd choices get picture 128 and even ones 129, so neighbouring cells in a row can be
            // told apart by colour.
            choice.pictureID = static_cast<int16_t>(n % 2 == 1 ? 128 : 129);
            page.choices.push_back(choice);
        }
        auto* grid = new TWizardGridView;
        RView::InitFromValues(grid, nullptr, superview, {0, 0}, {200, 444}, 4, 4);
        return grid;
    }
    // Builds a fresh cell without a superview. Each SetupGrid call gets its own; a cell that a
    // failed call was given is still the test's to delete.
    RView* MakeCell() {
        return GetViewServer().CreateViewsFromFile(wizard_, nullptr, nullptr, 9600, {0, 0});
    }

    RResourceFile* program_ = nullptr;
    RResourceFile* wizard_ = nullptr;
};

TEST_F(WizardViewsTest, ALongTextBreaksAtWordsWithinTheWidthAndDrawsItsLastLine) {
    TestWindow* window = MakeWindow(240, 400);
    std::string text;
    // The pattern repeats every 18 characters and stops at 301, so with the line end and "last"
    // the text has 307, above the 255 up to which the port wraps by itself. The double space
    // checks that runs of spaces survive wrapping.
    for (int n = 0; text.size() < 300; ++n) text += (n % 3 == 0 ? "wizard  " : "page ");
    text += "\r\nlast";
    RecordedPanel* panel = MakePanel(window, text, 200);
    panel->Draw({0, 0, 400, 200});
    const auto& lines = panel->port.lines;
    ASSERT_GE(lines.size(), 2u);
    std::string joined;
    // The line height comes from the first two lines, which is why at least two are required
    // above.
    const int16_t lineHeight = static_cast<int16_t>(lines[1].rect.top - lines[0].rect.top);
    EXPECT_GT(lineHeight, RTextPanel::kLineSpacing);
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n].text;
        // For a line of spaces alone the search gives npos, and npos + 1 wraps to 0, so such a
        // line counts as fitting.
        const size_t end = line.find_last_not_of(' ');
        // The words that make a line, without the trailing space, fit the width.
        EXPECT_LE(static_cast<int>(end + 1) * kCharWidth, 200) << line;
        EXPECT_EQ(lines[n].rect.top, lines[0].rect.top + static_cast<int>(n) * lineHeight);
        EXPECT_EQ(lines[n].rect.right - lines[n].rect.left, 200);
        // The added space keeps the last word of one line apart from the first of the next. A word
        // broken in the middle would therefore show up as two words and fail the comparison.
        joined += line + " ";
    }
    // Nothing lost or repeated; the line end starts the last line, once.
    EXPECT_EQ(WordsOf(joined), WordsOf(text));
    EXPECT_EQ(lines.back().text.substr(0, 4), "last");
    EXPECT_NE(lines[lines.size() - 2].text.find("page"), std::string::npos);
}

TEST_F(WizardViewsTest, EachByteValueIsMeasuredOnceAndHighBytesApart) {
    TestWindow* window = MakeWindow(240, 400);
    // 34 repeats of nine characters make 306, again long enough for the panel to do the wrapping,
    // yet only six different byte values occur.
    std::string text;
    while (text.size() < 300) text += "caf\xE9 fia ";
    RecordedPanel* panel = MakePanel(window, text, 200);
    panel->Draw({0, 0, 400, 200});
    panel->Draw({0, 0, 400, 200});
    // A multiset keeps duplicates, so measuring a byte twice, within one Draw or again in the
    // second, would fail the comparison.
    const std::multiset<uint8_t> measured(panel->port.measured.begin(), panel->port.measured.end());
    EXPECT_EQ(measured, (std::multiset<uint8_t>{' ', 'a', 'c', 'f', 'i', 0xE9}));
    // Up to 255 characters the port wraps the text itself, in the panel's whole extent.
    RecordedPanel* small = MakePanel(window, "short text", 120);
    small->Draw({0, 0, 400, 120});
    ASSERT_EQ(small->port.lines.size(), 1u);
    EXPECT_EQ(small->port.lines[0].text, "short text");
    EXPECT_EQ(small->port.lines[0].rect, (ShortRect{0, 0, 400, 120}));
}

TEST_F(WizardViewsTest, AWrappedPanelDrawsEveryLineIntoTheWindow) {
    TestWindow* window = MakeWindow(240, 200);
    auto* panel = new RTextPanel;
    RControl::InitControl(panel, window, {0, 0}, {200, 240}, 4, 4);
    std::string text;
    while (text.size() < 400) text += "The wizard wraps its long texts at word boundaries. ";
    panel->SetText(text.data(), static_cast<int32_t>(text.size()));
    window->DrawAll({0, 0, 200, 240});
    MemoryNativeWindow* native = nativeWindows.back();
    EXPECT_TRUE(native->WritePng(::testing::TempDir() + "wizard-text-panel.png"));
    // Ink in each band of the lines, down to the last.
    UITextStyle style = panel->GetTextStyle();
    // Must match the distance the panel puts between its lines, or the bands below would drift
    // away from the text.
    const int lineHeight = style.GetLineHeight() + RTextPanel::kLineSpacing;
    // A band counts as inked when it has fewer white pixels than its area of lineHeight * 240.
    // Only bands that fit wholly within the 200 rows are looked at.
    int bands = 0;
    for (int top = 0; top + lineHeight <= 200; top += lineHeight)
        if (native->CountPixels(0xFFFFFF, {static_cast<int16_t>(top), 0,
                                           static_cast<int16_t>(top + lineHeight), 240}) <
            lineHeight * 240)
            ++bands;
    EXPECT_GE(bands, 6);
}

// "&" marks the letter it stands before: "&W" shows as an underlined "W", as wide as "W".
TEST_F(WizardViewsTest, AnAmpersandInAPanelUnderlinesTheNextLetter) {
    TestWindow* window = MakeWindow(240, 100);
    // Panels are 40 high, and tops of 0 and 50 leave ten rows between them, so the ink of one is
    // never counted for the other.
    const auto makePanel = [&](int16_t top, const char* text) {
        auto* panel = new RTextPanel;
        RControl::InitControl(panel, window, {top, 0}, {40, 240}, 4, 4);
        panel->SetText(text, static_cast<int32_t>(std::strlen(text)));
        return panel;
    };
    makePanel(0, "&W");
    makePanel(50, "W");
    window->DrawAll({0, 0, 100, 240});
    MemoryNativeWindow* native = nativeWindows.back();
    EXPECT_TRUE(native->WritePng(::testing::TempDir() + "wizard-text-mnemonic.png"));
    // Looks at strips one pixel wide and 40 high; a strip with fewer than 40 white pixels holds
    // ink and adds one to the count.
    const auto inkedColumns = [&](int16_t top) {
        int columns = 0;
        for (int16_t x = 0; x < 240; ++x)
            columns += native->CountPixels(0xFFFFFF, {top, x, static_cast<int16_t>(top + 40),
                                                      static_cast<int16_t>(x + 1)}) < 40;
        return columns;
    };
    const auto ink = [&](int16_t top) {
        return 40 * 240 -
               native->CountPixels(0xFFFFFF, {top, 0, static_cast<int16_t>(top + 40), 240});
    };
    // Without this check a window left blank would satisfy the column comparison that follows.
    EXPECT_GT(inkedColumns(50), 0);
    // One extra column is tolerated for the underline; a drawn ampersand would widen the ink by
    // more than that.
    EXPECT_LE(inkedColumns(0), inkedColumns(50) + 1) << "no ampersand drawn";
    EXPECT_GT(ink(0), ink(50)) << "the underline";
}

TEST_F(WizardViewsTest, SevenChoicesFourWideMakeTwoRowsAndTheFirstChoicePicksItsCell) {
    TestWindow* window = MakeWindow(444, 200);
    ChoicePage page;
    TWizardGridView* grid = MakeGrid(window, page);
    grid->SetupGrid(MakeCell(), false, nullptr, &page, nullptr, 6);
    EXPECT_EQ(grid->GetColumnCount(), 4);
    EXPECT_EQ(grid->GetRowCount(), 2);
    ShortPoint first;
    grid->GetFirstSelectedCell(&first);
    // Cells are (column, row), counted from 1 and filled row by row: choice 6 is 4 + 2, so column
    // 2 of row 2. Choice 7 is then the last valid cell, and {4, 2} would be an eighth.
    EXPECT_EQ(first, (ShortPoint{2, 2}));
    EXPECT_TRUE(grid->IsValidCell({3, 2}));
    EXPECT_FALSE(grid->IsValidCell({4, 2}));
    grid->SelectCell({4, 2}, false, false, true);
    EXPECT_FALSE(grid->IsCellSelected({4, 2}));
    // Before the last step every choice leads on.
    EXPECT_TRUE(grid->IsChoiceEnabled({1, 1}));

    // Drawn: each cell shows its picture, the eighth nothing.
    window->DrawAll({0, 0, 200, 444});
    MemoryNativeWindow* native = nativeWindows.back();
    EXPECT_TRUE(native->WritePng(::testing::TempDir() + "wizard-grid.png"));
    // Cells are 110 wide and 90 high, with the 32-pixel picture 39 in and 4 down. Column 3 of row
    // 2 is searched from left 259 and top 94.
    auto colourIn = [&](int column, int row, uint32_t colour) {
        const auto left = static_cast<int16_t>((column - 1) * 110 + 39);
        const auto top = static_cast<int16_t>((row - 1) * 90 + 4);
        return native->CountPixels(
            colour, {top, left, static_cast<int16_t>(top + 32), static_cast<int16_t>(left + 32)});
    };
    EXPECT_GT(colourIn(1, 1, 0xFF0000), 0);
    EXPECT_GT(colourIn(2, 1, 0x0000FF), 0);
    // This cell holds choice 7, an odd one, so it shows the same picture as choice 1.
    EXPECT_GT(colourIn(3, 2, 0xFF0000), 0);
    EXPECT_EQ(colourIn(4, 2, 0xFF0000) + colourIn(4, 2, 0x0000FF), 0);
}

TEST_F(WizardViewsTest, TheGridRefusesWhatItCannotShowOrAnswer) {
    TestWindow* window = MakeWindow(444, 200);
    ChoicePage page;
    TWizardGridView* grid = MakeGrid(window, page);
    // Gives 0 when the body does not fail, so a missing failure shows up as a wrong code.
    auto failure = [](auto&& body) {
        std::optional<CaughtFailure> caught = CatchFailure(body);
        return caught ? caught->code : int16_t{0};
    };
    EXPECT_EQ(failure([&] { grid->SetupGrid(nullptr, false, nullptr, &page, nullptr, 1); }),
              kFailNullObject);
    RView* cell = MakeCell();
    EXPECT_EQ(failure([&] { grid->SetupGrid(cell, false, nullptr, nullptr, nullptr, 1); }),
              kFailNullObject);
    delete cell;
    // In the last step a choice leads on only through its entry; without a step, or
    // beyond its entries, there is no answer.
    WizardStep step;
    // The entries differ in their last value: choice 1 with 0 is disabled, choice 2 with 55 is
    // enabled, and choice 3 has no entry at all.
    step.entries = {{1, 0, 0}, {2, 0, 55}};
    grid->SetupGrid(MakeCell(), true, nullptr, &page, &step, 1);
    EXPECT_FALSE(grid->IsChoiceEnabled({1, 1}));
    EXPECT_TRUE(grid->IsChoiceEnabled({2, 1}));
    EXPECT_EQ(failure([&] { grid->IsChoiceEnabled({3, 1}); }), kFailGeneral);
    // The same grid is set up again with a new cell, now as the last step but without a step to
    // ask.
    grid->SetupGrid(MakeCell(), true, nullptr, &page, nullptr, 1);
    EXPECT_EQ(failure([&] { grid->IsChoiceEnabled({1, 1}); }), kFailGeneral);
}

}  // namespace
}  // namespace framework_test
