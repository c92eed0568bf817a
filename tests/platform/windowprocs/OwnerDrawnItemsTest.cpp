#include "platform/menus/MenuItemPainter.h"
#include "platform/menus/RWinMenuBar.h"
#include "platform/windowprocs/OwnerDrawnItems.h"
#include "tests/support/winsys/WinsysFixture.h"
#include "winsys/api/WinControls.h"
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
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 160, 20);
    HBITMAP previous = SelectObject(dc, bitmap);
    const RECT rect{0, 0, 160, 20};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DrawOwnerDrawnMenuItem(dc, rect, Item("Save\tF2"), row.look);
        EXPECT_EQ(GetPixel(dc, 0, 0), row.background);
        EXPECT_EQ(GetPixel(dc, 4, 8), row.mark) << "on the check mark's first stroke";
        EXPECT_EQ(GetPixel(dc, 7, 7), row.mark) << "on its second stroke";
        bool shortcutDrawn = false;
        for (int x = 120; x < 154; ++x)
            for (int y = 0; y < 20; ++y) shortcutDrawn |= GetPixel(dc, x, y) != row.background;
        EXPECT_TRUE(shortcutDrawn) << "the shortcut ends near the right edge";
        for (int x = 155; x < 160; ++x)
            for (int y = 0; y < 20; ++y) EXPECT_EQ(GetPixel(dc, x, y), row.background);
    }
    SelectObject(dc, previous);
    DeleteObject(ToGdiObject(bitmap));
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

}  // namespace

namespace {

class PlainPainter : public MenuItemPainter {
public:
    int16_t GetMenuItemWidth() const override { return 40; }
    int16_t GetMenuItemHeight() const override { return 18; }
    int16_t GetMenuItemCount() const override { return 1; }
    bool IsSingleColumn() const override { return true; }
    void PaintMenuItem(HDC, int16_t item, const RECT&, bool selected) override {
        painted.push_back({item, selected});
    }
    std::vector<std::pair<int16_t, bool>> painted;
};

TEST_F(OwnerDrawnItemsTest, MenuItemMessagesReachTheDrawerTheirDatumNames) {
    RMenuItemText text = Item("Save\tF2");
    const RMenuItemText copy = text;
    EXPECT_EQ(copy.datum.text, &copy) << "a copy's datum is its own";
    PlainPainter view;
    const OwnerDrawnItemData viewData = OwnerDrawnItemData::ForView(&view);
    const auto asData = [](const OwnerDrawnItemData& data) {
        return reinterpret_cast<ULONG_PTR>(&data);
    };
    struct Row {
        const char* name;
        UINT type;
        ULONG_PTR data;
        bool handled;
        UINT width;
    };
    const Row rows[] = {
        {"a text item", ODT_MENU, asData(text.datum), true, WidthOf("Save") + WidthOf("F2") - 24},
        {"a view item", ODT_MENU, asData(viewData), true,
         static_cast<UINT>(40 - GetSystemMetrics(SM_CXMENUCHECK))},
        {"a menu item without a datum", ODT_MENU, 0, false, 7},
        {"a control's item", ODT_COMBOBOX, asData(text.datum), false, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MEASUREITEMSTRUCT measure{row.type, 0, 1, 7, 7, row.data};
        LRESULT result = 0;
        EXPECT_EQ(HandleOwnerDrawnMenuMessage(WM_MEASUREITEM, reinterpret_cast<LPARAM>(&measure),
                                              &result),
                  row.handled);
        EXPECT_EQ(measure.itemWidth, row.width);
    }

    // Only drawing the whole item or its selection paints; the selected flag is the exact
    // selected state.
    HDC dc = GetDC(nullptr);
    for (const auto& [action, state] : {std::pair{ODA_DRAWENTIRE, 0u},
                                        {ODA_FOCUS, 0u},
                                        {ODA_SELECT, ODS_SELECTED},
                                        {ODA_SELECT, ODS_SELECTED | ODS_CHECKED}}) {
        DRAWITEMSTRUCT draw{ODT_MENU,        0, 4, action, state, nullptr, dc, {0, 0, 40, 18},
                            asData(viewData)};
        LRESULT result = 0;
        EXPECT_TRUE(
            HandleOwnerDrawnMenuMessage(WM_DRAWITEM, reinterpret_cast<LPARAM>(&draw), &result));
    }
    ReleaseDC(nullptr, dc);
    const std::vector<std::pair<int16_t, bool>> expected{{4, false}, {4, true}, {4, false}};
    EXPECT_EQ(view.painted, expected);
}

}  // namespace
