/*
 * Checks that the menu set and the Win32 menus beneath it stay in step: texts, grey and check
 * states, positions, menu numbers and who destroys what. Tests change menus through the free
 * functions or through one bar's methods, then read the platform handles directly. Two ways of
 * counting meet here: platform positions start at 0, while item numbers start at 1. An insertion
 * names the item to go after, with 0 for the front and -1 for the end.
 */
#include "foundation/menus/SubMenuIds.h"
#include "foundation/strings/FixedStrings.h"
#include "tests/platform/menus/MenuBarFixture.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace {

RString255 Text(const char* text) {
    RString255 made;
    made.AssignNulTerminated(text);
    return made;
}

// A missing item also answers true, because GetMenuState then returns -1, which has every bit set.
// A true result alone does not prove that the item exists.
bool IsGrayed(HMENU menu, UINT item, UINT by) {
    return (GetMenuState(menu, item, by) & MF_GRAYED) != 0;
}

TEST_F(MenuBarTest, KeyBytesShowTheirModifiersAndCharacter) {
    BuildMainBar();
    const struct {
        int position;
        const char* text;
    } cases[] = {
        {0, "&Save\tCtrl+S"},
        {1, "Ctrl Shift\tCtrl+Shift+X"},
        {2, "Ctrl Shift Alt\tCtrl+Shift+Alt+X"},
        {3, "Ctrl Alt\tCtrl+Alt+X"},
    };
    for (const auto& c : cases) EXPECT_EQ(ItemText(Main(), 3, c.position), c.text) << c.position;
}

TEST_F(MenuBarTest, TheBarBecomesTheFrameMenuWithTheAlwaysEnabledMenuLast) {
    BuildMainBar();
    HMENU bar = Main().GetPlatformMenu();
    EXPECT_EQ(GetMenu(frame), bar);
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    char title[32];
    GetMenuStringA(bar, 1, title, sizeof title, MF_BYPOSITION);
    EXPECT_STREQ(title, "&Help");

    // Menu preparation greys everything, then only the titles, the submenu items and the
    // always-enabled menu come back.
    DisableAllMenuItems();
    EnableMenuTitles();
    HMENU edit = Main().FindPlatformMenu(3);
    EXPECT_TRUE(IsGrayed(edit, 30, MF_BYCOMMAND));
    EXPECT_FALSE(IsGrayed(edit, 6, MF_BYPOSITION));
    EXPECT_FALSE(IsGrayed(bar, 0, MF_BYPOSITION));
    EXPECT_FALSE(IsGrayed(Main().FindPlatformMenu(9), 150, MF_BYCOMMAND));
    EnableCheckCommand(130, true, true);
    // The whole state is compared, not one bit, so this also proves the item is no longer grey.
    EXPECT_EQ(GetMenuState(edit, 130, MF_BYCOMMAND), UINT(MF_CHECKED));
    EXPECT_TRUE(IsCommandEnabled(130));
    EXPECT_FALSE(IsCommandEnabled(140));
}

TEST_F(MenuBarTest, CommandsAreFoundAgainWhenTheMenusChangeUnderneath) {
    BuildMainBar();
    HMENU edit = Main().FindPlatformMenu(3);
    EnableCommand(30, false);  // remembered at position 0
    EnableMenuTitles();
    InsertMenuA(edit, 0, MF_BYPOSITION | MF_STRING, 990, "Other");  // everything moves down
    // Command 30 now sits at position 1 and 990 at position 0. Trusting the remembered position
    // would enable "Other" and leave 30 grey, so the two calls ask for opposite states to tell the
    // cases apart.
    EnableCommand(30, true);
    EnableCommand(990, false);
    EXPECT_FALSE(IsGrayed(edit, 30, MF_BYCOMMAND));
    EXPECT_TRUE(IsGrayed(edit, 990, MF_BYCOMMAND));
    ASSERT_EQ(GetSubMenu(edit, 7), Main().FindPlatformMenu(20));
    // Greyed directly through the platform, without the menu set knowing. EnableMenuTitles has to
    // find the submenu item at its new position 7, moved from 6, and leave the separator now at 6
    // alone.
    EnableMenuItem(edit, 7, MF_BYPOSITION | MF_GRAYED);
    EnableMenuTitles();
    EXPECT_FALSE(IsGrayed(edit, 7, MF_BYPOSITION));
    EXPECT_EQ(GetMenuState(edit, 6, MF_BYPOSITION), UINT(MF_SEPARATOR));
}

