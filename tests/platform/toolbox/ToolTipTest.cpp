#include <cstring>

#include "foundation/FailureTestHelpers.h"
#include "platform/toolbox/ToolboxTestSupport.h"
#include "platform/toolbox/ToolboxTime.h"

namespace {

using test_support::ToolboxTest;

// Characters of 8 x 10 pixels; fonts and paints recorded.
class RecordingDrawing : public RToolTipDrawing {
public:
    struct Paint {
        std::string text;
        RECT client;
        COLORREF background, textColour;
        POINT origin;
        HFONT font;
    };

    HFONT GetFontForTextStyle(const UITextStyle&, bool* madeForCaller) override {
        *madeForCaller = madeFonts;
        return styleFont;
    }
    void DeleteFont(HFONT font) override { deleted.push_back(font); }
    SIZE GetTextExtent(HFONT, const char*, int length) override { return {8 * length, 10}; }
    void PaintToolTipFace(HDC, const RECT& client, HFONT font, COLORREF background,
                          COLORREF textColour, POINT origin, const char* text,
                          int length) override {
        paints.push_back({std::string(text, static_cast<size_t>(length)), client, background,
                          textColour, origin, font});
    }

    HFONT styleFont = reinterpret_cast<HFONT>(0x5000);
    bool madeFonts = false;
    std::vector<HFONT> deleted;
    std::vector<Paint> paints;
};

class ToolTipTest : public ToolboxTest {
protected:
    void SetUp() override {
        ToolboxTest::SetUp();
        frame = MakeFrame();
        RegisterToolTipClass();
        SetToolTipDrawing(&drawing);
    }

    static RECT TipRect() {
        RECT rect{};
        GetWindowRect(GetToolTipWindow(), &rect);
        return rect;
    }

    HWND frame = nullptr;
    RecordingDrawing drawing;
};

// "Move" is 32 x 10 pixels: with the border and a space's width on each side, 50 x 14.
constexpr LONG kTipWidth = 50;
constexpr LONG kTipHeight = 14;

TEST_F(ToolTipTest, TheClassIsRegisteredOnce) {
    WNDCLASSA tipClass;
    ASSERT_TRUE(GetClassInfoA(GetProgramInstance(), kToolTipClassName, &tipClass));
    EXPECT_EQ(tipClass.style, CS_SAVEBITS | CS_HREDRAW);
    EXPECT_EQ(tipClass.cbWndExtra, 12);
    EXPECT_EQ(tipClass.hCursor, LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(tipClass.hbrBackground, nullptr);
    EXPECT_EQ(RaisedCode([] { RegisterToolTipClass(); }), kFailGeneral);
}

TEST_F(ToolTipTest, ATipSizesToItsTextAndShowsWithoutActivating) {
    SetActiveWindow(frame);
    InjectMouseMove(100, 100);
    ShowToolTip({-1, -1}, "Move", nullptr);
    HWND tip = GetToolTipWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(GetActiveWindow(), frame);
    EXPECT_EQ(GetWindow(tip, GW_OWNER), frame);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(tip, GWL_STYLE)) & (WS_POPUP | WS_BORDER),
              WS_POPUP | WS_BORDER);
    RECT rect = TipRect();
    EXPECT_EQ(rect.right - rect.left, kTipWidth);
    EXPECT_EQ(rect.bottom - rect.top, kTipHeight);
    char text[16] = "";
    GetWindowTextA(tip, text, sizeof text);
    EXPECT_STREQ(text, "Move");
}

