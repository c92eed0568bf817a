/*
 * Checks a pop-up menu made from a list of strings: how its items are drawn, which of them can be
 * chosen, and what the call answers. The fixture fills a list of four entries, and the host window
 * keeps the draw request last received for an item. PopUpStringMenu does not return until the menu
 * closes, so the checks and clicks are queued beforehand and find their targets through those
 * recorded rectangles.
 */
#include "foundation/menus/MenuItemList.h"
#include "foundation/strings/FixedStrings.h"
#include "platform/menus/PopUpMenus.h"
#include "tests/support/platform/MenuHostSupport.h"
#include "tests/support/winsys/WinsysFixture.h"

namespace {

using test_support::MenuHost;

class PopUpStringMenuTest : public WinsysTest {
protected:
    void SetUp() override {
        WinsysTest::SetUp();
        host = std::make_unique<MenuHost>();
        // Items are numbered from 1 in the order added, and the separator takes a number too: Open
        // is 1, the separator 2, Locked 3 and Close 4. Changing this list shifts the numbers the
        // tests use.
        Add("Open", false, true);
        Add("-", false, true);
        Add("Locked", true, false);
        Add("Close", false, true);
    }
    void TearDown() override {
        host.reset();
        WinsysTest::TearDown();
    }
    void Add(const char* text, bool checked, bool enabled) {
        RString255 itemText;
        itemText.AssignNulTerminated(text);
        list.AddItem(itemText, 0, checked, enabled);
    }
    // The centre of the item's last drawn rectangle, on the screen.
    POINT CentreOf(UINT item) const {
        const std::vector<HWND> menus = MenuHost::ShownMenus();
        const DRAWITEMSTRUCT* drawn = host->LastDrawn(item);
        // A centre can be worked out only while exactly one menu is open and the item has been
        // drawn. Otherwise the test is marked as failed and gets the screen's corner. An item
        // drawn from 0 to 100 across and 18 to 36 down gives (50, 27) before conversion to screen
        // coordinates.
        if (menus.size() != 1 || drawn == nullptr) {
            ADD_FAILURE() << "item " << item << " is not shown";
            return {0, 0};
        }
        const RECT& rect = drawn->rcItem;
        return MenuHost::OnScreen(menus[0],
                                  {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    }

    std::unique_ptr<MenuHost> host;
    MenuItemList list{-1};
};

TEST_F(PopUpStringMenuTest, ADisabledCheckedItemShowsGreyWithItsMarkAndCannotBeChosen) {
    ScriptInput([this] {
        const std::vector<HWND> menus = MenuHost::ShownMenus();
        ASSERT_EQ(menus.size(), 1u);
        const DRAWITEMSTRUCT* locked = host->LastDrawn(3);
        ASSERT_NE(locked, nullptr);
        // Masking leaves out other state bits, such as the one for a selected item, and requires
        // both of these to be set.
        EXPECT_EQ(locked->itemState & (ODS_GRAYED | ODS_CHECKED), ODS_GRAYED | ODS_CHECKED);
        EXPECT_EQ(host->LastDrawn(2), nullptr) << "the separator is the menu's own";
        const RECT& rect = locked->rcItem;
        EXPECT_EQ(MenuHost::PixelOf(menus[0], rect.left + 1, rect.top + 1),
                  GetSysColor(COLOR_MENU));
        // Two points on the strokes of the mark are sampled. The first offset, 4 across and 8
        // down, is used again on the unchecked item, where it must show plain background.
        EXPECT_EQ(MenuHost::PixelOf(menus[0], rect.left + 4, rect.top + 8),
                  GetSysColor(COLOR_GRAYTEXT))
            << "the check mark in the grey text colour";
        EXPECT_EQ(MenuHost::PixelOf(menus[0], rect.left + 7, rect.top + 7),
                  GetSysColor(COLOR_GRAYTEXT));
        const DRAWITEMSTRUCT* open = host->LastDrawn(1);
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(MenuHost::PixelOf(menus[0], open->rcItem.left + 4, open->rcItem.top + 8),
                  GetSysColor(COLOR_MENU))
            << "an unchecked item has no mark";
        EXPECT_TRUE(MenuHost::SavePng(menus[0], "string-menu.png"));
        const POINT centre = CentreOf(3);
        // Clicking the disabled item must neither choose it nor close the menu. The next step
        // checks that separately, and Escape then ends the menu, which gives the answer 0.
        Click(centre.x, centre.y);
    });
    ScriptInput([] { EXPECT_EQ(MenuHost::ShownMenus().size(), 1u) << "still open"; });
    ScriptInput([] { PressKey(VK_ESCAPE); });
    EXPECT_EQ(PopUpStringMenu(list, nullptr, 20, 20), 0);
    EXPECT_FALSE(GetMenuTrackingState().tracking);
}

TEST_F(PopUpStringMenuTest, AChosenItemAnswersItsNumber) {
    ScriptInput([this] {
        const POINT centre = CentreOf(4);
        Click(centre.x, centre.y);
    });
    EXPECT_EQ(PopUpStringMenu(list, nullptr, 20, 20), 4);
    MSG left;
    // The choice is reported through the return value, so a WM_COMMAND still in the queue would
    // make the window carry it out a second time.
    EXPECT_FALSE(PeekMessageA(&left, host->window, WM_COMMAND, WM_COMMAND, PM_NOREMOVE))
        << "the command was taken, not left for the window";
}

}  // namespace
