/*
 * Checks scroll bar controls, and a window's own bar, by the messages the host hears, the values
 * read back and the pixels drawn. SetUp makes one vertical and one horizontal bar with the same
 * range and page, and Scrolls turns the recorded messages into short strings. A press is tracked
 * while it is being handled, so the moves, clock steps and releases that should happen during it
 * have to be scripted beforehand. The bar reports where the user wants to go but leaves its
 * position to the parent, so it stays put unless a hook sets it.
 */
#include "tests/winsys/controls/ControlsFixture.h"

namespace {

// A vertical bar 16 wide and 116 long at (300, 10): arrows of 16, a track of 84.
class ScrollBarTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        vertical = Make("SCROLLBAR", nullptr, SBS_VERT, 300, 10, 16, 116, 9);
        horizontal = Make("SCROLLBAR", nullptr, SBS_HORZ, 10, 250, 216, 16, 8);
        SetValues(vertical, 0, 100, 10, 0);
        // At position 50 the thumb stands mid-track, which leaves a page area on both sides of it
        // to click.
        SetValues(horizontal, 0, 100, 10, 50);
    }
    static void SetValues(HWND bar, int minimum, int maximum, UINT page, int position) {
        SCROLLINFO info{sizeof info, SIF_ALL, minimum, maximum, page, position, 0};
        SetScrollInfo(bar, SB_CTL, &info, TRUE);
        UpdateWindow(host);
    }
    // Scroll messages as "code" or "code@position" for the thumb's codes.
    static std::vector<std::string> Scrolls() {
        std::vector<std::string> scrolls;
        for (const Heard& h : heard) {
            if (h.message != WM_VSCROLL && h.message != WM_HSCROLL) continue;
            std::string entry = std::to_string(h.code);
            // Only the thumb's codes carry a position, so the others are written without one.
            if (h.code == SB_THUMBTRACK || h.code == SB_THUMBPOSITION)
                entry += "@" + std::to_string(h.id);
            scrolls.push_back(entry);
        }
        return scrolls;
    }
    // Presses there now; the moves and the release come as scripted steps.
    static void Drag(POINT from, std::vector<POINT> moves) {
        // Queued before the press, since tracking would otherwise find no input and end at once.
        for (POINT to : moves) ScriptInput([to] { InjectMouseMove(to.x, to.y); });
        // Without moves the release comes where the press was.
        const POINT last = moves.empty() ? from : moves.back();
        ScriptInput([last] { ReleaseAt(last.x, last.y); });
        PressAt(from.x, from.y);
        Pump();
    }

    HWND vertical = nullptr;
    HWND horizontal = nullptr;
};

TEST_F(ScrollBarTest, ArrowsAndPagesSendTheirCodeThenEndScroll) {
    // The vertical thumb covers 26 to 34 and its lower arrow starts at 110, so 90 is page area and
    // 120 the arrow. The horizontal thumb lies around 117 to 135, between the presses at 40 and
    // 200.
    const struct {
        POINT at;
        UINT message;
        WORD code;
    } cases[] = {
        {{308, 15}, WM_VSCROLL, SB_LINEUP},   {{308, 120}, WM_VSCROLL, SB_LINEDOWN},
        {{308, 90}, WM_VSCROLL, SB_PAGEDOWN}, {{15, 258}, WM_HSCROLL, SB_LINELEFT},
        {{40, 258}, WM_HSCROLL, SB_PAGELEFT}, {{200, 258}, WM_HSCROLL, SB_PAGERIGHT},
    };
    for (const auto& c : cases) {
        heard.clear();
        Click(c.at.x, c.at.y);
        Pump();
        EXPECT_EQ(Codes(c.message), (std::vector<WORD>{c.code, SB_ENDSCROLL}))
            << c.at.x << "," << c.at.y;
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.front().from, c.message == WM_VSCROLL ? vertical : horizontal);
    }
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollBarTest, AHeldArrowRepeatsOnTheClockUntilReleased) {
    ScriptInput([] { AdvanceClock(400); });
    ScriptInput([] { AdvanceClock(50); });
    ScriptInput([] { AdvanceClock(50); });
    ScriptInput([] { InjectMouseMove(100, 100); });  // off the arrow: no repeat
    ScriptInput([] { AdvanceClock(50); });
    ScriptInput([] { ReleaseAt(100, 100); });
    PressAt(308, 120);
    Pump();
    // The press scrolls once, then the steps of 400, 50 and 50 milliseconds once each. The last 50
    // pass with the pointer off the arrow and add nothing; 8 is SB_ENDSCROLL.
    EXPECT_EQ(Scrolls(), (std::vector<std::string>{"1", "1", "1", "1", "8"}));
}