TEST_F(ToolTipTest, TipsArePlacedByCursorAndKeptOnTheScreen) {
    // The cursor is 32 pixels high: a tip below it starts 21 pixels down; one above it
    // ends 10 pixels above the cursor's top.
    struct Case {
        POINT cursor;
        ShortPoint requested;
        POINT expected;
    };
    const Case cases[] = {
        {{100, 100}, {-1, -1}, {100, 121}},
        {{1000, 100}, {-1, -1}, {1024 - kTipWidth, 121}},
        {{100, 750}, {-1, -1}, {100, 771 - 10 - kTipHeight - 21}},
        {{100, 100}, {200, 300}, {200, 300}},
        {{100, 100}, {5, -1}, {130, 100}},
        {{100, 100}, {-1, 5}, {100, 130}},
        {{100, 100}, {1010, 760}, {1024 - kTipWidth, 760 - 10 - kTipHeight - 21}},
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
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(IsWindow(GetToolTipWindow()));
    HideToolTip();
    EXPECT_EQ(GetToolTipWindow(), nullptr);
}

TEST_F(ToolTipTest, AnEmptyTextShowsNothingUntilTheNextHide) {
    ShowToolTip({-1, -1}, "", nullptr);
    HWND tip = GetToolTipWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(IsWindowVisible(tip));
    HideToolTip();
    EXPECT_FALSE(IsWindow(tip));
}

TEST_F(ToolTipTest, StyledTipsDrawInTheStylesFontAndFreeOnlyTheirOwn) {
    UITextStyle style;
    ShowToolTip({-1, -1}, "Move", &style);
    ASSERT_FALSE(drawing.paints.empty());
    EXPECT_EQ(drawing.paints.back().font, drawing.styleFont);
    HideToolTip();
    EXPECT_TRUE(drawing.deleted.empty());

    drawing.madeFonts = true;
    ShowToolTip({-1, -1}, "Move", &style);
    HideToolTip();
    EXPECT_EQ(drawing.deleted, std::vector<HFONT>{drawing.styleFont});
}

TEST_F(ToolTipTest, OlderVersionsShowNoStyledTipsAndPaintPaleYellow) {
    SetWindowsVersion(351);
    UITextStyle style;
    ShowToolTip({-1, -1}, "Move", &style);
    EXPECT_EQ(GetToolTipWindow(), nullptr);

    ShowToolTip({-1, -1}, "Move", nullptr);
    ASSERT_EQ(drawing.paints.size(), 1u);
    EXPECT_EQ(drawing.paints[0].background, 0x80FFFFu);
    EXPECT_EQ(drawing.paints[0].textColour, 0u);
}

TEST_F(ToolTipTest, TipsPaintTheirTextOnTheSystemColours) {
    ShowToolTip({-1, -1}, "Move", nullptr);
    ASSERT_EQ(drawing.paints.size(), 1u);
    const RecordingDrawing::Paint& paint = drawing.paints[0];
    EXPECT_EQ(paint.text, "Move");
    EXPECT_EQ(paint.background, GetSysColor(COLOR_INFOBK));
    EXPECT_EQ(paint.textColour, GetSysColor(COLOR_INFOTEXT));
    EXPECT_EQ(paint.origin.x, 8);
    EXPECT_EQ(paint.origin.y, 1);
    EXPECT_EQ(paint.font, nullptr);
}

TEST_F(ToolTipTest, ALongerTextResizesTheTipBeforeItRepaints) {
    ShowToolTip({-1, -1}, "Move", nullptr);
    HWND tip = GetToolTipWindow();
    SetWindowTextA(tip, "Move the selection");
    InvalidateRect(tip, nullptr, TRUE);
    UpdateWindow(tip);
    ASSERT_EQ(drawing.paints.size(), 2u);
    const RecordingDrawing::Paint& paint = drawing.paints[1];
    EXPECT_EQ(paint.text, "Move the selection");
    RECT rect = TipRect();
    EXPECT_EQ(rect.right - rect.left, 18 * 8 + 2 + 16);
    EXPECT_EQ(paint.client.right - paint.client.left, 18 * 8 + 16);
}

TEST_F(ToolTipTest, PaintsTakeAtMost256Characters) {
    std::string text(300, 'x');
    ShowToolTip({-1, -1}, text.c_str(), nullptr);
    ASSERT_EQ(drawing.paints.size(), 1u);
    EXPECT_EQ(drawing.paints[0].text.size(), 256u);
}

// A caller of the kind that shows tips: while the mouse rests in the area, its tip shows 30
// ticks after the mouse came there and follows the mouse; outside the area it hides.
class DelayedTip {
public:
    static constexpr uint32_t kDelay = 30;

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

DelayedTip* polled = nullptr;

void PollTip(HWND, UINT, UINT_PTR, DWORD) {
    polled->Poll();
}

// Runs the loop until the tip's visibility is as asked, or the script and timers run out.
bool RunUntilTipShown(bool shown) {
    MSG message;
    while ((GetToolTipWindow() != nullptr && IsWindowVisible(GetToolTipWindow())) != shown) {
        if (GetMessageA(&message, nullptr, 0, 0) <= 0) return false;
        DispatchMessageA(&message);
    }
    return true;
}

TEST_F(ToolTipTest, ATipAppearsAfterItsDelayFollowsTheMouseAndHides) {
    DelayedTip delayed;
    polled = &delayed;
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
    delayed.Poll();
    EXPECT_EQ(delayed.shows, 2);
    EXPECT_EQ(TipRect().left, 200);
    EXPECT_EQ(TipRect().top, 160 + 21);

    ScriptInput([] { InjectMouseMove(400, 400); });
    ASSERT_TRUE(RunUntilTipShown(false));
    EXPECT_EQ(GetToolTipWindow(), nullptr);
    KillTimer(nullptr, 1);
    polled = nullptr;
}

}  // namespace
