/*
 * Checks the colours that default window handling uses for backgrounds and controls. The fixture
 * registers a class whose background is a system colour, and the tests paint into its windows and
 * read single pixels back. System colours appear in two forms that must agree: a small number
 * standing in for a brush, and the shared brush returned by GetSysColorBrush.
 */
#include "tests/support/winsys/WinsysFixture.h"
#include "winsys/api/WinGDI.h"

namespace {

class BackgroundTest : public WinsysTest {
protected:
    void SetUp() override {
        // The base set-up comes first, as the class is registered with the window system it
        // prepares.
        WinsysTest::SetUp();
        WNDCLASSA filled{0,       DefWindowProcA, 0,       0,
                         nullptr, nullptr,        nullptr, ColourBrush(COLOR_BTNFACE),
                         nullptr, "Filled"};
        ASSERT_NE(RegisterClassA(&filled), 0);
    }
    // The Windows convention for passing a system colour where a brush is expected. The added one
    // keeps colour index 0 from looking like a null brush.
    static HBRUSH ColourBrush(int index) {
        return reinterpret_cast<HBRUSH>(static_cast<intptr_t>(index + 1));
    }
};

TEST_F(BackgroundTest, DefaultErasingFillsOnlyTheUpdateAreaWithTheClassBrush) {
    HWND window = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, 0, "Filled");
    UpdateWindow(window);
    HDC dc = GetDC(window);
    // The first paint is already done, so this black stays wherever no later erase reaches. The
    // corner at 5,5 is erased again, while 20,20 remains black.
    PatBlt(dc, 0, 0, 40, 40, BLACKNESS);
    RECT corner{0, 0, 10, 10};
    InvalidateRect(window, &corner, TRUE);
    UpdateWindow(window);
    EXPECT_EQ(GetPixel(dc, 5, 5), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetPixel(dc, 20, 20), RGB(0, 0, 0));
    // Asking for the update rectangle with erasing erases at once.
    InvalidateRect(window, nullptr, TRUE);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(window, &update, TRUE));
    EXPECT_EQ(GetPixel(dc, 20, 20), GetSysColor(COLOR_BTNFACE));
    ReleaseDC(window, dc);
}

TEST_F(BackgroundTest, ControlColoursComeWithSharedSystemBrushes) {
    HWND window = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, 0, "Filled");
    HDC dc = GetDC(window);
    // Pairs each control colour message with the system colour it should give. The default
    // handling returns the brush and also sets the background and text colours on the dc passed in
    // wParam.
    struct Case {
        UINT message;
        int colour;
    } cases[] = {{WM_CTLCOLOREDIT, COLOR_WINDOW},        {WM_CTLCOLORLISTBOX, COLOR_WINDOW},
                 {WM_CTLCOLORMSGBOX, COLOR_WINDOW},      {WM_CTLCOLORBTN, COLOR_BTNFACE},
                 {WM_CTLCOLORDLG, COLOR_BTNFACE},        {WM_CTLCOLORSTATIC, COLOR_BTNFACE},
                 {WM_CTLCOLORSCROLLBAR, COLOR_SCROLLBAR}};
    for (const Case& c : cases) {
        auto brush = reinterpret_cast<HBRUSH>(
            DefWindowProcA(window, c.message, reinterpret_cast<WPARAM>(dc), 0));
        EXPECT_EQ(brush, GetSysColorBrush(c.colour)) << c.message;
        EXPECT_EQ(GetBkColor(dc), GetSysColor(c.colour)) << c.message;
        EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_WINDOWTEXT)) << c.message;
    }
    // Deleting the shared brush leaves it alive.
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    DeleteObject(face);
    // The same handle comes back, so code that deletes a brush it was merely lent does not take it
    // from other users.
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);
    // The shared brush follows a change of its colour.
    const int index = COLOR_BTNFACE;
    const COLORREF green = RGB(0, 200, 0);
    SetSysColors(1, &index, &green);
    RECT all{0, 0, 40, 40};
    // The brush was handed out before the colour changed, so painting with it shows that it
    // follows the new value.
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_EQ(GetPixel(dc, 3, 3), green);
    ReleaseDC(window, dc);
}

TEST_F(BackgroundTest, FillRectTakesSystemColourIndexesPlusOne) {
    HWND window = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, 0, "Filled");
    HDC dc = GetDC(window);
    RECT left{0, 0, 20, 40}, right{20, 0, 40, 40};
    EXPECT_TRUE(FillRect(dc, &left, ColourBrush(COLOR_HIGHLIGHT)));
    EXPECT_TRUE(FillRect(dc, &right, ColourBrush(COLOR_INFOBK)));
    EXPECT_EQ(GetPixel(dc, 5, 5), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(GetPixel(dc, 25, 5), GetSysColor(COLOR_INFOBK));
    // The index after COLOR_INFOBK names no system colour here, so the fill is refused.
    EXPECT_FALSE(FillRect(dc, &left, ColourBrush(COLOR_INFOBK + 1)));
    ReleaseDC(window, dc);
}

}  // namespace
