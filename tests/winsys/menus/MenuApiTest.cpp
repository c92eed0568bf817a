/*
 * Checks the menu functions on handles alone, without tracking a menu: finding, changing,
 * inserting, removing and destroying items, then attaching menus to windows. The fixture builds a
 * bar holding File, which holds Recent, and the tests use that nesting to show that a command id
 * is searched for down through the popups, while a position counts only within the menu given.
 * Changes made through the bar are therefore often read back through File.
 */
#include <string>

#include "tests/support/winsys/WinsysFixture.h"

namespace {

class MenuApiTest : public WinsysTest {
protected:
    void SetUp() override {
        WinsysTest::SetUp();
        bar = CreateMenu();
        // Popups are filled before or after being attached alike, since a parent item refers to
        // its popup by handle.
        file = CreatePopupMenu();
        recent = CreatePopupMenu();
        AppendMenuA(recent, MF_STRING, 110, "One");
        AppendMenuA(file, MF_STRING, 100, "&New\tCtrl+N");
        AppendMenuA(file, MF_STRING | MF_GRAYED, 101, "&Open");
        AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "&Recent");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    }

    // Capacity counts the terminating null and must not exceed the 64 bytes of the buffer. The
    // buffer starts zeroed, so an item that is not found gives an empty string.
    static std::string String(HMENU menu, UINT item, UINT flags, int capacity = 64) {
        char text[64] = {};
        GetMenuStringA(menu, item, text, capacity, flags);
        return text;
    }

    HMENU bar = nullptr;
    HMENU file = nullptr;
    HMENU recent = nullptr;
};

TEST_F(MenuApiTest, ItemsAreFoundByCommandThroughSubmenusAndByPosition) {
    EXPECT_EQ(GetMenuItemCount(bar), 1);
    EXPECT_EQ(GetSubMenu(bar, 0), file);
    // An item that opens a popup has no command id to answer.
    EXPECT_EQ(GetMenuItemID(bar, 0), UINT(-1));
    EXPECT_EQ(GetMenuItemID(file, 1), 101u);
    EXPECT_EQ(String(bar, 110, MF_BYCOMMAND), "One");
    EXPECT_EQ(String(file, 0, MF_BYPOSITION), "&New\tCtrl+N");
    // Four bytes hold three characters and the null.
    EXPECT_EQ(String(file, 0, MF_BYPOSITION, 4), "&Ne");
    // Without a buffer the answer is the text's length: 4 for "&New", 1 for the tab, 6 for
    // "Ctrl+N".
    EXPECT_EQ(GetMenuStringA(file, 0, nullptr, 0, MF_BYPOSITION), 11);

    // For a popup item the state carries the number of items in its popup in the high byte: Recent
    // holds one, hence 1 << 8. An item that is not found answers UINT(-1).
    const struct {
        HMENU menu;
        UINT item;
        UINT flags;
        UINT state;
    } cases[] = {
        {bar, 100, MF_BYCOMMAND, MF_STRING},    {bar, 101, MF_BYCOMMAND, MF_GRAYED},
        {file, 2, MF_BYPOSITION, MF_SEPARATOR}, {file, 3, MF_BYPOSITION, MF_POPUP | (1 << 8)},
        {bar, 999, MF_BYCOMMAND, UINT(-1)},     {file, 9, MF_BYPOSITION, UINT(-1)},
    };
    for (const auto& c : cases) EXPECT_EQ(GetMenuState(c.menu, c.item, c.flags), c.state) << c.item;
}

TEST_F(MenuApiTest, EnablingAndCheckingAnswerThePreviousState) {
    EXPECT_EQ(EnableMenuItem(bar, 101, MF_BYCOMMAND | MF_ENABLED), BOOL(MF_GRAYED));
    EXPECT_EQ(EnableMenuItem(bar, 101, MF_BYCOMMAND | MF_GRAYED), BOOL(MF_ENABLED));
    EXPECT_EQ(EnableMenuItem(bar, 999, MF_BYCOMMAND), -1);
    EXPECT_EQ(CheckMenuItem(file, 0, MF_BYPOSITION | MF_CHECKED), DWORD(MF_UNCHECKED));
    // Id 100 is the item at position 0 of File, which the line before the last has just checked.
    EXPECT_EQ(CheckMenuItem(bar, 100, MF_BYCOMMAND | MF_UNCHECKED), DWORD(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(bar, 999, MF_BYCOMMAND), DWORD(-1));
}

TEST_F(MenuApiTest, ItemInformationReadsAndWritesWhatItsMaskNames) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING | MIIM_ID | MIIM_STATE;
    // On input cch is the buffer's size, 5; on return it is the number of characters copied, 4,
    // without the null.
    char text[5];
    info.dwTypeData = text;
    info.cch = sizeof text;
    ASSERT_TRUE(GetMenuItemInfoA(file, 1, TRUE, &info));
    EXPECT_STREQ(text, "&Ope");
    EXPECT_EQ(info.cch, 4u);
    EXPECT_EQ(info.wID, 101u);
    EXPECT_NE(info.fState & MFS_GRAYED, 0u);

    // With only the string named in the mask, the greyed state set at creation must survive the
    // write.
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<char*>("Open &File");
    ASSERT_TRUE(SetMenuItemInfoA(bar, 101, FALSE, &info));
    EXPECT_EQ(String(file, 1, MF_BYPOSITION), "Open &File");
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), UINT(MF_GRAYED));  // state kept

    MENUITEMINFOA added{};
    added.cbSize = sizeof added;
    added.fMask = MIIM_ID | MIIM_TYPE | MIIM_DATA;
    added.wID = 102;
    added.dwTypeData = const_cast<char*>("&Save");
    added.dwItemData = 77;
    // By position, so it goes in ahead of the separator that stood at 2.
    ASSERT_TRUE(InsertMenuItemA(file, 2, TRUE, &added));
    EXPECT_EQ(GetMenuItemID(file, 2), 102u);
    MENUITEMINFOA data{};
    data.cbSize = sizeof data;
    data.fMask = MIIM_DATA;
    GetMenuItemInfoA(bar, 102, FALSE, &data);
    EXPECT_EQ(data.dwItemData, 77u);
    EXPECT_FALSE(GetMenuItemInfoA(file, 99, TRUE, &data));
}

