/*
 * Checks the caret by reading pixels from the surface of a white window, where a shown caret
 * appears as inverted colour. Time moves only when a test advances the clock and pumps messages,
 * so blinking can be checked to the millisecond.
 */
#include "tests/support/winsys/WinsysFixture.h"
#include "winsys/control/WindowHost.h"

namespace {

// A white window at the screen's origin; the caret is read from its surface.
class CaretTest : public WinsysTest {
protected:
    void SetUp() override {
        WinsysTest::SetUp();
        window = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 60, 40);
        HDC dc = GetDC(window);
        RECT all{0, 0, 60, 40};
        FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        ReleaseDC(window, dc);
    }
    uint32_t At(int x, int y) const {
        // The surface is 60 pixels wide, so (x, y) is at y * 60 + x; the mask drops the top byte
        // and leaves the colour.
        return GetWindowSurface(window)->pixels[static_cast<size_t>(y) * 60 + x] & 0xFFFFFF;
    }

    HWND window = nullptr;
};

TEST_F(CaretTest, ShownCaretsInvertTheirRectangleAndHidingNests) {
    // The bitmap handle 1 stands for a grey caret. White inverted fully gives black, while white
    // xor grey 0x808080 gives 0x7F7F7F.
    const struct {
        HBITMAP bitmap;
        uint32_t drawn;
    } kinds[] = {{nullptr, 0x000000}, {reinterpret_cast<HBITMAP>(1), 0x7F7F7F}};
    for (const auto& kind : kinds) {
        ASSERT_TRUE(CreateCaret(window, kind.bitmap, 2, 10));
        SetCaretPos(5, 5);
        EXPECT_EQ(At(5, 5), 0xFFFFFFu);  // a new caret is hidden
        ShowCaret(window);
        EXPECT_EQ(At(5, 5), kind.drawn);
        EXPECT_EQ(At(6, 14), kind.drawn);
        EXPECT_EQ(At(7, 5), 0xFFFFFFu);
        EXPECT_EQ(At(5, 15), 0xFFFFFFu);
        // Hides are counted, so two of them need two shows before the caret returns.
        HideCaret(window);
        HideCaret(window);
        ShowCaret(window);
        EXPECT_EQ(At(5, 5), 0xFFFFFFu);  // still hidden once
        ShowCaret(window);
        EXPECT_EQ(At(5, 5), kind.drawn);
        SetCaretPos(20, 5);
        EXPECT_EQ(At(5, 5), 0xFFFFFFu);
        EXPECT_EQ(At(20, 5), kind.drawn);
        EXPECT_TRUE(DestroyCaret());
        EXPECT_EQ(At(20, 5), 0xFFFFFFu);
    }
    EXPECT_FALSE(DestroyCaret());
    EXPECT_FALSE(ShowCaret(window));
}

TEST_F(CaretTest, BlinkingFollowsTheClockAndStopsWithTheOwner) {
    EXPECT_FALSE(SetCaretBlinkTime(0));
    ASSERT_TRUE(SetCaretBlinkTime(200));
    EXPECT_EQ(GetCaretBlinkTime(), 200u);
    CreateCaret(window, nullptr, 1, 8);
    ShowCaret(window);
    std::vector<uint32_t> seen;
    // The steps add up to 199, 200, 400, 850 and 1000, on both sides of the 200 ms turns.
    for (DWORD step : {199, 1, 200, 450, 150}) {
        AdvanceClock(step);
        Pump();
        seen.push_back(At(0, 0));
    }
    // 199: on; 200: off; 400: on; 850: two turns, on; 1000: off.
    EXPECT_EQ(seen, (std::vector<uint32_t>{0, 0xFFFFFF, 0, 0, 0xFFFFFF}));
    // Nothing more can arrive: the loop answers at once though the caret blinks.
    MSG message;
    EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), -1);
    // The caret goes with its window, so its position can no longer be asked for.
    DestroyWindow(window);
    POINT at{};
    EXPECT_FALSE(GetCaretPos(&at));
}

}  // namespace
