/*
 * Measures and draws owner-drawn menu items and checks the results by width and by pixel. An
 * item's text holds a label and a shortcut parted by a tab, and a look says whether it is
 * selected, greyed and checked. Drawing goes to a bitmap in memory, which is read back pixel by
 * pixel, so no menu has to be opened.
 */
#include "platform/menus/RWinMenuBar.h"
#include "platform/windowprocs/OwnerDrawnItems.h"
#include "tests/support/winsys/WinsysFixture.h"
#include "winsys/api/WinGDI.h"

namespace {

class OwnerDrawnItemsTest : public WinsysTest {
protected:
    static RMenuItemText Item(const char* text) {
        RMenuItemText item;
        item.text.AssignNulTerminated(text);
        return item;
    }
    static UINT WidthOf(const char* text) {
        UINT width = 0;
        UINT height = 0;
        MeasureOwnerDrawnMenuItem(Item(text), &width, &height);
        return width;
    }
};

TEST_F(OwnerDrawnItemsTest, AnItemIsAsWideAsItsTwoColumnsAndTheGapBetween) {
    UINT width = 0;
    UINT height = 0;
    MeasureOwnerDrawnMenuItem(Item("Open...\tCtrl+O"), &width, &height);
    // The 24 pixels an empty item takes are in both single widths, so one share comes off. With
    // texts 40 and 30 wide that is 64 + 54 - 24 = 94.
    EXPECT_EQ(width, WidthOf("Open...") + WidthOf("Ctrl+O") - 24);
    EXPECT_GT(height, 0u);
    EXPECT_EQ(WidthOf(""), 24u);
}

TEST_F(OwnerDrawnItemsTest, ItemsShowTheirStateInTheMenusColours) {
    struct Row {
        const char* name;
        MenuItemLook look;
        COLORREF background;
        COLORREF mark;
    };
    const Row rows[] = {
        {"enabled", {false, false, true}, GetSysColor(COLOR_MENU), GetSysColor(COLOR_MENUTEXT)},
        {"selected",
         {true, false, true},
         GetSysColor(COLOR_HIGHLIGHT),
         GetSysColor(COLOR_HIGHLIGHTTEXT)},
        {"greyed", {false, true, true}, GetSysColor(COLOR_MENU), GetSysColor(COLOR_GRAYTEXT)},
        {"greyed and selected", {true, true, true}, GetSysColor(COLOR_HIGHLIGHT), 0x606060},
        {"unchecked", {false, false, false}, GetSysColor(COLOR_MENU), GetSysColor(COLOR_MENU)},
    };
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's context because a new memory context holds a monochrome bitmap, and a
    // bitmap compatible with that would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 160, 20);
    HBITMAP previous = SelectObject(dc, bitmap);
    const RECT rect{0, 0, 160, 20};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DrawOwnerDrawnMenuItem(dc, rect, Item("Save\tF2"), row.look);
        EXPECT_EQ(GetPixel(dc, 0, 0), row.background);
        // In the unchecked row the mark's colour equals the background, so these two pixels show
        // that no mark was drawn.
        EXPECT_EQ(GetPixel(dc, 4, 8), row.mark) << "on the check mark's first stroke";
        EXPECT_EQ(GetPixel(dc, 7, 7), row.mark) << "on its second stroke";
        bool shortcutDrawn = false;
        for (int x = 120; x < 154; ++x)
            for (int y = 0; y < 20; ++y) shortcutDrawn |= GetPixel(dc, x, y) != row.background;
        EXPECT_TRUE(shortcutDrawn) << "the shortcut ends near the right edge";
        for (int x = 155; x < 160; ++x)
            for (int y = 0; y < 20; ++y) EXPECT_EQ(GetPixel(dc, x, y), row.background);
    }
    // A bitmap cannot be deleted while a context has it selected, so the old one goes back first.
    SelectObject(dc, previous);
    DeleteObject(ToGdiObject(bitmap));
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

}  // namespace