TEST_F(MenuApiTest, RemovingKeepsAPopupAndDeletingDestroysIt) {
    // The id is looked up from the bar, but the new item lands in File, next to the item that was
    // found.
    ASSERT_TRUE(InsertMenuA(bar, 100, MF_BYCOMMAND | MF_STRING, 99, "Before"));
    EXPECT_EQ(GetMenuItemID(file, 0), 99u);
    ASSERT_TRUE(ModifyMenuA(file, 0, MF_BYPOSITION | MF_STRING | MF_CHECKED, 98, "Changed"));
    EXPECT_EQ(GetMenuState(bar, 98, MF_BYCOMMAND), UINT(MF_CHECKED));

    // The inserted item has moved Recent from position 3 to 4.
    ASSERT_TRUE(RemoveMenu(file, 4, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(recent));
    // Attached again so that deleting File has a popup below it to destroy.
    AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "&Recent");
    ASSERT_TRUE(DeleteMenu(bar, 0, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(file));
    EXPECT_FALSE(IsMenu(recent));
    EXPECT_EQ(GetMenuItemCount(bar), 0);
    EXPECT_FALSE(AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "Gone"));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
}

TEST_F(MenuApiTest, DestroyingAMenuTakesItsPopupsAndSurvivesLoops) {
    // Recent now leads back to File, so a search or a destroy that did not keep track would go
    // round for ever.
    AppendMenuA(recent, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "Loop");
    // An id that exists nowhere forces the search through the whole loop.
    EXPECT_EQ(GetMenuState(bar, 999, MF_BYCOMMAND), UINT(-1));  // the search ends
    ASSERT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(file));
    EXPECT_FALSE(IsMenu(recent));
    EXPECT_FALSE(DestroyMenu(bar));
}

TEST_F(MenuApiTest, TheWindowMenuTakesRoomFromTheClientArea) {
    HWND window = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200);
    RECT before;
    GetClientRect(window, &before);
    ASSERT_TRUE(SetMenu(window, bar));
    EXPECT_EQ(GetMenu(window), bar);
    RECT with;
    GetClientRect(window, &with);
    EXPECT_EQ(with.bottom, before.bottom - GetSystemMetrics(SM_CYMENU));
    SetMenu(window, nullptr);
    GetClientRect(window, &with);
    EXPECT_EQ(with.bottom, before.bottom);

    HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, window);
    // A child window cannot have a menu bar.
    EXPECT_FALSE(SetMenu(child, bar));
    EXPECT_EQ(GetMenu(child), nullptr);
}

TEST_F(MenuApiTest, TheSystemMenuIsACopyUntilReverted) {
    HWND window = MakeWindow(WS_OVERLAPPEDWINDOW, 0, 0, 200, 100);
    HMENU copy = GetSystemMenu(window, FALSE);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(GetSystemMenu(window, FALSE), copy);
    EXPECT_EQ(String(copy, SC_CLOSE, MF_BYCOMMAND), "&Close\tAlt+F4");
    AppendMenuA(copy, MF_STRING, 500, "Extra");
    // Reverting destroys the window's copy and answers null; the next call with FALSE makes a new
    // one, without the added item.
    EXPECT_EQ(GetSystemMenu(window, TRUE), nullptr);
    EXPECT_FALSE(IsMenu(copy));
    HMENU fresh = GetSystemMenu(window, FALSE);
    EXPECT_EQ(GetMenuState(fresh, 500, MF_BYCOMMAND), UINT(-1));

    // An MDI child gets a different system menu: Ctrl+F4 closes it, and it has an item for the
    // next window.
    HWND document = MakeWindow(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, WS_EX_MDICHILD);
    HMENU documentMenu = GetSystemMenu(document, FALSE);
    EXPECT_EQ(String(documentMenu, SC_CLOSE, MF_BYCOMMAND), "&Close\tCtrl+F4");
    EXPECT_NE(GetMenuState(documentMenu, SC_NEXTWINDOW, MF_BYCOMMAND), UINT(-1));
}

}  // namespace
