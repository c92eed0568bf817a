/*
 * Shows menus whose items draw themselves and checks the layout, the drawing, the selection and
 * the item number returned. PopUpMenuAt does not return until the menu closes, so a test queues
 * its input scripts first, and they run while the menu is on screen. The palette keeps a list of
 * its drawings, which the scripts read to find where an item lies and whether it was selected.
 * Mouse and keyboard input is injected into the window system, as a user would give it.
 */
#include "framework/menus/RMenuView.h"
#include "platform/menus/PopUpMenus.h"
#include "platform/ports/RGDPort.h"
#include "tests/support/platform/MenuHostSupport.h"
#include "winsys/control/WinsysControl.h"

namespace {

using test_support::MenuHost;

// A palette whose items fill themselves red, green when selected, and note each drawing.
class PaletteView : public RMenuView {
public:
    using RMenuView::RMenuView;

    void DrawItem(int16_t item, const ShortRect& rect, bool selected) override {
        // The drawing is noted together with the port in use at that moment, so a test can later
        // compare it with GetItemPort.
        drawn.push_back({item, rect, selected, GetItemPort()});
        // The colour parts have 16 bits, with 0xFFFF as full strength; on screen this reads back
        // as RGB(255, 0, 0) or, when selected, RGB(0, 255, 0).
        GetItemPort()->FillRectWithColor(rect, selected ? 0 : 0xFFFF, selected ? 0xFFFF : 0, 0);
    }

    struct Drawing {
        int16_t item;
        ShortRect rect;
        bool selected;
        RGDPort* port;
    };
    std::vector<Drawing> drawn;
};

class MenuViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWinsys();
        UseVirtualClock(0);
        host = std::make_unique<MenuHost>();
    }
    void TearDown() override {
        // The host is released while the window system is still as the test left it; the reset
        // follows.
        host.reset();
        ResetWinsys();
    }
    static void Click(POINT at) {
        // The move comes first because the button events carry no position of their own.
        InjectMouseMove(at.x, at.y);
        InjectMouseButton(MouseButton::Left, true);
        InjectMouseButton(MouseButton::Left, false);
    }
    static void PressKey(int key) {
        InjectKey(key, true);
        InjectKey(key, false);
    }
    std::unique_ptr<MenuHost> host;
};

TEST_F(MenuViewTest, AViewOfFiveItemsInColumnsPopsUpAsOneRow) {
    PaletteView palette(30, 20, 5, false);
    // Filled by the first script and used by the second to find the third item, so it has to
    // outlive both.
    std::vector<ShortRect> rects;
    ScriptInput([&] {
        const std::vector<HWND> menus = MenuHost::ShownMenus();
        ASSERT_EQ(menus.size(), 1u);
        // Exactly five drawings: each item has been drawn once, and none yet as selected.
        ASSERT_EQ(palette.drawn.size(), 5u);
        for (int16_t i = 0; i < 5; ++i) {
            const PaletteView::Drawing& drawing = palette.drawn[static_cast<size_t>(i)];
            // Items count from 1 while the list counts from 0.
            EXPECT_EQ(drawing.item, i + 1);
            EXPECT_FALSE(drawing.selected);
            EXPECT_EQ(drawing.rect.top, palette.drawn[0].rect.top) << "one row";
            EXPECT_EQ(drawing.rect.bottom - drawing.rect.top, 20);
            if (i > 0) {
                EXPECT_GT(drawing.rect.left, palette.drawn[static_cast<size_t>(i - 1)].rect.left);
            }
            rects.push_back(drawing.rect);
        }
        EXPECT_EQ(palette.GetItemPort(), palette.drawn.back().port);
        EXPECT_EQ(MenuHost::PixelOf(menus[0], rects[2].left + 2, rects[2].top + 2), RGB(255, 0, 0));
        EXPECT_TRUE(MenuHost::SavePng(menus[0], "menu-view.png"));
        const POINT third = MenuHost::OnScreen(
            menus[0], {(rects[2].left + rects[2].right) / 2, (rects[2].top + rects[2].bottom) / 2});
        // Moves without clicking, so the menu stays open and the next script can see the item
        // redrawn as selected.
        InjectMouseMove(third.x, third.y);
    });
    ScriptInput([&] {
        bool selectedDrawn = false;
        // The first five entries are the opening drawings, so the search starts behind them. The
        // last redraw of item 3 decides, in case it was drawn more than once.
        for (size_t i = 5; i < palette.drawn.size(); ++i)
            if (palette.drawn[i].item == 3) selectedDrawn = palette.drawn[i].selected;
        EXPECT_TRUE(selectedDrawn) << "redrawn as the selected item";
        const POINT third =
            MenuHost::OnScreen(MenuHost::ShownMenus().at(0), {rects[2].left + 2, rects[2].top + 2});
        EXPECT_EQ(MenuHost::PixelOf(MenuHost::ShownMenus()[0], rects[2].left + 2, rects[2].top + 2),
                  RGB(0, 255, 0));
        Click(third);
    });
    EXPECT_EQ(PopUpMenuAt(palette, nullptr, 10, 10), 3);
    // The measured width leaves out the system's check mark: with a mark 13 pixels wide, an item
    // of 30 reports 17. The height is passed on unchanged.
    const UINT room = static_cast<UINT>(30 - GetSystemMetrics(SM_CXMENUCHECK));
    UINT width = 0;
    UINT height = 0;
    MeasureMenuViewItem(palette, &width, &height);
    EXPECT_EQ(width, room);
    EXPECT_EQ(height, 20u);
}

TEST_F(MenuViewTest, ASingleColumnViewStacksItsItems) {
    PaletteView palette(30, 20, 3, true);
    ScriptInput([&] {
        ASSERT_EQ(palette.drawn.size(), 3u);
        // Each of the two checks needs one pair: the second item begins where the first ends, and
        // the third shares the first one's left edge.
        EXPECT_EQ(palette.drawn[1].rect.top, palette.drawn[0].rect.bottom);
        EXPECT_EQ(palette.drawn[2].rect.left, palette.drawn[0].rect.left);
        PressKey(VK_ESCAPE);
    });
    // Closing the menu with Escape gives 0, which cannot be mistaken for a choice because items
    // count from 1.
    EXPECT_EQ(PopUpMenuAt(palette, nullptr, 10, 10), 0);
}

}  // namespace
