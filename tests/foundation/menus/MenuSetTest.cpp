/*
 * Tests the free functions that work on the whole set of menu bars. Lookups ask the bars in list
 * order, with the main bar first, and take the answer of the first that knows the command or menu;
 * enabling, inserting items and deleting reach every listed bar that has them. While a pop-up menu
 * is shown, its bar alone is addressed. The MenuSet fixture loads menu bar 128 into Main() and
 * menu 128 into PopUp(), and hooks replace the menu set-up and the display of pop-ups. The last
 * test builds a bar from the program's data file.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/hooks/FoundationHooks.h"
#include "foundation/menus/MenuCommands.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/menus/SubMenuIds.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceStream.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/foundation/MenuTestSupport.h"

using test_support::MenuFixture;

namespace {

class MenuSet : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        RMenuBar::AddMenusFromMenuBarResource(Main(), 128, 10000);
        // Menu 128 is in the pop-up bar only, so its command 160 can be found only by a search
        // that goes past the main bar.
        AddMenu(PopUp(), 128, 0);
    }
};

// What the menu set-up and the pop-up saw while a resource menu was shown.
struct PopUpRecord {
    RMenuBar* shown = nullptr;
    // From here on the start values are the opposite of what the test expects, so a hook that
    // never ran makes it fail.
    bool activeWhileShown = false;
    bool undoEnabledInPopUp = true;
    uint8_t undoKey = 1;
};
PopUpRecord gPopUp;

// Runs as the menu set-up of a pop-up: it turns everything off, turns only Copy back on, and
// records whether Undo stayed off in the bar being addressed.
void DisableUndo() {
    DisableAllMenuItems();
    EnableCommand(104, true);
    gPopUp.undoEnabledInPopUp = IsCommandEnabled(101);
}

// Plays a user who picks Copy. It answers 104 only if that command is enabled in the bar now
// addressed, and 0, no choice, otherwise.
int32_t ChooseCopy(RMenuBar& bar, RNativeWindow*, int16_t, int16_t) {
    gPopUp.shown = &bar;
    gPopUp.activeWhileShown = GetActivePopUpMenuBar() == &bar;
    const RCommandMenu* menu = static_cast<RCommandMenuBar&>(bar).FindMenu(3);
    // The nested test shows menu 5, whose bar has no menu 3, so the lookup may answer null here.
    gPopUp.undoKey = menu != nullptr ? menu->ItemAt(1)->key : 1;
    return IsCommandEnabled(104) ? 104 : 0;
}

// A menu set-up that shows another pop-up menu from inside the first.
int gNestedPopUps = 0;
// PopUpResourceMenu runs the set-up hook again for the inner menu, which calls this function a
// second time. The counter lets only the first call open a menu, which ends the recursion.
void ShowAnotherPopUp() {
    if (gNestedPopUps++ == 0) PopUpResourceMenu(5, nullptr, 0, 0);
}

std::string GlobalCommandText(int32_t command) {
    // GetCommandText leaves its argument alone when no bar knows the command, and this start text
    // makes that visible.
    RString255 text("unchanged");
    GetCommandText(command, text);
    return text.GetBuffer();
}

}  // namespace

TEST_F(MenuFixture, CommandsNoBarKnowsAreMadeFromMenuAndItem) {
    // No menus are loaded here, so the command is packed from the two numbers: 0x8000 + 3 * 0x100
    // + 5 = 0x8305. CommandToMenuItem takes it apart again.
    EXPECT_EQ(MenuItemToCommand(3, 5), 0x8305);
    int16_t menu = 0;
    int16_t item = 0;
    CommandToMenuItem(0x8305, &menu, &item);
    EXPECT_EQ(menu, 3);
    EXPECT_EQ(item, 5);
    EXPECT_TRUE(IsMenuItemCommand(0x8305));
    EXPECT_FALSE(IsMenuItemCommand(104));
}

TEST_F(MenuSet, CommandsAndItemsComeFromTheFirstBarThatKnowsThem) {
    EXPECT_EQ(MenuItemToCommand(3, 1), 101);
    EXPECT_EQ(MenuItemToCommand(128, 1), 160) << "found in the pop-up bar";
    int16_t menu = 0;
    int16_t item = 0;
    CommandToMenuItem(141, &menu, &item);
    EXPECT_EQ(menu, 21);
    EXPECT_EQ(item, 2);
    EXPECT_EQ(CountMenuItems(128), 4) << "a bar reads up to the empty stored text";
    EXPECT_EQ(CountMenuItems(77), 0);
}

TEST_F(MenuSet, EnablingAddressesEveryListedBar) {
    DisableAllMenuItems();
    // Command 101 is in the main bar and 160 in the pop-up bar, so the two checks together show
    // that both were reached.
    EXPECT_FALSE(IsCommandEnabled(101));
    EXPECT_FALSE(IsCommandEnabled(160));
    EnableCheckCommand(160, true, true);
    EXPECT_TRUE(IsCommandEnabled(160));
    EXPECT_TRUE(Item(PopUp(), 128, 1)->checked);
    EnableMenuTitles();
    EXPECT_TRUE(Item(Main(), 3, 5)->enabled);
    EXPECT_FALSE(IsCommandEnabled(999));
}

TEST_F(MenuSet, CommandTextComesFromTheFirstBarInListOrder) {
    RCommandMenuBar* other = new RCommandMenuBar(true);
    AddMenu(*other, 3, 0);
    other->SetCommandText(101, RString255("&Other Undo"));
    SetMenuBarListed(other, true);
    EXPECT_EQ(GlobalCommandText(101), "Undo") << "a bar that is not the main bar goes last";

    RMenuBar* old = GetMainMenuBar();
    SetMainMenuBar(other);
    // `other` is in the list already; listing it again once it is the main bar gives it first
    // place.
    SetMenuBarListed(other, true);
    // The old bar goes only after another has become the main bar. Its deletion must also take it
    // off the list, since the lookups below walk that list.
    delete old;
    EXPECT_EQ(GetMainMenuBar(), other);
    EXPECT_EQ(GlobalCommandText(101), "Other Undo") << "the main bar goes first";

    SetCommandText(101, RString255("&Redo"));
    EXPECT_EQ(GlobalCommandText(101), "Redo");
    EXPECT_EQ(GlobalCommandText(999), "unchanged");
}

TEST_F(MenuSet, TheFailureAlertAsksTheMenusForCommandTexts) {
    EXPECT_EQ(GetFoundationHooks().alerts.getCommandText(103), "Cut");
    // 0x8308 stands for item 8 of menu 3, so commands made from a place find their text too.
    EXPECT_EQ(GetFoundationHooks().alerts.getCommandText(0x8308), "By position");
    // The hook returns its text, so an unknown command gives an empty one here, where
    // GetCommandText would leave the caller's text as it was.
    EXPECT_EQ(GetFoundationHooks().alerts.getCommandText(999), "");
}

TEST_F(MenuSet, NoCommandTextBeforeTheMenusExist) {
    FreeMenus();
    EXPECT_EQ(GetMainMenuBar(), nullptr);
    // With the bars freed, lookups must manage without a main bar: the text is not written and the
    // command counts as disabled.
    EXPECT_EQ(GlobalCommandText(101), "unchanged");
    EXPECT_FALSE(IsCommandEnabled(101));
}

TEST_F(MenuSet, CommandTextFromStringsAlsoEnablesTheCommand) {
    DisableAllMenuItems();
    // The last argument picks the wording, true for "Redo Move" and false for "Undo Move". Command
    // 101 was disabled just before, so finding it enabled is the work of this call.
    SetCommandTextFromStrings(101, 300, 1, 2, true);
    EXPECT_EQ(GlobalCommandText(101), "Redo Move");
    EXPECT_TRUE(IsCommandEnabled(101));
    SetCommandTextFromStrings(101, 300, 1, 2, false);
    EXPECT_EQ(GlobalCommandText(101), "Undo Move");
}

TEST_F(MenuSet, ItemsInsertedAndDeletedInEveryBarThatHasTheMenu) {
    // Menu 5 is now in both bars, which lets the calls below show that each copy is changed.
    AddMenu(PopUp(), 5, 0);
    InsertMenuItem(5, RString255("Guides/G"), -1, -1, true);
    EXPECT_EQ(Item(Main(), 5, 3)->key, 'G');
    EXPECT_EQ(Item(PopUp(), 5, 3)->command, MakeMenuItemCommand(5, 3));
    InsertMenuSeparator(5, 0);
    // Two items from the resource, Guides and the separator make four.
    EXPECT_EQ(CountMenuItems(5), 4);
    DeleteMenuItem(5, 1);
    // The free CountMenuItems answers from one bar only, so each bar is asked by itself.
    EXPECT_EQ(Main().CountMenuItems(5), 3);
    EXPECT_EQ(PopUp().CountMenuItems(5), 3);
}

TEST_F(MenuSet, SubmenuGoesToTheFirstBarWithTheParentMenu) {
    // Only the pop-up bar has the parent menu 128, so the new submenu must appear there. Its id is
    // 7, the lowest that no open resource file uses.
    const int16_t id = InsertSubMenu(128, RString255("More"), -1, -1);
    EXPECT_EQ(id, 7);
    EXPECT_EQ(Main().FindMenu(id), nullptr);
    EXPECT_NE(PopUp().FindMenu(id), nullptr);
    EXPECT_EQ(InsertSubMenu(77, RString255("Nowhere"), -1, -1), -1);
}

TEST_F(MenuSet, PopUpMenuAloneIsAddressedWhileShown) {
    gPopUp = PopUpRecord{};
    GetFoundationHooks().menus.runMenuSetup = DisableUndo;
    GetFoundationHooks().menus.popUpMenu = ChooseCopy;
    // The call makes a bar for menu 3 the active one, runs the set-up hook, then the display hook,
    // and returns the command chosen there. DisableUndo therefore acts on the pop-up's own items,
    // and Undo in the main bar stays enabled.
    EXPECT_EQ(PopUpResourceMenu(3, nullptr, 10, 20), 104);
    EXPECT_TRUE(gPopUp.activeWhileShown);
    EXPECT_FALSE(gPopUp.undoEnabledInPopUp);
    EXPECT_EQ(gPopUp.undoKey, 0) << "keys are ignored in pop-up menus";
    EXPECT_EQ(GetActivePopUpMenuBar(), nullptr);
    EXPECT_TRUE(IsCommandEnabled(101)) << "the main bar was not touched";
    bool found = false;
    EXPECT_TRUE(Main().IsCommandEnabled(103, &found));
}

TEST_F(MenuSet, APopUpShownDuringTheMenuSetUpReplacesTheFirst) {
    gNestedPopUps = 0;
    GetFoundationHooks().menus.runMenuSetup = ShowAnotherPopUp;
    GetFoundationHooks().menus.popUpMenu = ChooseCopy;
    // Copy is enabled in menu 3, so ChooseCopy would have answered 104 had the outer menu still
    // been shown. The 0 shows that the outer call gave up once the inner menu had taken its place.
    EXPECT_EQ(PopUpResourceMenu(3, nullptr, 0, 0), 0) << "the replaced menu chooses nothing";
    EXPECT_EQ(gNestedPopUps, 2);
    EXPECT_EQ(GetActivePopUpMenuBar(), nullptr);
}

TEST_F(MenuSet, AMissingPopUpMenuLeavesNoActiveBar) {
    EXPECT_EQ(RaisedCode([] { PopUpResourceMenu(99, nullptr, 0, 0); }), kFailNullObject);
    EXPECT_EQ(GetActivePopUpMenuBar(), nullptr);
    // Had the failed pop-up stayed active, this call would have gone to its bar and Undo in the
    // main bar would still be enabled.
    DisableAllMenuItems();
    EXPECT_FALSE(IsCommandEnabled(101)) << "enabling reaches the listed bars again";
    EXPECT_EQ(PopUpResourceMenu(99, nullptr, 0, 0), 0) << "without a catch frame";
    EXPECT_EQ(GetActivePopUpMenuBar(), nullptr);
}

TEST_F(MenuFixture, SubmenuIdsAvoidEveryOpenResourceFile) {
    for (int16_t id : {1, 2, 3, 4, 5, 6, 20, 21, 30, 31}) {
        EXPECT_TRUE(IsSubMenuIdTaken(id)) << id;
        // Releasing undoes a reservation only; an id used by a menu in an open resource file stays
        // taken.
        ReleaseSubMenuId(id);
        EXPECT_TRUE(IsSubMenuIdTaken(id)) << "resource IDs stay taken: " << id;
    }
    EXPECT_EQ(AllocateSubMenuId(), 7);
    EXPECT_EQ(AllocateSubMenuId(), 7) << "allocating does not reserve";
    ReserveSubMenuId(7);
    EXPECT_EQ(AllocateSubMenuId(), 8);
    ReleaseSubMenuId(7);
    EXPECT_EQ(AllocateSubMenuId(), 7);
    // Submenu ids run from 1 to 127, and a reservation outside that range is ignored.
    for (int16_t id : {-1, 0, 128, 300}) {
        ReserveSubMenuId(id);
        EXPECT_FALSE(IsSubMenuIdTaken(id)) << id;
    }
}

TEST_F(MenuFixture, NoFreeSubmenuIdFailsWithMinus1) {
    // Some of these ids are taken by resources already, and reserving them as well does no harm.
    for (int16_t id = 1; id < 128; ++id) ReserveSubMenuId(id);
    EXPECT_EQ(RaisedCode([] { AllocateSubMenuId(); }), kFailGeneral);
    // Without a frame to take the failure the call returns -1 in place of an id.
    EXPECT_EQ(AllocateSubMenuId(), -1);
    for (int16_t id = 1; id < 128; ++id) ReleaseSubMenuId(id);
    EXPECT_EQ(AllocateSubMenuId(), 7);
}

TEST_F(MenuFixture, StandardLineHeightInTemplateUnits) {
    EXPECT_EQ(GetStandardLineHeight(), 15);
}

TEST(ProgramMenus, TheDataFileBuildsTheWindowMenuBar) {
    RResourceFile* file = OpenResourceFile(VELMORA_DATA_FILE);
    ASSERT_NE(file, nullptr);
    SetCurrentResourceFile(file);
    InitMenus();
    RCommandMenuBar& bar = static_cast<RCommandMenuBar&>(*GetMainMenuBar());
    // The program's bar: 'MBAR' 128, then the image application's second bar.
    RMenuBar::AddMenusFromMenuBarResource(bar, 128, 10000);
    RMenuBar::AddMenusFromMenuBarResource(bar, 129, 10000);
    // The Help menu comes from a resource of its own and is added after both bars, which makes it
    // the fifth title.
    std::unique_ptr<RResourceStream> help(NewResourceStream(GetResource(kCommandMenuType, 5000)));
    bar.AddMenuFromStream(*help, 10003, false);

    const char* titles[] = {"&File", "&Edit", "&Plug-ins", "&Window", "&Help"};
    // A wrong count must end the test here, because the loop uses each title menu without a null
    // check.
    ASSERT_EQ(bar.CountTitles(), 5);
    for (int16_t i = 0; i < 5; ++i) EXPECT_STREQ(bar.GetTitleMenu(i)->title.GetBuffer(), titles[i]);

    struct Expected {
        int32_t command;
        int16_t menu;
        const char* text;
    };
    // These are texts as GetCommandText answers them, without & markers or the part after a tab.
    // The "^0" in the About item stays as stored.
    const Expected expected[] = {
        {10, 2, "New"},
        {20, 2, "Open..."},
        {31, 2, "Close"},
        {30, 2, "Save"},
        {32, 2, "Save As..."},
        {33, 2, "Save a Copy..."},
        {34, 2, "Revert to Saved"},
        {176, 2, "Page Setup..."},
        {178, 2, "Print..."},
        {36, 2, "Exit"},
        {101, 3, "Undo"},
        {103, 3, "Cut"},
        {104, 3, "Copy"},
        {105, 3, "Paste"},
        {61, 8, "Cascade"},
        {62, 8, "Tile"},
        {65, 8, "Arrange Icons"},
        {67, 8, "Toolbars..."},
        {68, 8, "Status Bar"},
        {150, 9, "Help Topics"},
        {151, 9, "Search for Help On..."},
        {152, 9, "How to Use Help"},
        {1, 9, "About ^0..."},
    };
    for (const Expected& e : expected) {
        int16_t menu = 0;
        int16_t item = 0;
        EXPECT_TRUE(bar.FindCommand(e.command, &menu, &item)) << e.command;
        EXPECT_EQ(menu, e.menu) << e.command;
        RString255 text;
        EXPECT_TRUE(GetCommandText(e.command, text)) << e.command;
        EXPECT_STREQ(text.GetBuffer(), e.text) << e.command;
    }
    int16_t menu = 0;
    int16_t item = 0;
    bar.FindCommand(10, &menu, &item);
    EXPECT_EQ(bar.FindMenu(menu)->ItemAt(item)->key, 'N');

    // This test has no fixture to clean up after it, so it frees the menus itself, before it
    // closes the file they were read from.
    FreeMenus();
    CloseResourceFile(file);
}
