/*
 * Checks the tool tip window: its size, place, font, colours and lifetime. ShowToolTip replaces
 * the current tip, GetToolTipWindow names it and HideToolTip destroys it, so the tests work on one
 * tip at a time. The helpers compute the expected size from measured text and count pixels on the
 * window's surface, which makes the checks independent of the exact shape of the letters. The last
 * test drives a polling caller through timer messages and injected mouse moves.
 */
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/ports/RWinGDPort.h"
#include "platform/ports/UIFonts.h"
#include "platform/toolbox/ToolboxTime.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/platform/ToolboxTestSupport.h"
#include "winsys/control/WindowHost.h"

namespace {

using test_support::ToolboxTest;

// The fonts alive among the handles made after the probe. Handles are never reused, so
// every font made later lies between the probe and a second one made now.
std::vector<HGDIOBJ> FontsMadeSince(HGDIOBJ probe) {
    // A brush marks the end of the range because it is not a font and so cannot be counted by
    // mistake.
    HGDIOBJ end = ToGdiObject(CreateSolidBrush(0));
    std::vector<HGDIOBJ> fonts;
    for (auto h = reinterpret_cast<uintptr_t>(probe) + 1; h < reinterpret_cast<uintptr_t>(end);
         ++h) {
        auto object = reinterpret_cast<HGDIOBJ>(h);
        // The type of a deleted object is 0, so only fonts still alive are collected.
        if (GetObjectType(object) == OBJ_FONT) fonts.push_back(object);
    }
    DeleteObject(end);
    return fonts;
}

// winsys reports Windows NT 4.00, whose base GUI font is the variable ANSI font.
HFONT BaseFont() {
    return reinterpret_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
}

SIZE Extent(HFONT font, const char* text) {
    HDC screen = GetDC(nullptr);
    HFONT previous = SelectObject(screen, font);
    SIZE extent{0, 0};
    GetTextExtentPoint32A(screen, text, static_cast<int>(std::strlen(text)), &extent);
    // The old font goes back in before the context is released, so the measured font is selected
    // nowhere and its owner can delete it.
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return extent;
}

// A tip's window around its text: a space's width each side, 1 pixel above and below,
// and the border.
SIZE TipSizeFor(HFONT font, const char* text) {
    SIZE extent = Extent(font, text);
    LONG space = Extent(font, " ").cx;
    // For a text of 30 x 14 and a space 4 wide: 30 + 2 * 4 + 2 = 40 across, and 14 + 2 + 2 = 18
    // down.
    return {extent.cx + 2 * space + 2, extent.cy + 2 + 2};
}

// A COLORREF has red in its lowest byte, while surface pixels have blue there. RGB(200, 230, 250)
// is 0xFAE6C8 as a COLORREF and 0xC8E6FA on the surface.
uint32_t SurfacePixel(COLORREF colour) {
    return (static_cast<uint32_t>(GetRValue(colour)) << 16) |
           (static_cast<uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

// Pixels of the colour in a part of the tip's client area.
int CountPixels(HWND tip, const RECT& clientArea, uint32_t colour) {
    const WindowSurface* surface = GetWindowSurface(tip);
    RECT window;
    GetWindowRect(tip, &window);
    POINT client{0, 0};
    ClientToScreen(tip, &client);
    int count = 0;
    for (LONG y = clientArea.top; y < clientArea.bottom; ++y) {
        for (LONG x = clientArea.left; x < clientArea.right; ++x) {
            // The surface covers the whole window with its border. With a border of 1 pixel,
            // client point 0, 0 is surface point 1, 1.
            LONG sx = x + client.x - window.left;
            LONG sy = y + client.y - window.top;
            // Points outside the surface are left out of the count, so a check for a completely
            // filled area fails if part of that area is off the surface.
            if (sx < 0 || sy < 0 || sx >= surface->width || sy >= surface->height) continue;
            if (surface->pixels[static_cast<size_t>(sy * surface->width + sx)] == colour) ++count;
        }
    }
    return count;
}

RECT ClientArea(HWND tip) {
    RECT client{};
    GetClientRect(tip, &client);
    return client;
}

class ToolTipTest : public ToolboxTest {
protected:
    void SetUp() override {
        ToolboxTest::SetUp();
        frame_ = MakeFrame();
        RegisterToolTipClass();
        CreateUIFonts();
    }
    void TearDown() override {
        // A test may end with its tip still up, so the tip goes first, before the port globals and
        // the base fixture's state.
        HideToolTip();
        FreePortGlobals();
        ToolboxTest::TearDown();
    }

    static RECT TipRect() {
        RECT rect{};
        GetWindowRect(GetToolTipWindow(), &rect);
        return rect;
    }

    // The tip's face: its background around the text's cell, text pixels inside it.
    static void ExpectFace(HWND tip, HFONT font, const char* text, COLORREF background,
                           COLORREF textColour) {
        RECT client = ClientArea(tip);
        LONG space = Extent(font, " ").cx;
        SIZE extent = Extent(font, text);
        RECT left{0, 0, space, client.bottom};
        // The strip left of the text must be background in every pixel, over the full height.
        EXPECT_EQ(CountPixels(tip, left, SurfacePixel(background)), space * client.bottom);
        // The text starts one space in and 1 pixel down. One pixel of the text colour is enough,
        // since the letter shapes are not checked.
        RECT cell{space, 1, space + extent.cx, 1 + extent.cy};
        EXPECT_GT(CountPixels(tip, cell, SurfacePixel(textColour)), 0);
    }

    HWND frame_ = nullptr;
};

TEST_F(ToolTipTest, TheClassIsRegisteredOnce) {
    WNDCLASSA tipClass;
    ASSERT_TRUE(GetClassInfoA(GetProgramInstance(), kToolTipClassName, &tipClass));
    EXPECT_EQ(tipClass.style, CS_SAVEBITS | CS_HREDRAW);
    EXPECT_EQ(tipClass.cbWndExtra, 12);
    EXPECT_EQ(tipClass.hCursor, LoadCursorA(nullptr, IDC_ARROW));
    // With no class brush the system does not fill the background, so the tip's own painting has
    // to.
    EXPECT_EQ(tipClass.hbrBackground, nullptr);
    // The fixture has already registered the class, so a second registration raises a failure.
    EXPECT_EQ(RaisedCode([] { RegisterToolTipClass(); }), kFailGeneral);
}

TEST_F(ToolTipTest, ATipSizesToItsTextAndShowsWithoutActivating) {
    // The frame is made active first, so that a tip taking the activation would be noticed.
    SetActiveWindow(frame_);
    InjectMouseMove(100, 100);
    // A point of -1, -1 leaves the place to the cursor.
    ShowToolTip({-1, -1}, "Move", nullptr);
    HWND tip = GetToolTipWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(GetActiveWindow(), frame_);
    EXPECT_EQ(GetWindow(tip, GW_OWNER), frame_);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(tip, GWL_STYLE)) & (WS_POPUP | WS_BORDER),
              WS_POPUP | WS_BORDER);
    RECT rect = TipRect();
    SIZE expected = TipSizeFor(BaseFont(), "Move");
    EXPECT_EQ(rect.right - rect.left, expected.cx);
    EXPECT_EQ(rect.bottom - rect.top, expected.cy);
    char text[16] = "";
    GetWindowTextA(tip, text, sizeof text);
    EXPECT_STREQ(text, "Move");
}

TEST_F(ToolTipTest, TipsArePlacedByCursorAndKeptOnTheScreen) {
    // The cursor is 32 pixels high: a tip below it starts 21 pixels down; one above it
    // ends 10 pixels above the cursor's top.
    const SIZE tipSize = TipSizeFor(BaseFont(), "Move");
    const LONG w = tipSize.cx;
    const LONG t = tipSize.cy;
    struct Case {
        POINT cursor;
        ShortPoint requested;
        POINT expected;
    };
    // The screen is 1024 x 768. A tip that would cross the right edge moves left to end there; one
    // that would cross the bottom goes above: from 771 the top becomes 771 - 10 - t - 21, so it
    // ends at 740, 10 above the cursor at 750. With just one coordinate given, the tip sits 30
    // pixels to the right of the cursor or below it, and the 5 itself does not enter the result. A
    // full point is used as it stands, but is kept on the screen by the same steps.
    const Case cases[] = {
        {{100, 100}, {-1, -1}, {100, 121}},
        {{1000, 100}, {-1, -1}, {1024 - w, 121}},
        {{100, 750}, {-1, -1}, {100, 771 - 10 - t - 21}},
        {{100, 100}, {200, 300}, {200, 300}},
        {{100, 100}, {5, -1}, {130, 100}},
        {{100, 100}, {-1, 5}, {100, 130}},
        {{100, 100}, {1010, 760}, {1024 - w, 760 - 10 - t - 21}},
    };
    for (const Case& c : cases) {
        InjectMouseMove(c.cursor.x, c.cursor.y);
        ShowToolTip(c.requested, "Move", nullptr);
        RECT rect = TipRect();
        EXPECT_EQ(rect.left, c.expected.x) << c.requested.h << "," << c.requested.v;
        EXPECT_EQ(rect.top, c.expected.y) << c.requested.h << "," << c.requested.v;
    }
}

TEST_F(ToolTipTest, EachTipReplacesThePreviousOne) {
    ShowToolTip({-1, -1}, "First", nullptr);
    HWND first = GetToolTipWindow();
    ShowToolTip({-1, -1}, "Second", nullptr);
    // The old window is destroyed and not reused for the new text.
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(IsWindow(GetToolTipWindow()));
    HideToolTip();
    EXPECT_EQ(GetToolTipWindow(), nullptr);
}

TEST_F(ToolTipTest, AnEmptyTextShowsNothingUntilTheNextHide) {
    ShowToolTip({-1, -1}, "", nullptr);
    HWND tip = GetToolTipWindow();
    // A window is made even for an empty text but is not shown, so a non-null handle alone does
    // not mean that a tip is visible.
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(IsWindowVisible(tip));
    HideToolTip();
    EXPECT_FALSE(IsWindow(tip));
}

TEST_F(ToolTipTest, StyledTipsDrawInTheStylesFontAndFreeOnlyTheirOwn) {
    // The placeholder style in bold draws in the shared emphasis font, kept after the tip.
    UITextStyle shared;
    shared.size = 9;
    shared.face = 1;
    ShowToolTip({-1, -1}, "Move", &shared);
    HWND tip = GetToolTipWindow();
    RECT rect = TipRect();
    SIZE expected = TipSizeFor(GetUIEmphasisFont(), "Move");
    EXPECT_EQ(rect.right - rect.left, expected.cx);
    EXPECT_EQ(rect.bottom - rect.top, expected.cy);
    ExpectFace(tip, GetUIEmphasisFont(), "Move", GetSysColor(COLOR_INFOBK),
               GetSysColor(COLOR_INFOTEXT));
    HideToolTip();
    // The emphasis font belongs to the program, so hiding the tip must not delete it.
    EXPECT_EQ(GetObjectType(ToGdiObject(GetUIEmphasisFont())), static_cast<DWORD>(OBJ_FONT));

    // A named style gets a font made for the tip, which goes with it.
    UITextStyle own;
    std::snprintf(own.fontName, sizeof own.fontName, "DejaVu Sans");
    own.size = 24;
    own.face = 1;
    HFONT same = nullptr;
    // This second font of the same style serves to measure the expected size and to mark the start
    // of the handle range. It has to be made before the tip, because FontsMadeSince looks only at
    // later handles.
    ASSERT_TRUE(GetFontForTextStyle(own, &same));
    ShowToolTip({-1, -1}, "Move", &own);
    rect = TipRect();
    expected = TipSizeFor(same, "Move");
    EXPECT_EQ(rect.right - rect.left, expected.cx);
    EXPECT_EQ(rect.bottom - rect.top, expected.cy);
    std::vector<HGDIOBJ> made = FontsMadeSince(ToGdiObject(same));
    // The tip made exactly one font that is still alive; temporary ones would show up here too.
    ASSERT_EQ(made.size(), 1u);
    HideToolTip();
    EXPECT_EQ(GetObjectType(made[0]), 0u);
    // This font belongs to the test and not to the tip, so the test deletes it.
    DeleteObject(same);
}

TEST_F(ToolTipTest, OlderVersionsShowNoStyledTipsAndPaintPaleYellow) {
    gWindowsVersion.version = 351;
    UITextStyle style;
    ShowToolTip({-1, -1}, "Move", &style);
    // Below version 4 a styled request makes no window at all, while the unstyled one below still
    // works.
    EXPECT_EQ(GetToolTipWindow(), nullptr);

    ShowToolTip({-1, -1}, "Move", nullptr);
    ASSERT_NE(GetToolTipWindow(), nullptr);
    // As a COLORREF, 0x80FFFF is red 255, green 255 and blue 128.
    ExpectFace(GetToolTipWindow(), BaseFont(), "Move", 0x80FFFF, 0x000000);
}

TEST_F(ToolTipTest, TipsPaintTheirTextOnTheSystemColours) {
    // Colours of their own, so that neither can be a default.
    const int indexes[] = {COLOR_INFOBK, COLOR_INFOTEXT};
    const COLORREF colours[] = {RGB(200, 230, 250), RGB(120, 20, 40)};
    // The colours must be set before the tip is shown, because it paints with those in force at
    // that time.
    SetSysColors(2, indexes, colours);
    ShowToolTip({-1, -1}, "Move", nullptr);
    HWND tip = GetToolTipWindow();
    ASSERT_NE(tip, nullptr);
    ExpectFace(tip, BaseFont(), "Move", colours[0], colours[1]);
    // Below the text's cell only the background shows.
    RECT client = ClientArea(tip);
    // The text's cell starts at row 1, so this is the single margin row under it, across the full
    // width.
    RECT below{0, 1 + Extent(BaseFont(), "Move").cy, client.right, client.bottom};
    EXPECT_EQ(CountPixels(tip, below, SurfacePixel(colours[0])),
              (below.right - below.left) * (below.bottom - below.top));
}

TEST_F(ToolTipTest, ALongerTextResizesTheTipBeforeItRepaints) {
    ShowToolTip({-1, -1}, "Move", nullptr);
    HWND tip = GetToolTipWindow();
    // The old width is read now because the repaint below changes it.
    LONG oldWidth = ClientArea(tip).right;
    SetWindowTextA(tip, "Move the selection");
    // New text alone need not cause a paint. The window is invalidated, and UpdateWindow then
    // paints at once without waiting for the message loop.
    InvalidateRect(tip, nullptr, TRUE);
    UpdateWindow(tip);
    RECT rect = TipRect();
    EXPECT_EQ(rect.right - rect.left, TipSizeFor(BaseFont(), "Move the selection").cx);
    // The repaint reaches past the old width.
    RECT client = ClientArea(tip);
    RECT added{oldWidth, 0, client.right, client.bottom};
    // Text pixels here show that the repaint was not clipped to the client area the tip had before
    // it grew.
    EXPECT_GT(CountPixels(tip, added, SurfacePixel(GetSysColor(COLOR_INFOTEXT))), 0);
    ExpectFace(tip, BaseFont(), "Move the selection", GetSysColor(COLOR_INFOBK),
               GetSysColor(COLOR_INFOTEXT));
}

TEST_F(ToolTipTest, PaintsTakeAtMost256Characters) {
    std::string text(300, 'x');
    ShowToolTip({-1, -1}, text.c_str(), nullptr);
    HWND tip = GetToolTipWindow();
    ASSERT_NE(tip, nullptr);
    std::string painted(256, 'x');
    // The painted text should end one space plus 256 letters from the left.
    LONG end = Extent(BaseFont(), " ").cx + Extent(BaseFont(), painted.c_str()).cx;
    RECT client = ClientArea(tip);
    // The window is sized for all 300 letters although only 256 are painted, so an empty stretch
    // remains on the right.
    ASSERT_GT(client.right, end);
    RECT past{end + 1, 0, client.right, client.bottom};
    EXPECT_EQ(CountPixels(tip, past, SurfacePixel(GetSysColor(COLOR_INFOTEXT))), 0);
    // Text just before the end shows that the painting does not stop short of 256 letters.
    RECT before{end - 20, 0, end, client.bottom};
    EXPECT_GT(CountPixels(tip, before, SurfacePixel(GetSysColor(COLOR_INFOTEXT))), 0);
}

// A caller of the kind that shows tips: while the mouse rests in the area, its tip shows 30
// ticks after the mouse came there and follows the mouse; outside the area it hides.
class DelayedTip {
public:
    static constexpr uint32_t kDelay = 30;

