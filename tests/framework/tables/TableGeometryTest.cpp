/*
 * Checks how a table maps between points, cells and rectangles, and what it redraws when it
 * changes. Points and rectangles are written v first, while cells are written column first and
 * count from 1. The fixture puts tables in a window whose native side records invalidated
 * rectangles, so a test can drop what set-up caused, make one change and compare the area. Small
 * table and list classes at the end note the cells they are asked to draw.
 */
#include <gtest/gtest.h>

#include "tests/framework/tables/TableTestSupport.h"

namespace framework_test {
namespace {

class TableGeometryTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        window = MakeWindow(200, 200);
        // The window just made is the last one here, so this has to follow MakeWindow directly.
        native = nativeWindows.back();
    }
    // What the table invalidated since the last call, in window pixels, as one bounding
    // rectangle.
    ShortRect Invalidated() {
        ShortRect bounds;
        // Separate rectangles merge into one that spans them. With nothing recorded the result is
        // the empty rectangle, which tests use to show that nothing was invalidated.
        for (const ShortRect& rect : native->invalid) bounds.Union(&bounds, rect);
        native->invalid.clear();
        return bounds;
    }

    TestWindow* window = nullptr;
    MemoryNativeWindow* native = nullptr;
};

TEST_F(TableGeometryTest, PointsBecomeCellsAtBoundariesAndBeyond) {
    // Four rows 10 high and three columns 20 wide make a grid 40 high and 60 wide.
    WordTable* table = MakeTable(window, 4, 3, 10, 20);
    struct Case {
        int32_t h;
        int16_t column;
        int16_t clampedColumn;
    };
    // An offset on a boundary belongs to the next column, so 20 is in column 2. At 60 the grid has
    // ended: the plain lookup gives 0 and the clamped one stays at 3. An offset before the grid
    // counts as column 1 in both.
    const Case cases[] = {{19, 1, 1}, {20, 2, 2}, {59, 3, 3}, {60, 0, 3}, {-5, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        ShortPoint cell;
        table->PointToCell({5, c.h}, &cell);
        EXPECT_EQ(cell.h, c.column);
        // Missing the grid in one direction clears the whole cell, so the row is 0 too although v
        // 5 lies in row 1.
        EXPECT_EQ(cell.v, c.column == 0 ? 0 : 1);
        table->PointToCellClamped({5, c.h}, &cell);
        EXPECT_EQ(cell, (ShortPoint{c.clampedColumn, 1}));
    }
    ShortPoint below;
    // Only v is beyond the grid here. It is held to row 4, while h 30 still finds column 2.
    table->PointToCellClamped({400, 30}, &below);
    EXPECT_EQ(below, (ShortPoint{2, 4}));
    LongRect frame;
    table->GetFrame(&frame);
    EXPECT_EQ(frame, (LongRect{0, 0, 40, 60}));  // the layout covers the whole grid
}

TEST_F(TableGeometryTest, GapsAreEvenAndFindCellNamesTheGapsItFalls) {
    // The gaps asked for, 3 and 5, are rounded up to even, so that half of each can go on either
    // side of a cell.
    WordTable* table = MakeTable(window, 2, 2, 20, 20, 3, 5);
    EXPECT_EQ(table->GetVerticalGap(), 4);
    EXPECT_EQ(table->GetHorizontalGap(), 6);
    LongRect content;
    table->GetContentRect({2, 1}, &content);
    // The cell spans {0, 20, 20, 40}. Taking off half of each gap, 2 above and below and 3 left
    // and right, leaves this rectangle.
    EXPECT_EQ(content, (LongRect{2, 23, 18, 37}));
    struct Case {
        int32_t v, h;
        int32_t code;
        ShortPoint cell;
    };
    // Column 1 has its content from h 3 to 17, and the gap after it counts as the left gap of
    // column 2. That is why 38, past the last content edge at 37, gives no cell: there is no
    // column 3 to own the gap. Rows work the same way.
    const Case cases[] = {
        {10, 10, RTableView::kInContent, {1, 1}},
        {10, 22, RTableView::kInGapLeft, {2, 1}},  // 1 pixel left of column 2
        {10, 17, RTableView::kInGapLeft, {2, 1}},  // right of column 1's content
        {1, 10, RTableView::kInGapAbove, {1, 1}},
        {19, 10, RTableView::kInGapAbove, {1, 2}},  // below row 1's content
        {19, 18, RTableView::kInGapAboveAndLeft, {2, 2}},
        {10, 38, RTableView::kNoCell, {0, 0}},  // right of the last column
        {39, 10, RTableView::kNoCell, {0, 0}},  // below the last row
        {10, 45, RTableView::kNoCell, {0, 0}},  // beyond the grid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << "," << c.h);
        ShortPoint cell;
        EXPECT_EQ(table->FindCell({c.v, c.h}, &cell), c.code);
        EXPECT_EQ(cell, c.cell);
    }
}

TEST_F(TableGeometryTest, RectanglesOfCellsColumnsAndRowsAreZeroOutOfRange) {
    WordTable* table = MakeTable(window, 3, 2, 10, 30);
    // Row 2 grows from 10 to 15, so the rows start at 0, 10 and 25 and the grid ends at 35.
    table->SetRowHeight(2, 1, 15);
    LongRect cell, bad, columns, rows, tooMany;
    table->GetCellRect({2, 3}, &cell);
    table->GetCellRect({3, 1}, &bad);
    table->GetColumnsRect(2, 1, &columns);
    table->GetRowsRect(2, 2, &rows);
    // Three rows from row 2 would need a row 4. The result is empty, not cut down to the rows that
    // exist.
    table->GetRowsRect(2, 3, &tooMany);
    EXPECT_EQ(cell, (LongRect{25, 30, 35, 60}));
    EXPECT_EQ(bad, LongRect{});
    EXPECT_EQ(columns, (LongRect{0, 30, 35, 60}));
    EXPECT_EQ(rows, (LongRect{10, 0, 35, 60}));
    EXPECT_EQ(tooMany, LongRect{});
    EXPECT_EQ(table->GetRowHeight(0), 0);
    EXPECT_EQ(table->GetColumnWidth(3), 0);
}

TEST_F(TableGeometryTest, SizeListsTurnUniformAndBack) {
    WordTable* table = MakeTable(window, 1, 0, 10, 0);
    table->AppendColumns(1, 10);
    table->AppendColumns(1, 20);
    EXPECT_FALSE(table->GetColumnSizes().IsUniform());
    // Dropping the column of width 10 leaves one of 20, so its width is now the common one.
    table->DeleteFirstColumns(1);
    EXPECT_TRUE(table->GetColumnSizes().IsUniform());
    EXPECT_EQ(table->GetColumnWidth(1), 20);
    table->AppendColumns(1, 10);
    EXPECT_FALSE(table->GetColumnSizes().IsUniform());
    LongRect second;
    table->GetCellRect({2, 1}, &second);
    // The start of column 2 follows the real width of column 1, 20, and not the width just
    // appended.
    EXPECT_EQ(second.left, 20);
    // Rows [h, k] become [h, h].
    table->AppendRows(1, 25);
    table->SetRowHeight(1, 2, 10);
    EXPECT_EQ(table->GetRowHeight(2), 10);
    EXPECT_TRUE(table->GetRowSizes().IsUniform());
}

TEST_F(TableGeometryTest, ChangesInvalidateFromTheChangedIndexToTheEnd) {
    WordTable* table = MakeTable(window, 4, 3, 10, 20);
    table->SetLocation({30, 40}, false);
    // Discards what making and moving the table invalidated.
    Invalidated();
    struct Case {
        const char* name;
        void (*change)(RTableView*);
        ShortRect expected;  // window pixels; the table lies at (40, 30)
    };
    // The cases build on each other, so their order matters. Inserting row 3 makes five rows: the
    // area starts at 30 + 20 = 50 and ends at the new bottom, 80. Deleting row 2 then starts at 40
    // and still reaches the old bottom, 80, since the area given up needs repainting too.
    const Case cases[] = {
        {"insert row 3", [](RTableView* t) { t->InsertRows(3, 1, 10); }, {50, 40, 80, 100}},
        {"delete row 2", [](RTableView* t) { t->DeleteRows(2, 1); }, {40, 40, 80, 100}},
        {"widen column 3", [](RTableView* t) { t->SetColumnWidth(3, 1, 30); }, {30, 80, 70, 110}},
        {"insert column 1", [](RTableView* t) { t->InsertFirstColumns(1, 5); }, {30, 40, 70, 115}},
        {"delete last rows", [](RTableView* t) { t->DeleteLastRows(2); }, {50, 40, 70, 115}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(table);
        EXPECT_EQ(Invalidated(), c.expected);
    }
    // Out of range: nothing changes and nothing is invalidated.
    table->InsertRows(0, 1, 10);
    table->InsertRows(4, 1, 10);
    table->InsertColumns(1, 0, 10);
    table->DeleteColumns(3, 3);
    table->SetColumnWidth(9, 1, 50);
    EXPECT_EQ(table->GetRowCount(), 2);
    EXPECT_EQ(table->GetColumnCount(), 4);
    EXPECT_EQ(table->GetRowSizes().Count(), 2);
    EXPECT_EQ(Invalidated(), ShortRect{});
    // An unchanged uniform size is left alone.
    table->SetRowHeight(1, 2, 10);
    EXPECT_EQ(Invalidated(), ShortRect{});
}

TEST_F(TableGeometryTest, TheSelectionAndTheTargetInvalidateTheirCells) {
    WordTable* table = MakeTable(window, 4, 3, 10, 20);
    table->SetLocation({30, 40}, false);
    // The range takes in columns 2 to 3 and rows 2 to 3. With the table at v 30, h 40, that is 30
    // + 10 = 40 to 60 down and 40 + 20 = 60 to 100 across.
    table->SelectCellRange({2, 2, 3, 3}, false, false, true);
    Invalidated();
    table->RedrawSelection();
    EXPECT_EQ(Invalidated(), (ShortRect{40, 60, 60, 100}));
    table->SetWantsTarget(true);
    table->BecomeTarget();
    EXPECT_EQ(Invalidated(), (ShortRect{40, 60, 50, 80}));  // the first selected cell
}

TEST_F(TableGeometryTest, CountsStopAtTheLargestGrid) {
    WordTable* table = MakeTable(window, RTableView::kMaxCount, 1, 1, 1);
    // The grid is already at its limit, so the append leaves the count as it is.
    table->AppendRows(1, 1);
    EXPECT_EQ(table->GetRowCount(), RTableView::kMaxCount);
    CellSet all;
    // The range gives the first column and row, then the last ones, both included. It selects the
    // whole of column 1 and so tests the highest row number.
    MakeSet(&all, {{1, 1, 1, RTableView::kMaxCount}});
    table->SetSelection(all, false, false, true);
    ShortPoint last;
    table->GetLastSelectedCell(&last);
    EXPECT_EQ(last, (ShortPoint{1, RTableView::kMaxCount}));
}

}  // namespace
}  // namespace framework_test

