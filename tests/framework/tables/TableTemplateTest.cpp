/*
 * Builds a tree of views from stored records and checks that a text list, a text table and a plain
 * table come out with the recorded classes, sizes, gaps and selection modes.
 */
#include <gtest/gtest.h>

#include "framework/views/ViewCodes.h"
#include "framework/views/ViewServer.h"
#include "tests/framework/tables/TableTestSupport.h"

namespace framework_test {
namespace {

using TableTemplateTest = TableTest;

TEST_F(TableTemplateTest, ListsAndTablesReadTheirRecordsAndTextStyles) {
    RView* root = GetViewServer().CreateViews(nullptr, nullptr, 700, {}, true);
    ASSERT_NE(root, nullptr);
    roots.push_back(root);
    auto* list = dynamic_cast<RTextListView*>(root->FindSubview(MakeCode("LIST")));
    auto* grid = dynamic_cast<RTextTableView*>(root->FindSubview(MakeCode("GRID")));
    auto* bare = dynamic_cast<RTableView*>(root->FindSubview(MakeCode("BARE")));
    // The casts give null for an absent view as well as for one of another class, so these checks
    // cover both and stop the test before a null pointer is used.
    ASSERT_NE(list, nullptr);
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(list->GetClassSignature(), RTextListView::kClassSignature);

    EXPECT_EQ(list->GetTextStyleID(), 700);
    EXPECT_EQ(list->GetTextStyle().GetSize(), 10);
    EXPECT_GT(list->GetLineHeight(), 0);
    EXPECT_EQ(list->GetVerticalGap(), 4);
    EXPECT_EQ(list->GetRowCount(), 4);
    EXPECT_TRUE(list->GetRowSizes().IsUniform());
    // A row is one line of text plus the vertical gap of 4.
    EXPECT_EQ(list->GetItemHeight(4), list->GetLineHeight() + 4);
    EXPECT_EQ(list->GetListWidth(), 80);
    EXPECT_FALSE(list->IsSingleCellSelection());

    // The grid reports -1 where the list has the number of a style.
    EXPECT_EQ(grid->GetTextStyleID(), -1);
    EXPECT_EQ(grid->GetColumnCount(), 2);
    EXPECT_EQ(grid->GetRowHeight(3), 20);
    EXPECT_EQ(grid->GetHorizontalGap(), 6);
    EXPECT_TRUE(grid->IsSingleCellSelection());
    LongRect frame;
    grid->GetFrame(&frame);
    // Top, left, bottom, right: 90 wide and 60 high.
    EXPECT_EQ(frame, (LongRect{0, 100, 60, 190}));

    EXPECT_EQ(bare->GetClassSignature(), RTableView::kClassSignature);
    EXPECT_EQ(bare->GetRowCount(), 2);
}

}  // namespace
}  // namespace framework_test