    // Called at each timer tick. Leaving the area hides the tip and forgets the entry, so the next
    // entry waits the full delay again. Once due, a tip is shown if there is none or if the mouse
    // has moved since the last one; a resting mouse therefore does not rebuild it at each poll.
    void Poll() {
        POINT cursor;
        GetCursorPos(&cursor);
        bool inside = PtInRect(&area, cursor);
        if (!inside) {
            if (GetToolTipWindow() != nullptr) HideToolTip();
            entered = false;
            return;
        }
        if (!entered) {
            entered = true;
            since = ReadTickCount();
        }
        bool moved = cursor.x != shownAt.x || cursor.y != shownAt.y;
        // The unsigned difference stays right even if the tick count wraps between the two
        // readings.
        bool due = ReadTickCount() - since >= kDelay;
        if (due && (GetToolTipWindow() == nullptr || moved)) {
            ShowToolTip({-1, -1}, "Move", nullptr);
            shownAt = cursor;
            ++shows;
        }
    }

    RECT area{100, 100, 300, 200};
    bool entered = false;
    uint32_t since = 0;
    POINT shownAt{-1, -1};
    int shows = 0;
};

// The timer callback gets no pointer to an object, so it finds the polled one here. It must be set
// before the timer can fire and may be cleared only after the timer is killed.
DelayedTip* polled = nullptr;

void PollTip(HWND, UINT, UINT_PTR, DWORD) {
    polled->Poll();
}

// Runs the loop until the tip's visibility is as asked, or the script and timers run out.
bool RunUntilTipShown(bool shown) {
    MSG message;
    // A tip that exists but is hidden counts as not shown.
    while ((GetToolTipWindow() != nullptr && IsWindowVisible(GetToolTipWindow())) != shown) {
        if (GetMessageA(&message, nullptr, 0, 0) <= 0) return false;
        DispatchMessageA(&message);
    }
    return true;
}

TEST_F(ToolTipTest, ATipAppearsAfterItsDelayFollowsTheMouseAndHides) {
    DelayedTip delayed;
    polled = &delayed;
    // 16 ms is one tick, so there is one poll per tick. That is why the wait below may be one tick
    // longer than the delay of 30.
    SetTimer(nullptr, 1, 16, PollTip);

    InjectMouseMove(150, 150);
    uint32_t entered = ReadTickCount();
    ASSERT_TRUE(RunUntilTipShown(true));
    uint32_t waited = ReadTickCount() - entered;
    EXPECT_GE(waited, DelayedTip::kDelay);
    EXPECT_LE(waited, DelayedTip::kDelay + 1);
    EXPECT_EQ(TipRect().left, 150);
    EXPECT_EQ(TipRect().top, 150 + 21);

    InjectMouseMove(200, 160);
    // Polled directly, without the loop: the delay has already run and the mouse is still inside
    // the area, so the tip moves at once.
    delayed.Poll();
    EXPECT_EQ(delayed.shows, 2);
    EXPECT_EQ(TipRect().left, 200);
    EXPECT_EQ(TipRect().top, 160 + 21);

    // 400, 400 lies outside the area, so the first poll after the move hides the tip.
    ScriptInput([] { InjectMouseMove(400, 400); });
    ASSERT_TRUE(RunUntilTipShown(false));
    EXPECT_EQ(GetToolTipWindow(), nullptr);
    KillTimer(nullptr, 1);
    polled = nullptr;
}

}  // namespace