TEST_F(ScrollBarTest, TheThumbTracksThenTellsItsPositionOnRelease) {
    // Page 10 of 101: a thumb of 8, 76 pixels of travel for 91 positions.
    Drag({308, 30}, {{308, 40}, {308, 40}, {308, 60}});
    // Ten pixels down are 10 * 91 / 76 = 11.97, so position 12, and thirty are 35.9, so 36. The
    // repeated move to 40 changes no position and sends nothing.
    EXPECT_EQ(Scrolls(), (std::vector<std::string>{"5@12", "5@36", "4@36", "8"}));
    // The bar leaves its own position to the parent.
    EXPECT_EQ(GetScrollPos(vertical, SB_CTL), 0);
}

TEST_F(ScrollBarTest, PositionsBeyondSixteenBitsTrackAndTheThumbStopsOnTheHighest) {
    SetValues(vertical, 0, 1000000, 100000, 0);
    Drag({308, 30}, {{308, 300}});
    SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(vertical, SB_CTL, &info));
    // The highest position is 1000000 - 100000 + 1, reached although the pointer went far past the
    // track.
    EXPECT_EQ(info.nTrackPos, 900001);
    const std::vector<std::string> scrolls = Scrolls();
    ASSERT_EQ(scrolls.size(), 3u);
    // The message has 16 bits for the position, so it carries 900001 - 13 * 65536 = 48033. The
    // full value has to come from nTrackPos.
    EXPECT_EQ(scrolls[1], "4@" + std::to_string(900001 & 0xFFFF));
}

TEST_F(ScrollBarTest, AnEmptyRangeShowsNoThumbAndIgnoresPresses) {
    // Taken below the thumb, which ends at 34, so this is the bare track.
    const COLORREF track = Pixel(308, 60);
    SetValues(vertical, 0, 0, 0, 0);
    Click(308, 15);
    Click(308, 60);
    Pump();
    EXPECT_TRUE(Scrolls().empty());
    for (int y = 27; y < 110; ++y) EXPECT_EQ(Pixel(308, y), track) << y;
    SetValues(vertical, 0, 9, 10, 0);  // one page shows it all
    Click(308, 60);
    Pump();
    EXPECT_TRUE(Scrolls().empty());
}

TEST_F(ScrollBarTest, DisabledArrowsIgnorePressesAndDrawGrey) {
    EXPECT_TRUE(EnableScrollBar(vertical, SB_CTL, ESB_DISABLE_LTUP));
    // The second call changes nothing and says so by returning FALSE.
    EXPECT_FALSE(EnableScrollBar(vertical, SB_CTL, ESB_DISABLE_LTUP));
    UpdateWindow(host);
    int grey = 0;
    for (int y = 10; y < 26; ++y)
        for (int x = 300; x < 316; ++x) grey += Pixel(x, y) == GetSysColor(COLOR_GRAYTEXT);
    EXPECT_GT(grey, 0);
    Click(308, 15);
    Click(308, 120);
    Pump();
    // Only the press on the lower arrow got through.
    EXPECT_EQ(Scrolls(), (std::vector<std::string>{"1", "8"}));
    EXPECT_TRUE(EnableScrollBar(vertical, SB_CTL, ESB_ENABLE_BOTH));
}