TEST_F(MenuBarTest, ExemptAndAdoptedMenusKeepTheirItems) {
    BuildMainBar();
    HMENU system = GetSystemMenu(frame, FALSE);
    const int systemItems = GetMenuItemCount(system);
    EXPECT_EQ(Main().AdoptMenu(system, 50), 50);
    EXPECT_TRUE(IsSubMenuIdTaken(50));
    AddMenu(Main(), 21, -1);  // read into a menu of its own ID, not the adopted one
    // Added behind the window's own items, so its position equals the old count: with 7 system
    // items at 0 to 6, "Extra" lands at 7. Only this added item may be greyed with the rest; the
    // adopted ones keep their state.
    Main().InsertMenuItem(50, Text("Extra"), -1, 700, false);
    // Exempts menu 3 from the greying that follows, which is why its command 30 stays enabled.
    Main().SetMenuFlag(3, true);
    DisableAllMenuItems();
    EXPECT_FALSE(IsGrayed(system, 0, MF_BYPOSITION));
    EXPECT_TRUE(IsGrayed(system, UINT(systemItems), MF_BYPOSITION));
    EXPECT_FALSE(IsGrayed(Main().FindPlatformMenu(3), 30, MF_BYCOMMAND));

    // The adopted menu belongs to the window, so freeing the set gives up number 50 but must not
    // destroy the handle. TearDown calls FreeMenus again, so a second call has to be harmless.
    FreeMenus();
    EXPECT_TRUE(IsMenu(system));
    EXPECT_FALSE(IsSubMenuIdTaken(50));
}

TEST_F(MenuBarTest, ResetKeepsTheMaximisedDocumentsSystemMenuIcon) {
    BuildMainBar();
    HMENU frameMenu = GetMenu(frame);
    HMENU childSystem = CreatePopupMenu();
    // Imitates what Windows does when a document is maximised: it puts the document's system menu,
    // shown as a bitmap, in front of the frame's titles.
    InsertMenuA(frameMenu, 0, MF_BYPOSITION | MF_BITMAP | MF_POPUP,
                reinterpret_cast<UINT_PTR>(childSystem), reinterpret_cast<LPCSTR>(HBMMENU_SYSTEM));

    RMenuBar* old = GetMainMenuBar();
    auto* rebuilt = static_cast<RWinMenuBar*>(NewWinMenuBar(true));
    rebuilt->Reset(nullptr, false);
    // The new bar takes over the menu the frame already has and strips its titles, leaving just
    // the icon. For a while two bars refer to one handle, so deleting the old bar must not destroy
    // it.
    EXPECT_EQ(rebuilt->GetPlatformMenu(), frameMenu);
    ASSERT_EQ(GetMenuItemCount(frameMenu), 1);
    SetMainMenuBar(rebuilt);
    SetMenuBarListed(rebuilt, true);
    delete old;
    EXPECT_TRUE(IsMenu(frameMenu));

    RMenuBar::AddMenusFromMenuBarResource(*rebuilt, 128, 0);
    rebuilt->Install();
    EXPECT_EQ(GetMenu(frame), frameMenu);
    // The icon keeps position 0, so the bar's own menus start at 1 although they were added from
    // index 0.
    EXPECT_EQ(GetSubMenu(frameMenu, 0), childSystem);
    EXPECT_EQ(GetSubMenu(frameMenu, 1), rebuilt->FindPlatformMenu(3));
    EXPECT_EQ(GetSubMenu(frameMenu, 2), rebuilt->FindPlatformMenu(9));
}

