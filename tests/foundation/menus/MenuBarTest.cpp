/*
 * Exercises menu bars that are filled from resources and then changed at run time: titles, item
 * texts, keys, commands, enabling, submenu ids and failure codes. MenuBarFromResources loads menu
 * bar 128 into Main() before each test, so the menu and item numbers in its tests refer to that
 * data, while the plain MenuFixture tests load what they need themselves. Failures are read
 * through RaisedCode, which runs a callable and answers the code it raised. The last two tests use
 * a bar with no overrides to check text parsing and the base class operations.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/menus/MenuCommands.h"
#include "foundation/menus/RMenuBar.h"
#include "foundation/menus/SubMenuIds.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/foundation/MenuTestSupport.h"

using test_support::MenuFixture;

namespace {

class MenuBarFromResources : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        RMenuBar::AddMenusFromMenuBarResource(Main(), 128, 10000);
    }
};

// A bar that overrides nothing.
class BareMenuBar : public RMenuBar {};

// A `key` of 0 means that no shortcut was found; the test also derives the expected return value
// of ParseItemText from it.
struct ParseCase {
    const char* text;
    bool parse;
    const char* shown;
    uint8_t key;
};

// A slash takes the character after it as the key, and both leave the text: "Save/S" becomes
// "Save" with key 'S'. A backslash makes the next character literal, so A\/B is shown as "A/B"
// without a key. A slash or backslash with nothing after it is dropped. With `parse` false the
// text stays as it was.
const ParseCase kParseCases[] = {
    {"Save/S", true, "Save", 'S'},
    {"A\\/B", true, "A/B", 0},
    {"End/", true, "End", 0},
    {"End\\", true, "End", 0},
    {"Back\\\\slash", true, "Back\\slash", 0},
    {"/Q at the start", true, " at the start", 'Q'},
    {"Save/S", false, "Save/S", 0},
    {"", true, "", 0},
};

}  // namespace

TEST_F(MenuBarFromResources, TitlesFollowTheMenuBarAndSubmenusHaveNone) {
    EXPECT_EQ(Main().CountTitles(), 2);
    ASSERT_NE(Main().GetTitleMenu(0), nullptr);
    ASSERT_NE(Main().GetTitleMenu(1), nullptr);
    EXPECT_EQ(Main().GetTitleMenu(0)->menuID, 3);
    EXPECT_STREQ(Main().GetTitleMenu(0)->title.GetBuffer(), "&Edit");
    EXPECT_EQ(Main().GetTitleMenu(1)->menuID, 5);
    for (int16_t subMenu : {20, 21}) {
        ASSERT_NE(Main().FindMenu(subMenu), nullptr) << subMenu;
        // A position of -1 marks a menu that has no title in the bar.
        EXPECT_EQ(Main().FindMenu(subMenu)->titlePosition, -1);
    }
    // The count includes submenus: titled menus 3 and 5 plus submenus 20 and 21.
    EXPECT_EQ(Main().CountMenus(), 4);
}

TEST_F(MenuBarFromResources, ItemsKeepTheirTextsCommandsAndKeys) {
    struct Expected {
        int32_t item;
        const char* text;
        int32_t command;
        uint8_t key;
    };
    // Stored texts keep their & markers and the part after the tab. Item 8 gets its command from
    // its place, 0x8000 + 3 * 0x100 + 8 = 0x8308. Items 2 and 5 are not in the table because they
    // are a separator and a submenu opener, checked after the loop.
    const Expected expected[] = {
        {1, "&Undo", 101, 'Z'},      {3, "Cu&t\tCtrl+X", 103, 'X'},
        {4, "&Copy", 104, 'C'},      {6, "This platform", 110, 0},
        {7, " Blank start", 111, 0}, {8, "By position", MakeMenuItemCommand(3, 8), 0},
    };
    EXPECT_EQ(Main().CountMenuItems(3), 8);
    for (const Expected& e : expected) {
        const RCommandMenuItem* item = Item(Main(), 3, e.item);
        ASSERT_NE(item, nullptr) << e.item;
        EXPECT_STREQ(item->text.GetBuffer(), e.text) << e.item;
        EXPECT_EQ(item->command, e.command) << e.item;
        EXPECT_EQ(item->key, e.key) << e.item;
    }
    EXPECT_TRUE(Item(Main(), 3, 2)->separator);
    EXPECT_EQ(Item(Main(), 3, 5)->subMenuID, 20);
    // Submenus nest: item 5 of menu 3 opens 20, whose item 2 opens 21. Several tests below rely on
    // this chain.
    EXPECT_EQ(Item(Main(), 20, 2)->subMenuID, 21);
}

TEST_F(MenuBarFromResources, CommandsAndItemsAnswerEachOther) {
    int16_t menu = -1;
    int16_t item = -1;
    EXPECT_TRUE(Main().FindCommand(130, &menu, &item));
    EXPECT_EQ(menu, 20);
    EXPECT_EQ(item, 1);
    EXPECT_TRUE(Main().FindCommand(0x8308, &menu, &item));
    EXPECT_EQ(menu, 3);
    EXPECT_EQ(item, 8);
    // A failed lookup writes 0 to both outputs, replacing the 3 and 8 from the call before, so
    // callers cannot pick up an old position.
    EXPECT_FALSE(Main().FindCommand(999, &menu, &item));
    EXPECT_EQ(menu, 0);
    EXPECT_EQ(item, 0);
    EXPECT_FALSE(Main().FindCommand(0, &menu, &item));

    int32_t command = -1;
    EXPECT_TRUE(Main().GetItemCommand(21, 2, &command));
    EXPECT_EQ(command, 141);
    EXPECT_FALSE(Main().GetItemCommand(3, 2, &command)) << "separator";
    EXPECT_FALSE(Main().GetItemCommand(3, 5, &command)) << "opens a submenu";
    // Menu 3 has eight items, so 9 is the first number past its end.
    EXPECT_FALSE(Main().GetItemCommand(3, 9, &command));
    EXPECT_FALSE(Main().GetItemCommand(77, 1, &command));
    EXPECT_EQ(Main().CountMenuItems(77), 0);
}

TEST_F(MenuBarFromResources, CommandTextLosesShortcutMarkersAndTabPart) {
    EXPECT_EQ(CommandText(Main(), 101), "Undo");
    // The stored text is "Cu&t\tCtrl+X"; the marker and everything from the tab on are dropped in
    // the answer.
    EXPECT_EQ(CommandText(Main(), 103), "Cut");
    EXPECT_EQ(CommandText(Main(), 141), "Large");
    EXPECT_EQ(CommandText(Main(), 999), "(none)");
    Main().SetCommandText(101, RString255("&Redo Move"));
    EXPECT_EQ(CommandText(Main(), 101), "Redo Move");
    // The setter stores the text as given, marker included. The marker is removed only when the
    // text is asked for.
    EXPECT_STREQ(Item(Main(), 3, 1)->text.GetBuffer(), "&Redo Move");
}

TEST_F(MenuBarFromResources, EnablingAndCheckingFollowMenuPreparation) {
    bool found = false;
    // The result says whether the command is enabled and `found` whether the bar has it at all,
    // which tells a disabled command from an unknown one.
    EXPECT_TRUE(Main().IsCommandEnabled(104, &found));
    EXPECT_TRUE(found);
    Main().EnableCheckCommand(104, true, true);
    EXPECT_TRUE(Item(Main(), 3, 4)->checked);

    // The flag exempts menu 5 from DisableAllItems, which is why command 120 stays enabled below
    // while 104 and 141 do not.
    Main().SetMenuFlag(5, true);
    EXPECT_TRUE(Main().GetMenuFlag(5));
    Main().DisableAllItems();
    EXPECT_FALSE(Main().IsCommandEnabled(104, &found));
    EXPECT_TRUE(found);
    EXPECT_FALSE(Item(Main(), 3, 4)->checked);
    EXPECT_FALSE(Main().IsCommandEnabled(141, &found)) << "submenus are managed too";
    EXPECT_TRUE(Main().IsCommandEnabled(120, &found)) << "an exempt menu keeps its state";

    Main().EnableCommand(101, true);
    // This restores the items that open submenus, which have no command to enable them by.
    // Ordinary commands stay as they were set: 101 is on, 103 still off.
    Main().EnableMenuTitles();
    EXPECT_TRUE(Main().IsCommandEnabled(101, &found));
    EXPECT_FALSE(Main().IsCommandEnabled(103, &found));
    EXPECT_TRUE(Item(Main(), 3, 5)->enabled) << "the item that opens a submenu";
    EXPECT_TRUE(Item(Main(), 20, 2)->enabled);

    EXPECT_FALSE(Main().IsCommandEnabled(999, &found));
    EXPECT_FALSE(found);
}

TEST_F(MenuBarFromResources, InsertedItemsTakeParsedShortcutsAndPositions) {
    // Position -1 appends, and command -1 asks for one made from the place: the ninth item of menu
    // 3 gets 0x8309.
    Main().InsertMenuItem(3, RString255("Save/S"), -1, -1, true);
    const RCommandMenuItem* saved = Item(Main(), 3, 9);
    ASSERT_NE(saved, nullptr);
    EXPECT_STREQ(saved->text.GetBuffer(), "Save");
    EXPECT_EQ(saved->key, 'S');
    EXPECT_EQ(saved->command, 0x8309);

    // Position 0 puts the item before the first one, so Undo with command 101 moves from item 1 to
    // item 2.
    Main().InsertMenuItem(3, RString255("A\\/B"), 0, 200, true);
    EXPECT_STREQ(Item(Main(), 3, 1)->text.GetBuffer(), "A/B");
    EXPECT_EQ(Item(Main(), 3, 1)->key, 0);
    EXPECT_EQ(Item(Main(), 3, 2)->command, 101);

    // A position past the end appends, and the command names the item it became.
    Main().InsertMenuItem(5, RString255("Far"), 40, -1, false);
    EXPECT_EQ(Item(Main(), 5, 3)->command, MakeMenuItemCommand(5, 3));

    // The cast gives -32768, and a negative position appends, so this separator becomes item 4.
    // The next one goes to the front and pushes it to item 5.
    Main().InsertSeparator(5, static_cast<int16_t>(0x8000));
    Main().InsertSeparator(5, 0);
    EXPECT_TRUE(Item(Main(), 5, 1)->separator);
    EXPECT_TRUE(Item(Main(), 5, 5)->separator);

    Main().InsertMenuItem(77, RString255("Nowhere"), -1, -1, false);
    Main().InsertSeparator(77, 0);
    EXPECT_EQ(Main().CountMenuItems(77), 0);
}

// Item commands follow 0x8000 + menu * 0x100 + item, so menu 127 is the last that fits in 16 bits;
// menu 128 would start at 0x10000. A separator fails here as well, while an item with a command of
// its own is accepted.
TEST_F(MenuBarFromResources, MenusFromIdsOf128AndAboveMakeNoItemCommands) {
    AddMenu(Main(), 128, 2);
    EXPECT_EQ(RaisedCode([] { Main().InsertMenuItem(128, RString255("x"), -1, -1, false); }),
              kFailGeneral);
    EXPECT_EQ(RaisedCode([] { Main().InsertSeparator(128, 0); }), kFailGeneral);
    Main().InsertMenuItem(128, RString255("Given"), -1, 300, false);
    // Menu 128 has four items of its own, so landing at 5 shows that the two failed calls added
    // nothing.
    EXPECT_EQ(Item(Main(), 128, 5)->command, 300);
}

TEST_F(MenuBarFromResources, SubmenusMadeAtRunTimeReserveAndReleaseTheirIds) {
    // The resource files take 1 to 6 (some only in the malformed file), 20, 21, 30 and 31.
    const int16_t outer = Main().InsertSubMenu(3, RString255("Outer"), -1, -1);
    EXPECT_EQ(outer, 7);
    EXPECT_TRUE(IsSubMenuIdTaken(outer));
    const int16_t inner = Main().InsertSubMenu(outer, RString255("Inner"), -1, 0);
    EXPECT_EQ(inner, 8);
    EXPECT_EQ(Main().InsertSubMenu(77, RString255("Orphan"), -1, 0), -1);

    // Outer was appended, so the item count is also its item number. Deleting that item must
    // follow the chain: outer goes, then inner inside it, and both ids become free again.
    Main().DeleteMenuItem(3, Main().CountMenuItems(3));
    EXPECT_EQ(Main().FindMenu(outer), nullptr);
    EXPECT_EQ(Main().FindMenu(inner), nullptr);
    EXPECT_FALSE(IsSubMenuIdTaken(outer));
    EXPECT_FALSE(IsSubMenuIdTaken(inner));
}

TEST_F(MenuBarFromResources, ASubmenuFilesItsItemsUnderTheNumberAskedFor) {
    // The third argument is the submenu id, where -1 means the lowest free one, and the fourth is
    // the position. The new submenu starts with one item, filed under 60.
    EXPECT_EQ(Main().InsertSubMenu(3, RString255("Asked"), 60, -1), 60);
    ASSERT_NE(Main().FindMenu(60), nullptr);
    EXPECT_EQ(Main().CountMenuItems(60), 1);
    EXPECT_EQ(Main().FindMenu(61), nullptr);
}

TEST_F(MenuBarFromResources, DeletingAResourceSubmenuKeepsItsIdTaken) {
    // Item 5 opens 20, which in turn opens 21, so both menus go with it. Id 20 still counts as
    // taken because a resource file holds a menu with that id, and only ids reserved at run time
    // can be released.
    Main().DeleteMenuItem(3, 5);
    EXPECT_EQ(Main().CountMenuItems(3), 7);
    EXPECT_EQ(Main().FindMenu(20), nullptr);
    EXPECT_EQ(Main().FindMenu(21), nullptr);
    EXPECT_TRUE(IsSubMenuIdTaken(20));
    // Seven items remain, so 0 and 8 lie just outside the menu on either side and delete nothing.
    Main().DeleteMenuItem(3, 0);
    Main().DeleteMenuItem(3, 8);
    EXPECT_EQ(Main().CountMenuItems(3), 7);
}

TEST_F(MenuFixture, SubmenusThatLeadBackToTheirMenuEnd) {
    // Menus 30 and 31 open each other. Loading must stop at a menu the bar already has, or it
    // would never end.
    RMenuBar::AddMenusFromMenuBarResource(Main(), 130, 0);
    EXPECT_EQ(Main().CountMenus(), 2);
    EXPECT_EQ(Item(Main(), 31, 1)->subMenuID, 30);
    // The deletion follows the loop from 30 to 31 and back to 30, so the menu being edited
    // disappears during its own edit.
    Main().DeleteMenuItem(30, 1);
    EXPECT_EQ(Main().FindMenu(31), nullptr);
    EXPECT_EQ(Main().CountMenus(), 0) << "the loop took its own menu with it";
}

TEST_F(MenuFixture, ResetDiscardsTheMenusAndDestroyReleasesTheirIds) {
    auto* bar = new RCommandMenuBar(false);
    const int16_t id = AllocateSubMenuId();
    AddMenu(*bar, 3, 0);
    // AllocateSubMenuId only names a free id; it is this insertion that reserves it.
    bar->InsertSubMenu(3, RString255("Run time"), id, -1);
    EXPECT_TRUE(IsSubMenuIdTaken(id));
    bar->Reset(nullptr, true);
    EXPECT_EQ(bar->CountMenus(), 0);
    EXPECT_TRUE(bar->IsOwnerDrawn());
    EXPECT_FALSE(IsSubMenuIdTaken(id));
    // An insertion that finds no parent must not reserve the id, since no menu would be there to
    // release it later.
    bar->InsertSubMenu(3, RString255("Gone"), id, -1);
    EXPECT_FALSE(IsSubMenuIdTaken(id)) << "no parent menu after the reset";
    AddMenu(*bar, 5, 0);
    bar->InsertSubMenu(5, RString255("Again"), id, -1);
    EXPECT_TRUE(IsSubMenuIdTaken(id));
    delete bar;
    EXPECT_FALSE(IsSubMenuIdTaken(id));
}

TEST_F(MenuFixture, KeysAreIgnoredWhenAsked) {
    // The last argument asks for keys to be ignored. Read normally, item 1 of menu 3 has the key
    // 'Z'.
    AddMenu(Main(), 3, 0, true);
    EXPECT_EQ(Item(Main(), 3, 1)->key, 0);
    EXPECT_EQ(Item(Main(), 20, 1)->key, 'B') << "submenus read from their own resource";
}

TEST_F(MenuFixture, MissingMenuResourcesFailWithMinus5) {
    EXPECT_EQ(RaisedCode([] { RMenuBar::AddMenusFromMenuBarResource(Main(), 999, 0); }),
              kFailNullObject);
    // Bar 129 lists menu 5 before a menu that cannot be found, so loading fails part way and does
    // not undo what it added.
    EXPECT_EQ(RaisedCode([] { RMenuBar::AddMenusFromMenuBarResource(Main(), 129, 0); }),
              kFailNullObject);
    EXPECT_EQ(Main().CountMenuItems(5), 2) << "menus before the missing one stay";
}

TEST_F(MenuFixture, MalformedMenuDataFailsWithMinus39) {
    EXPECT_EQ(RaisedCode([] { RMenuBar::AddMenusFromMenuBarResource(Main(), 140, 0); }),
              kFailEndOfFile);
    EXPECT_EQ(Main().CountMenus(), 0);
    for (int16_t id : {1, 2, 4, 6}) {
        // Each id gets a new bar, so items left by one failed read cannot affect the next.
        RCommandMenuBar bar(false);
        EXPECT_EQ(RaisedCode([&] { AddMenu(bar, id, 0); }), kFailEndOfFile) << id;
    }
}

TEST_F(MenuFixture, MalformedMenuDataWithoutACatchFrameStopsCleanly) {
    // With no frame to take the failure these calls return, and items read before the bad data
    // stay: one in menu 6, none in menu 4.
    RMenuBar::AddMenusFromMenuBarResource(Main(), 140, 0);
    for (int16_t id : {1, 2, 4, 6}) AddMenu(Main(), id, 0);
    EXPECT_EQ(Main().CountMenuItems(6), 1);
    EXPECT_EQ(Main().CountMenuItems(4), 0);
}

TEST(ParseItemText, RebuildsTheTextAndFindsTheKey) {
    BareMenuBar bar;
    for (const ParseCase& c : kParseCases) {
        RString255 text(c.text);
        // No case expects 1, so a key that ParseItemText failed to write would show up.
        uint8_t key = 1;
        EXPECT_EQ(bar.ParseItemText(text, &key, c.parse), c.key != 0) << c.text;
        EXPECT_STREQ(text.GetBuffer(), c.shown) << c.text;
        EXPECT_EQ(key, c.key) << c.text;
    }
}

TEST(RMenuBarBase, EveryAbstractOperationFailsWithMinus3) {
    BareMenuBar bar;
    RString255 text;
    RResourceStream stream(nullptr);
    bool found = false;
    int16_t menu = 0;
    int16_t item = 0;
    int32_t command = 0;
    // The loop checks only what is listed, so a new abstract operation needs an entry here. A
    // failing test names the operation by its index from 0; 3, for instance, is EnableMenuTitles.
    const std::vector<std::function<void()>> operations = {
        [&] { bar.Reset(nullptr, false); },
        [&] { bar.Install(); },
        [&] { bar.DisableAllItems(); },
        [&] { bar.EnableMenuTitles(); },
        [&] { bar.AddMenuFromStream(stream, 0, false); },
        [&] { bar.DrawMenuTitles(nullptr, nullptr, ShortRect{}); },
        [&] { bar.TrackMenus(nullptr, nullptr, {0, 0}, nullptr, nullptr); },
        [&] { bar.EnableCommand(1, true); },
        [&] { bar.EnableCheckCommand(1, true, true); },
        [&] { bar.SetCommandText(1, text); },
        [&] { bar.GetCommandText(1, text); },
        [&] { bar.IsCommandEnabled(1, &found); },
        [&] { bar.FindCommand(1, &menu, &item); },
        [&] { bar.GetItemCommand(1, 1, &command); },
        [&] { bar.SetMenuFlag(1, true); },
        [&] { bar.GetMenuFlag(1); },
        [&] { bar.InsertMenuItem(1, text, -1, -1, false); },
        [&] { bar.InsertSeparator(1, 0); },
        [&] { bar.InsertSubMenu(1, text, -1, 0); },
        [&] { bar.DeleteMenuItem(1, 1); },
        [&] { bar.CountMenuItems(1); },
        [&] { bar.TrackingNeedsFollowUp(); },
    };
    for (size_t i = 0; i < operations.size(); ++i)
        EXPECT_EQ(RaisedCode(operations[i]), kFailNotImplemented) << "operation " << i;
}
