/*
 * Drives selection without the mouse: through direct calls, the select-all command, arrow keys,
 * typed prefixes and a listener that copies one table's selection into another. Results are mostly
 * compared as the text CellsOf makes, with each cell written as column, then row. Several tests
 * run a list of cases on one table, where a case builds on what the previous one left. The last
 * tests cover the rectangles used for highlighting, selecting from within a selection change, and
 * the shared cell sets that allow one holder at a time.
 */
#include <gtest/gtest.h>

#include <optional>

#include "foundation/events/REvent.h"
#include "foundation/strings/FixedStrings.h"
#include "framework/behaviors/RTypeAheadBehavior.h"
#include "tests/framework/tables/TableTestSupport.h"
#include "winsys/api/WinBase.h"
#include "winsys/control/WinsysControl.h"

namespace framework_test {
namespace {

class TableSelectionTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        window = MakeWindow(200, 200);
        window->SetActive(true);
    }
    TestWindow* window = nullptr;
};

TEST_F(TableSelectionTest, SetSelectionAddsReplacesOrRemovesTheCellsInTheGrid) {
    WordTable* table = MakeTable(window, 4, 4, 10, 10);
    struct Case {
        const char* name;
        CellRange cells;
        bool extend, select;
        const char* selection;
    };
    // These ranges list left, top, right, bottom, both ends included, whereas SelectCellRange
    // takes top first. Removing ignores the extend flag: {2, 1, 2, 2} takes out 2,1 and 2,2 and
    // leaves 1,1 in both modes. A range that reaches past the 4 by 4 grid is cut, so {3, 3, 9, 9}
    // selects 3,3 to 4,4, and one wholly outside adds nothing.
    const Case cases[] = {
        {"replace", {1, 1, 2, 1}, false, true, "1,1 2,1"},
        {"extend", {2, 2, 2, 2}, true, true, "1,1 2,1 2,2"},
        {"remove, not replace", {2, 1, 2, 2}, false, false, "1,1"},
        {"remove with extend", {1, 1, 1, 1}, true, false, ""},
        {"cut to the grid", {3, 3, 9, 9}, false, true, "3,3 4,3 3,4 4,4"},
        {"nothing outside", {5, 5, 6, 6}, true, true, "3,3 4,3 3,4 4,4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CellSet cells;
        MakeSet(&cells, {c.cells});
        table->SetSelection(cells, c.extend, true, c.select);
        EXPECT_EQ(CellsOf(table->GetSelection()), c.selection);
        EXPECT_EQ(CellsOf(table->GetShownSelection()), c.selection);
    }
    // Row and column 0 lie outside the grid, and without extending, such a range leaves nothing
    // selected.
    table->SelectCellRange({0, 0, 0, 0}, false, false, true);
    EXPECT_FALSE(table->HasSelection());
}

TEST_F(TableSelectionTest, FirstAndLastSelectedCellsAreSelectedOnesAndIterationWalksTheBounds) {
    WordTable* table = MakeTable(window, 5, 5, 10, 10);
    CellSet cells;
    // Columns 3 to 4 in rows 1 to 2, and columns 1 to 2 in rows 2 to 4. The corners of their
    // bounds, 1,1 and 4,4, are not selected, so the first and last cells must come from the
    // rectangles themselves.
    MakeSet(&cells, {{3, 1, 4, 2}, {1, 2, 2, 4}});
    table->SetSelection(cells, false, false, true);
    ShortPoint first;
    ShortPoint last;
    table->GetFirstSelectedCell(&first);
    table->GetLastSelectedCell(&last);
    EXPECT_EQ(first, (ShortPoint{3, 1}));
    EXPECT_EQ(last, (ShortPoint{2, 4}));
    std::vector<std::string> visited;
    // The walk also visits unselected cells within the bounds, so a callback that needs selected
    // ones has to ask IsCellSelected. The lambda captures nothing and gets the vector's address
    // through the data argument.
    table->ForEachSelectedCell(
        [](ShortPoint cell, intptr_t data) {
            reinterpret_cast<std::vector<std::string>*>(data)->push_back(
                std::to_string(cell.h) + "," + std::to_string(cell.v));
        },
        reinterpret_cast<intptr_t>(&visited));
    EXPECT_EQ(visited.size(), 16u);  // the bounding rectangle, 4 by 4
    EXPECT_EQ(visited.front(), "1,1");
    EXPECT_FALSE(table->IsCellSelected({1, 1}));
    EXPECT_TRUE(table->IsCellSelected({4, 1}));
    // A grid that shrank keeps the rectangles, but their lost cells are not selected.
    table->DeleteLastRows(2);
    // Two of five rows are gone, so row 4 is now outside the grid.
    EXPECT_FALSE(table->IsCellSelected({1, 4}));
}

TEST_F(TableSelectionTest, ArrowKeysMoveFromTheFirstSelectedCellAndStopAtTheEdge) {
    WordTable* table = MakeTable(window, 3, 3, 10, 10);
    table->SelectCell({2, 1}, false, true, true);
    struct Case {
        uint16_t key;
        const char* selection;
    };
    // Key 28 moves left, 29 right, 30 up and 31 down. Starting at 2,1, up stays in row 1, left
    // reaches 1,1 and the second left stays there.
    const Case cases[] = {{30, "2,1"}, {28, "1,1"}, {28, "1,1"}, {31, "1,2"},
                          {29, "2,2"}, {31, "2,3"}, {31, "2,3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(Key(table, c.key));  // taken even at the edge
        EXPECT_EQ(CellsOf(table->GetSelection()), c.selection);
    }
    table->DeselectAll(true);
    // Without a selection there is no cell to move from: the key is still taken, but nothing
    // becomes selected.
    EXPECT_TRUE(Key(table, 31));
    EXPECT_FALSE(table->HasSelection());
}

TEST_F(TableSelectionTest, SelectAllSelectsEveryCell) {
    WordTable* table = MakeTable(window, 2, 2, 10, 10);
    EXPECT_TRUE(table->DoMenuCommand(RTableView::kSelectAllCommand));
    EXPECT_EQ(CellsOf(table->GetSelection()), "1,1 2,1 1,2 2,2");
}

TEST_F(TableSelectionTest, ItemsAreBroughtIntoTheList) {
    WordList* list = MakeList(window, {"a", "b", "c"}, 80);
    struct Case {
        int16_t item;
        int16_t selected;
    };
    // Item 0 is raised to the first item and 8 lowered to the last of three.
    for (const Case& c : {Case{0, 1}, Case{8, 3}, Case{2, 2}}) {
        list->SelectItem(c.item, false, true, true);
        EXPECT_EQ(list->GetFirstSelectedItem(), c.selected);
    }
    list->DeleteItems(1, 3);
    // In an empty list there is no item to bring the number to, so nothing is selected and the
    // first selected item is 0, which no real item uses.
    list->SelectItem(1, false, true, true);
    EXPECT_FALSE(list->HasSelection());
    EXPECT_EQ(list->GetFirstSelectedItem(), 0);
}

TEST_F(TableSelectionTest, TypedPrefixesSelectThroughTheTypeAheadBehaviour) {
    WordList* list = MakeList(window, {"about", "Apple", "Banana"}, 80);
    list->AddBehavior(new RTypeAheadBehavior);
    struct Case {
        const char* typed;
        int16_t item;
    };
    // Matching ignores case, so "AB" finds "about" and "ap" finds "Apple". With "zz", which begins
    // no word, item 3 stays selected.
    const Case cases[] = {{"ab", 1}, {"AB", 1}, {"ap", 2}, {"b", 3}, {"zz", 3}, {"", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        AdvanceClock(2000);  // a pause starts a new prefix
        // An empty prefix sends no key, so it is handed to the list directly and selects the first
        // item.
        if (*c.typed == 0) {
            RString255 empty;
            list->SelectByPrefix(empty);
        }
        for (const char* p = c.typed; *p != 0; ++p) {
            REvent event(nullptr);
            event.kind = kKeyDownEvent;
            event.character = static_cast<uint8_t>(*p);
            // Ticks are milliseconds and the shift makes 16 of them one unit of event time, so
            // 2000 become 125. The clock stands still between the letters of one case, which lets
            // them form one prefix.
            event.time = GetTickCount() >> 4;
            EXPECT_TRUE(list->HandleKeyEvent(&event));
        }
        EXPECT_EQ(list->GetFirstSelectedItem(), c.item);
    }
}

TEST_F(TableSelectionTest, AListFollowsItsViewsWidthButATwoColumnTableDoesNot) {
    RView* panel = MakeView(window, {0, 0}, {100, 100});
    WordList* list = MakeList(panel, {"a"}, 0);
    list->SetDeterminers(RView::kFollowSuperview, RView::kDefaultDeterminer);
    WordTable* table = MakeTable(panel, 2, 2, 10, 30);
    table->SetDeterminers(RView::kFollowSuperview, RView::kDefaultDeterminer);
    EXPECT_EQ(list->GetListWidth(), 100);  // the superview's width for a width of 0
    // Sizes list the height first, so this widens the panel from 100 to 150.
    panel->SetSize({100, 150}, false);
    EXPECT_EQ(list->GetListWidth(), 150);
    EXPECT_EQ(table->GetColumnWidth(1), 30);
}

TEST_F(TableSelectionTest, HiliteRectanglesMergeRunsAndCoverOnlyWhatIsInSight) {
    // Rows 10 high and columns 20 wide, at (5, 5) in a panel that shows rows 1 to 3 of them.
    RView* panel = MakeView(window, {0, 0}, {30, 100});
    WordTable* table = MakeTable(panel, 6, 3, 10, 20);
    // The panel is 30 high, so it shows the table's own v from -5 to 25, which touches rows 1 to 3
    // and ends inside the third.
    table->SetLocation({5, 5}, false);
    struct Case {
        const char* name;
        std::initializer_list<CellRange> cells;
        std::vector<ShortRect> rects;  // port coordinates of the focused table
    };
    // A single rectangle is converted whole: rows 2 to 6 become v 10 to 60. With several, column
    // 1's rows 1 to 5 are cut to v 0 to 30, the full height of row 3 included.
    const Case cases[] = {
        {"one rectangle: exact, even out of sight", {{1, 2, 2, 6}}, {{10, 0, 60, 40}}},
        {"runs per column, cut to the rows in sight",
         {{1, 1, 1, 5}, {2, 2, 2, 2}},
         {{0, 0, 30, 20}, {10, 20, 20, 40}}},
        {"separate runs in one column",
         {{3, 1, 3, 1}, {3, 3, 3, 3}},
         {{0, 40, 10, 60}, {20, 40, 30, 60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CellSet cells;
        MakeSet(&cells, c.cells);
        CellSet rects;
        table->SetSelectionHilite(cells, &rects);
        std::vector<ShortRect> found;
        for (int32_t i = 1; i <= rects.Count(); ++i) found.push_back(*rects.RectAt(i));
        EXPECT_EQ(found, c.rects);
    }
}

// A view whose first table's selection is copied into its second, as a master list
// chooses what a detail list shows.
class FollowingView : public RView {
public:
    void SelectionChanged(RObject* source) override {
        // Only the leader's changes are copied. A change reported by the follower just goes on to
        // the base class, so the copy does not set off another one.
        if (source == leader && follower != nullptr)
            follower->SetSelection(leader->GetSelection(), false, true, true);
        RView::SelectionChanged(source);
    }
    RTableView* leader = nullptr;
    RTableView* follower = nullptr;
};

TEST_F(TableSelectionTest, AListenerMaySelectInAnotherTable) {
    auto* view = new FollowingView;
    RView::InitFromValues(view, nullptr, window, {0, 0}, {200, 200}, RView::kKeepLength,
                          RView::kKeepLength);
    view->leader = MakeTable(view, 4, 4, 10, 10);
    view->follower = MakeTable(view, 4, 4, 10, 10);
    // The follower is set while the leader's SelectCellRange is still running. A shared set that
    // both calls needed at the same time would raise a failure, which is caught here and reported.
    const std::optional<CaughtFailure> failure = CatchFailure([&] {
        view->leader->SelectCellRange({2, 1, 3, 2}, false, true, true);
    });
    EXPECT_FALSE(failure.has_value());
    EXPECT_EQ(CellsOf(view->follower->GetSelection()), "1,2 2,2 1,3 2,3");
    EXPECT_EQ(CellsOf(view->follower->GetShownSelection()), "1,2 2,2 1,3 2,3");
}

TEST_F(TableSelectionTest, SharedSetsRefuseASecondHolder) {
    CatchFrame frame;
    SharedCellSetLease outer(SharedCellSet::kHiliteRects);
    bool raised = false;
    try {
        // The outer lease still holds this set, so the constructor throws and the inner lease
        // never comes to exist.
        SharedCellSetLease inner(SharedCellSet::kHiliteRects);
    } catch (const FailureException& failure) {
        raised = failure.code == kFailGeneral;
    }
    EXPECT_TRUE(raised);
    SharedCellSetLease other(SharedCellSet::kRedrawRects);  // the others stay free
}

}  // namespace
}  // namespace framework_test