namespace framework_test {
namespace {

// Notes the cells it is asked to draw and their content rectangles.
class NotingTable : public RTableView {
public:
    void DrawCell(ShortPoint cell, const LongRect& content) override {
        cells.push_back(std::to_string(cell.h) + "," + std::to_string(cell.v));
        contents.push_back(content);
    }
    std::vector<std::string> cells;
    std::vector<LongRect> contents;
};

TEST_F(TableGeometryTest, DrawVisitsTheCellsThatMeetTheUpdateArea) {
    auto* table = new NotingTable;
    table->InitTable(window, nullptr, {0, 0}, {10, 10}, 4, 4, 4, 3, 10, 20, false, false, 4, 2,
                     false);
    // With an empty row 3 the rows span 0 to 10, 10 to 20, 20 to 20 and 20 to 30.
    table->SetRowHeight(3, 1, 0);
    struct Case {
        LongRect update;
        std::vector<std::string> cells;
    };
    // The first area spans h 25 to 45 and so meets columns 2 and 3 of row 2. In the second, row 2
    // is drawn although the area ends at 11, inside the half gap above its content.
    const Case cases[] = {
        {{12, 25, 15, 45}, {"2,2", "3,2"}},
        {{9, 0, 11, 5}, {"1,2"}},          // in row 1's lower half gap: row 1 shows nothing there
        {{15, 0, 25, 5}, {"1,2", "1,4"}},  // the empty row 3 draws nothing
        {{100, 100, 120, 120}, {}},        // below the grid: nothing
    };
    for (const Case& c : cases) {
        table->cells.clear();
        table->contents.clear();
        table->Draw(c.update);
        EXPECT_EQ(table->cells, c.cells);
    }
    table->cells.clear();
    table->contents.clear();
    table->Draw({0, 0, 1, 1});
    ASSERT_EQ(table->contents.size(), 1u);
    EXPECT_EQ(table->contents[0], (LongRect{2, 1, 8, 19}));  // half the gaps on each side
}

}  // namespace
}  // namespace framework_test

