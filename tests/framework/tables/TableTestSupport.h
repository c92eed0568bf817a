#pragma once
#include <string>
#include <vector>

#include "foundation/hooks/FoundationHooks.h"
#include "framework/tables/TableUnit.h"
#include "framework/tables/TextTableViews.h"
#include "tests/framework/FrameworkTestSupport.h"

namespace framework_test {

// A text table whose cells read "column,row".
class WordTable : public RTextTableView {
public:
    void GetCellText(ShortPoint cell, RString& text) override {
        text.AssignNulTerminated((std::to_string(cell.h) + "," + std::to_string(cell.v)).c_str());
    }
};

// A text list of the given words.
class WordList : public RTextListView {
public:
    void GetItemText(int16_t item, RString& text) override {
        const bool known = item >= 1 && item <= static_cast<int16_t>(words.size());
        text.AssignNulTerminated(known ? words[static_cast<size_t>(item - 1)].c_str() : "");
    }
    std::vector<std::string> words;
};

// The cells of a set, row by row, as "c,r c,r ...".
std::string CellsOf(const CellSet& cells);
// The set of the given ranges (inclusive cells: first column, first row, last column,
// last row).
struct CellRange {
    int16_t left, top, right, bottom;
};
void MakeSet(CellSet* set, std::initializer_list<CellRange> ranges);

// Tables on the framework fixture, with the mouse scripted: each read of the mouse takes
// the next point (in screen coordinates, which are the window's here), and the button is
// down until the last point was read.
class TableTest : public FrameworkTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A table in code in the window; rows and columns of one size.
    WordTable* MakeTable(RView* superview, int16_t rows, int16_t columns, int16_t rowHeight,
                         int16_t columnWidth, int16_t verticalGap = 0, int16_t horizontalGap = 0,
                         bool single = false);
    WordList* MakeList(RView* superview, std::vector<std::string> words, int16_t width);
    // Presses at the first point, drags through the others and releases at the last,
    // running the tracker the press posted. The points are in window coordinates.
    void Drag(RView* window, std::vector<ShortPoint> points, bool shift = false,
              bool command = false, uint16_t clicks = 1);
    // A key typed at the target.
    bool Key(RView* view, uint16_t character);

    FoundationHooks saved;
};

}  // namespace framework_test