TEST_F(ScrollBarTest, ValuesStayWithinTheRangeAndThePage) {
    // The highest position is the maximum less page - 1, so 95 becomes 100 - 9 = 91. A page of 500
    // is cut to the 101 positions there are, leaving only 0, and a maximum below the minimum is
    // raised to it. The SIF_POS row keeps the range set by the row before, so the order of the
    // rows matters.
    const struct {
        SCROLLINFO set;
        int minimum, maximum;
        UINT page;
        int position;
    } cases[] = {
        {{sizeof(SCROLLINFO), SIF_ALL, 0, 100, 10, 95, 0}, 0, 100, 10, 91},
        {{sizeof(SCROLLINFO), SIF_ALL, 0, 100, 500, 50, 0}, 0, 100, 101, 0},
        {{sizeof(SCROLLINFO), SIF_ALL, 10, 5, 0, 0, 0}, 10, 10, 0, 10},
        {{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, -5, 0}, 10, 10, 0, 10},
        {{sizeof(SCROLLINFO), SIF_ALL, -50, 50, 0, 70, 0}, -50, 50, 0, 50},
    };
    HWND window = MakeWindow(WS_OVERLAPPED | WS_VSCROLL, 0, 0, 100, 100);
    for (HWND target : {vertical, window}) {
        const int bar = target == vertical ? SB_CTL : SB_VERT;
        for (const auto& c : cases) {
            SetScrollInfo(target, bar, &c.set, FALSE);
            SCROLLINFO got{sizeof got, SIF_ALL, 0, 0, 0, 0, 0};
            ASSERT_TRUE(GetScrollInfo(target, bar, &got));
            EXPECT_EQ(got.nMin, c.minimum);
            EXPECT_EQ(got.nMax, c.maximum);
            EXPECT_EQ(got.nPage, c.page);
            EXPECT_EQ(got.nPos, c.position) << c.set.nPos;
        }
        // The old position, 50, is what the last row left.
        EXPECT_EQ(SetScrollPos(target, bar, 20, FALSE), 50);
        EXPECT_EQ(GetScrollPos(target, bar), 20);
        int minimum = 0, maximum = 0;
        EXPECT_TRUE(SetScrollRange(target, bar, 0, 10, FALSE));
        EXPECT_TRUE(GetScrollRange(target, bar, &minimum, &maximum));
        EXPECT_EQ(maximum, 10);
        // The new range pulls position 20 back to its maximum.
        EXPECT_EQ(GetScrollPos(target, bar), 10);
    }
    EXPECT_FALSE(GetScrollInfo(nullptr, SB_VERT, nullptr));
}

// While the page area is held the thumb shows where the parent's page put it. An owner
// may stop the bar's drawing as soon as the press is handled: by then the bar shows the
// page area released.
TEST_F(ScrollBarTest, APageClickDrawsTheThumbMovedAndEndsWithThePageAreaReleased) {
    const COLORREF track = Pixel(308, 60);
    onScroll = [this](const Heard& scroll) {
        if (scroll.code == SB_PAGEDOWN)
            SetScrollPos(vertical, SB_CTL, GetScrollPos(vertical, SB_CTL) + 10, TRUE);
    };
    // Position 10 of 91 puts the thumb of 8 eight pixels down its travel, from 26 to 34;
    // its face is the track's colour, its edges are not.
    COLORREF heldOldTop = 0;
    // Filled in by the first scripted step, while the button is still down.
    COLORREF heldNewTop = 0;
    ScriptInput([&] {
        heldOldTop = Pixel(308, 26);
        heldNewTop = Pixel(308, 34);
    });
    ScriptInput([] { ReleaseAt(308, 90); });
    // Sent straight to the bar, so the point is in its client area: (8, 80) is (308, 90) in the
    // host. The scripted steps run before this returns, which lets the next line stop the drawing
    // right after the press.
    SendMessageA(vertical, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 80));
    SendMessageA(vertical, WM_SETREDRAW, FALSE, 0);
    Pump();
    EXPECT_EQ(Scrolls(), (std::vector<std::string>{"3", "8"}));
    EXPECT_EQ(heldOldTop, track) << "held: the thumb left its place";
    EXPECT_NE(heldNewTop, track) << "held: the thumb's new place";
    for (int y : {26, 60, 90}) EXPECT_EQ(Pixel(308, y), track) << y;
    // The moved thumb covers 34 to 42, so its edge rows are 34 and 41.
    for (int y : {34, 41}) EXPECT_NE(Pixel(308, y), track) << "the thumb's edge at " << y;
}

TEST_F(ScrollBarTest, TrackingEndsWhenNoInputCanArrive) {
    PressAt(308, 30);  // never released
    Pump();
    // With no input left the bar ends the drag itself, giving the unmoved position and
    // SB_ENDSCROLL as a release would.
    EXPECT_EQ(Scrolls(), (std::vector<std::string>{"4@0", "8"}));
    EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
