/*
 * Creates native static controls on the fixture's host window and checks them by reading back
 * pixels, messages and notifications. One test finds the outermost text-coloured columns for each
 * alignment, destroying the control and repainting the host between cases so that old ink can't
 * count. The other draws a filled shape, an etched frame and an icon, then clicks to see which
 * control reports to its parent.
 */
#include "tests/winsys/controls/ControlsFixture.h"

namespace {

class StaticTest : public ControlsTest {
protected:
    // The leftmost and rightmost columns with text ink in the rows of the control.
    static std::pair<int, int> InkColumns(const RECT& rect) {
        // With no ink found, right stays -1, which the caller asserts against before trusting
        // either column.
        int left = 10000, right = -1;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                if (Pixel(x, y) == GetSysColor(COLOR_WINDOWTEXT)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return {left, right};
    }
};

TEST_F(StaticTest, TextStandsWhereItsAlignmentSays) {
    const RECT area{10, 10, 210, 30};
    const struct {
        DWORD style;
        bool nearLeft, nearRight;
    } cases[] = {{SS_LEFT, true, false}, {SS_CENTER, false, false}, {SS_RIGHT, false, true}};
    for (const auto& c : cases) {
        HWND text = Make("STATIC", "Label", c.style, 10, 10, 200, 20, 1);
        const auto [left, right] = InkColumns(area);
        ASSERT_GE(right, 0) << c.style;
        // The control covers columns 10 to 209, so "near" means within about ten pixels of an
        // edge, and its centre is column 110.
        EXPECT_EQ(left < 20, c.nearLeft) << c.style;
        EXPECT_EQ(right > 200, c.nearRight) << c.style;
        if (c.style == SS_CENTER) {
            EXPECT_LE(std::abs((left + right) / 2 - 110), 2);
        }
        DestroyWindow(text);
        InvalidateRect(host, nullptr, TRUE);
        UpdateWindow(host);
    }
    EXPECT_NE(Codes(WM_CTLCOLORSTATIC).size(), 0u);
}

TEST_F(StaticTest, ShapesFramesAndIconsDrawAndOnlyNotifyingStaticsTakeTheMouse) {
    Make("STATIC", nullptr, SS_BLACKRECT, 10, 10, 20, 20, 1);
    Make("STATIC", nullptr, SS_ETCHEDFRAME, 40, 10, 20, 20, 2);
    HWND icon = Make("STATIC", nullptr, SS_ICON, 70, 10, 32, 32, 3);
    HWND notifying = Make("STATIC", "Go", SS_NOTIFY, 110, 10, 40, 20, 4);
    EXPECT_EQ(Pixel(20, 20), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(Pixel(40, 20), GetSysColor(COLOR_BTNSHADOW));
    // The etched edge is two pixels wide: shadow at column 40, highlight at 41, with the inside
    // left in the face colour.
    EXPECT_EQ(Pixel(41, 20), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(Pixel(50, 20), GetSysColor(COLOR_BTNFACE));
    HICON standard = LoadIconA(nullptr, IDI_APPLICATION);
    EXPECT_EQ(SendMessageA(icon, STM_SETICON, reinterpret_cast<WPARAM>(standard), 0), 0);
    EXPECT_EQ(SendMessageA(icon, STM_GETICON, 0, 0), reinterpret_cast<LRESULT>(standard));
    const COLORREF before = Pixel(86, 26);
    UpdateWindow(host);
    int changed = 0;
    for (int y = 10; y < 42; ++y)
        for (int x = 70; x < 102; ++x) changed += Pixel(x, y) != GetSysColor(COLOR_BTNFACE);
    EXPECT_GT(changed, 0) << before;
    Click(20, 20);
    Click(120, 20);
    Pump();
    // Both clicks land on a control, but only the one with SS_NOTIFY reports: id 4 with code 0,
    // STN_CLICKED.
    EXPECT_EQ(Notifications(), std::vector<std::string>{"4:0"});
    EXPECT_EQ(SendMessageA(notifying, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

}  // namespace