TEST_F(MenuBarTest, CommandTextsLoseShortcutsAndMarkers) {
    BuildMainBar();
    RString255 text;
    EXPECT_TRUE(GetCommandText(20, text));
    EXPECT_STREQ(text.GetBuffer(), "Open...");

    // Items made from menu and item answer the platform text but let the search go on.
    Main().InsertMenuItem(3, Text("A & B"), -1, -1, false);
    // An item inserted with command -1 has no number of its own, so its command is made from the
    // menu and the item number. It was added at the end, so the item count names it.
    const int32_t command = MakeMenuItemCommand(3, CountMenuItems(3));
    EXPECT_FALSE(Main().GetCommandText(command, text));
    EXPECT_STREQ(text.GetBuffer(), "A && B");

    SetCommandText(40, Text("Renamed"));
    // Only the part before the tab is replaced; the shortcut text stays.
    EXPECT_EQ(ItemText(Main(), 3, 1), "Renamed\tCtrl+Shift+X");
}

TEST_F(MenuBarTest, OwnerDrawnBarsKeepTheirTextsAsItemData) {
    // This bar is never made part of the menu set, so the test deletes it itself.
    auto* bar = static_cast<RWinMenuBar*>(NewWinMenuBar(false));
    bar->Reset(nullptr, true);
    AddMenu(*bar, 3, 0);
    HMENU edit = bar->FindPlatformMenu(3);
    EXPECT_EQ(GetMenuState(edit, 0, MF_BYPOSITION) & MF_OWNERDRAW, UINT(MF_OWNERDRAW));
    RString255 text;
    EXPECT_TRUE(bar->GetCommandText(30, text));
    EXPECT_STREQ(text.GetBuffer(), "Save");
    // Item data has to travel with its item. After both insertions the order is First, separator,
    // Save; deleting item 1 removes First, and command 30 must still find "Save" one place further
    // up.
    bar->InsertSeparator(3, 0);
    bar->InsertMenuItem(3, Text("First"), 0, 801, false);
    EXPECT_TRUE(bar->GetCommandText(801, text));
    EXPECT_STREQ(text.GetBuffer(), "First");
    bar->DeleteMenuItem(3, 1);
    EXPECT_TRUE(bar->GetCommandText(30, text));
    EXPECT_STREQ(text.GetBuffer(), "Save");
    delete bar;
}

TEST_F(MenuBarTest, InsertedItemsWithShortcutsAndCommandsFromPositions) {
    BuildMainBar();
    // With the last argument true, the letter after the slash becomes the shortcut and is cut from
    // the text.
    Main().InsertMenuItem(3, Text("Find/F"), 0, 800, true);
    EXPECT_EQ(ItemText(Main(), 3, 0), "Find\tCtrl+F");
    Main().InsertSeparator(3, 1);
    EXPECT_EQ(GetMenuState(Main().FindPlatformMenu(3), 1, MF_BYPOSITION), UINT(MF_SEPARATOR));
    int16_t menu = 0;
    int16_t item = 0;
    EXPECT_TRUE(Main().FindCommand(30, &menu, &item));
    EXPECT_EQ(menu, 3);
    // Find is item 1 and the separator item 2, so Save, formerly first, is now item 3. The submenu
    // item moves in the same way from 7 to 9, and it has no command to give.
    EXPECT_EQ(item, 3);
    int32_t command = 0;
    EXPECT_FALSE(Main().GetItemCommand(3, 9, &command));  // opens Format
    EXPECT_TRUE(Main().GetItemCommand(20, 1, &command));
    EXPECT_EQ(command, 130);
    EXPECT_EQ(RaisedCode([] { Main().InsertSeparator(200, 0); }), kFailGeneral);
}