namespace framework_test {
namespace {

// A list whose first items can no longer be chosen, as a queue's finished rows: they
// still take their place and show.
class ClosedFirstRowsList : public RListView {
public:
    // Items 1 and 2 are refused here, and the others still have to pass the base class's own
    // check.
    bool IsValidItem(int16_t item) override { return item > closed && RListView::IsValidItem(item); }
    void DrawCell(ShortPoint cell, const LongRect&) override { rows.push_back(cell.v); }
    int16_t closed = 2;
    std::vector<int16_t> rows;
};

TEST_F(TableGeometryTest, ItemsThatCannotBeChosenKeepTheirPlaceAndAreDrawn) {
    auto* list = new ClosedFirstRowsList;
    list->InitList(window, nullptr, {0, 0}, {40, 50}, RView::kDefaultDeterminer,
                   RView::kDefaultDeterminer, 4, 10, 50, false, false, 0, 0, false);
    LongRect closed;
    list->GetCellRect({1, 2}, &closed);
    EXPECT_EQ(closed, (LongRect{10, 0, 20, 50}));
    list->Draw({0, 0, 40, 50});
    EXPECT_EQ(list->rows, (std::vector<int16_t>{1, 2, 3, 4}));
    list->rows.clear();
    // This area touches nothing but row 2, an item that can't be chosen, and it must be drawn all
    // the same.
    list->Draw({10, 0, 15, 50});
    EXPECT_EQ(list->rows, (std::vector<int16_t>{2}));
    // Taking the selection's hilite off paints the rows over: they are drawn again.
    CellSet hilited;
    // The set covers rows 2 and 3 of the single column: one item that can't be chosen and one that
    // can. Both must be drawn again.
    MakeSet(&hilited, {{1, 2, 1, 3}});
    list->rows.clear();
    list->SetCellHilite(hilited, RView::kHiliteActive, 0);
    EXPECT_EQ(list->rows, (std::vector<int16_t>{2, 3}));
}

}  // namespace
}  // namespace framework_test
