/*
 * Opens popup menus and checks the layout of their items, the measure and draw messages sent to
 * the owner window, and the arrow keys between columns. OwnerProc answers those messages and keeps
 * copies in two globals that the tests read. Tracking a menu does not return until the menu ends,
 * so checks on the open menu are queued as scripted input first and run from inside the tracking
 * loop.
 */
#include "tests/support/winsys/WinsysFixture.h"

namespace {

// Global because a window procedure has no access to the fixture; SetUp clears both lists, or one
// test would see another's messages.
std::vector<MEASUREITEMSTRUCT> measured;
std::vector<DRAWITEMSTRUCT> drawn;

LRESULT OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MEASUREITEM) {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // Copied before the size is filled in, so the list shows what was asked, not the answer.
        measured.push_back(*measure);
        // The width follows the item's data, for example 50 for data 1 and 60 for data 2.
        measure->itemWidth = 40 + 10 * static_cast<UINT>(measure->itemData);
        measure->itemHeight = 30;
        return TRUE;
    }
    if (message == WM_DRAWITEM) {
        drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class MenuOwnerDrawTest : public WinsysTest {
protected:
    void SetUp() override {
        WinsysTest::SetUp();
        measured.clear();
        drawn.clear();
        WNDCLASSA owner{0, OwnerProc, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, "Owner"};
        ASSERT_NE(RegisterClassA(&owner), 0);
        window = CreateWindowExA(0, "Owner", "Owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200,
                                 nullptr, nullptr, nullptr, nullptr);
        menu = CreatePopupMenu();
    }
    RECT ItemRect(UINT item) const {
        RECT rect{};
        EXPECT_TRUE(GetMenuItemRect(window, menu, item, &rect)) << item;
        return rect;
    }
    // Tracks the menu from (50, 50); the step runs while it is open.
    UINT Track(std::function<void()> whileOpen) {
        // Queued before tracking starts, as the next line blocks until the menu closes.
        ScriptInput(std::move(whileOpen));
        return static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 50, 0, window, nullptr));
    }

    HWND window = nullptr;
    HMENU menu = nullptr;
};

TEST_F(MenuOwnerDrawTest, OwnerDrawnItemsTakeTheMeasuredSizeAndAreDrawnByTheOwner) {
    // For an owner-drawn item the text argument carries the item's data, here the number 1, and is
    // not a string.
    AppendMenuA(menu, MF_OWNERDRAW, 11, reinterpret_cast<LPCSTR>(1));
    AppendMenuA(menu, MF_STRING, 12, "Plain");
    AppendMenuA(menu, MF_OWNERDRAW | MF_CHECKED | MF_GRAYED, 13, reinterpret_cast<LPCSTR>(2));
    // An ASSERT that fails in here ends this step only; the test goes on after Track.
    const UINT chosen = Track([this] {
        ASSERT_EQ(measured.size(), 2u);
        EXPECT_EQ(measured[0].CtlType, ODT_MENU);
        EXPECT_EQ(measured[0].itemID, 11u);
        EXPECT_EQ(measured[1].itemData, 2u);
        const RECT first = ItemRect(0);
        EXPECT_EQ(first.bottom - first.top, 30);
        EXPECT_EQ(ItemRect(1).top, first.bottom);
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_EQ(drawn[0].itemID, 11u);
        EXPECT_EQ(drawn[0].hwndItem, reinterpret_cast<HWND>(menu));
        EXPECT_EQ(drawn[0].rcItem.bottom - drawn[0].rcItem.top, 30);
        EXPECT_EQ(drawn[1].itemState, ODS_CHECKED | ODS_GRAYED);
        // Forgets the first painting, so that whatever is drawn afterwards comes from the mouse
        // move.
        drawn.clear();
        InjectMouseMove((first.left + first.right) / 2, (first.top + first.bottom) / 2);
    });
    ASSERT_FALSE(drawn.empty());  // the hilite redraws it selected
    EXPECT_EQ(drawn[0].itemState & ODS_SELECTED, ODS_SELECTED);
    // The script has run out with nothing clicked, so the menu ends without a choice.
    EXPECT_EQ(chosen, 0u);
}

TEST_F(MenuOwnerDrawTest, BreaksStartColumnsSideBySide) {
    AppendMenuA(menu, MF_STRING, 1, "One");
    AppendMenuA(menu, MF_STRING, 2, "Two");
    AppendMenuA(menu, MF_STRING | MF_MENUBARBREAK, 3, "Three");
    AppendMenuA(menu, MF_STRING, 4, "Four");
    AppendMenuA(menu, MF_STRING | MF_MENUBREAK, 5, "Five");
    RECT rects[5];
    const UINT chosen = Track([&] {
        // Saved while the menu is open, for the comparisons after it has closed.
        for (UINT i = 0; i < 5; ++i) rects[i] = ItemRect(i);
        const RECT four = rects[3];
        Click((four.left + four.right) / 2, (four.top + four.bottom) / 2);
    });
    EXPECT_EQ(chosen, 4u);
    // The columns are One and Two, then Three and Four, then Five. MF_MENUBARBREAK leaves a gap
    // for its line; MF_MENUBREAK starts the next column flush against the last.
    EXPECT_EQ(rects[1].top, rects[0].bottom);
    EXPECT_EQ(rects[2].top, rects[0].top);
    EXPECT_GT(rects[2].left, rects[0].right);  // the bar's gap
    EXPECT_EQ(rects[3].left, rects[2].left);
    EXPECT_EQ(rects[4].left, rects[3].right);
    EXPECT_EQ(rects[4].top, rects[0].top);
    EXPECT_EQ(rects[0].right - rects[0].left, rects[1].right - rects[1].left);
}

TEST_F(MenuOwnerDrawTest, ArrowsSidewaysMoveBetweenColumns) {
    AppendMenuA(menu, MF_STRING, 1, "One");
    AppendMenuA(menu, MF_STRING, 2, "Two");
    AppendMenuA(menu, MF_STRING | MF_MENUBREAK, 3, "Three");
    AppendMenuA(menu, MF_STRING, 4, "Four");
    // With nothing selected at first: One, Two, then across to Four in the same row, back to Two,
    // across to Four again, which Return chooses.
    for (int key : {VK_DOWN, VK_DOWN, VK_RIGHT, VK_LEFT, VK_RIGHT, VK_RETURN})
        ScriptInput([key] { PressKey(key); });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 50, 0, window, nullptr), 4);
}

}  // namespace