TEST_F(MenuBarTest, DeletingNestedSubmenusReleasesEveryId) {
    BuildMainBar();
    const int16_t outer = InsertSubMenu(3, Text("Outer"), -1, -1);
    ASSERT_NE(outer, -1);
    const int16_t inner = InsertSubMenu(outer, Text("Inner"), -1, -1);
    ASSERT_NE(inner, -1);
    Main().InsertMenuItem(inner, Text("Deep"), -1, 900, false);
    // The handles are fetched now because the numbers no longer lead to them once the submenus are
    // deleted.
    HMENU outerMenu = Main().FindPlatformMenu(outer);
    HMENU innerMenu = Main().FindPlatformMenu(inner);
    EXPECT_TRUE(IsCommandEnabled(900));

    // Outer was added last, so the count is its item number. Deleting that one item has to release
    // the whole chain below it: both numbers and both platform menus. Menu 3 is then back to its 8
    // items.
    DeleteMenuItem(3, CountMenuItems(3));
    EXPECT_FALSE(IsSubMenuIdTaken(outer));
    EXPECT_FALSE(IsSubMenuIdTaken(inner));
    EXPECT_FALSE(IsMenu(outerMenu));
    EXPECT_FALSE(IsMenu(innerMenu));
    EXPECT_EQ(CountMenuItems(outer), 0);
    EXPECT_EQ(GetMenuItemCount(Main().FindPlatformMenu(3)), 8);
}

TEST_F(MenuBarTest, SubmenusThatNameThemselvesOrEachOtherEndCleanly) {
    BuildMainBar();
    AddMenu(Main(), 30, 1);
    HMENU self = Main().FindPlatformMenu(30);
    HMENU other = Main().FindPlatformMenu(31);
    // Neither the menu in itself nor the way back from its submenu is taken.
    ASSERT_EQ(GetMenuItemCount(self), 2);
    EXPECT_EQ(GetSubMenu(self, 0), other);
    ASSERT_EQ(GetMenuItemCount(other), 1);
    EXPECT_EQ(GetMenuItemID(other, 0), 151u);
    bool found = false;
    // The search goes down through submenus, so a loop between menus 30 and 31 would keep it from
    // ending. No item carries 999, hence both the answer and the found flag are false.
    EXPECT_FALSE(Main().IsCommandEnabled(999, &found));
    EXPECT_FALSE(found);
    // Item 1 is the one at position 0, which opens menu 31, so that menu is destroyed with it and
    // one item remains.
    DeleteMenuItem(30, 1);
    EXPECT_FALSE(IsMenu(other));
    EXPECT_EQ(GetMenuItemCount(self), 1);
}

TEST_F(MenuBarTest, MenusPastTheItemCommandNumbersKeepTheirSeparators) {
    RWinMenuBar popUp(false);
    popUp.Reset(nullptr, false);
    AddMenu(popUp, 200, -1);
    HMENU context = popUp.FindPlatformMenu(200);
    ASSERT_NE(context, nullptr);
    ASSERT_EQ(GetMenuItemCount(context), 3);
    // Reading the menu from its resource keeps the separator between its two commands, while the
    // direct InsertSeparator call on the same menu raises -1.
    EXPECT_EQ(GetMenuState(context, 1, MF_BYPOSITION), UINT(MF_SEPARATOR));
    EXPECT_EQ(GetMenuItemID(context, 2), 181u);
    EXPECT_EQ(RaisedCode([&] { popUp.InsertSeparator(200, -1); }), -1) << "asked for directly";
}

TEST_F(MenuBarTest, ASubmenuFilesItsItemsUnderTheNumberAskedFor) {
    BuildMainBar();
    // The caller's number 60 is used instead of a free one being picked, and the submenu's single
    // item has to be found there, with nothing filed under 61.
    EXPECT_EQ(InsertSubMenu(3, Text("Asked"), 60, -1), 60);
    HMENU asked = Main().FindPlatformMenu(60);
    ASSERT_NE(asked, nullptr);
    ASSERT_EQ(GetMenuItemCount(asked), 1);
    EXPECT_EQ(GetMenuItemID(asked, 0), 190u);
    EXPECT_EQ(Main().FindPlatformMenu(61), nullptr);
}

}  // namespace
