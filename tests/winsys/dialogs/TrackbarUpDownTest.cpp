/*
 * Exercises the trackbar and up-down controls through their messages and through injected keys and
 * mouse input. The fixture creates a parent window whose procedure turns scroll messages and
 * up-down notifications into short strings in a global list, and the tests take that list to check
 * codes, positions and order. Injected input is only queued, so a test pumps messages before it
 * looks at the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/winsys/WinsysFixture.h"

namespace {

// What the parent of a control heard: scroll codes with positions, up-down notifications.
std::vector<std::string> gHeard;
// Returned for each WM_NOTIFY; a nonzero answer to UDN_DELTAPOS forbids the step.
LRESULT gDeltaAnswer = 0;

LRESULT ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HSCROLL || message == WM_VSCROLL) {
        // The entry is axis, code and position, so "h5:50" is horizontal code 5 at 50. A trackbar
        // sends the position only with the thumb codes 4 and 5; the others carry 0.
        gHeard.push_back(std::string(message == WM_HSCROLL ? "h" : "v") +
                         std::to_string(LOWORD(wParam)) + ":" + std::to_string(HIWORD(wParam)));
        return 0;
    }
    if (message == WM_NOTIFY) {
        // Only the header is common to all notifications, so the code is checked before the
        // up-down fields are read.
        const auto* change = reinterpret_cast<const NMUPDOWN*>(lParam);
        if (change->hdr.code == UDN_DELTAPOS)
            gHeard.push_back("delta " + std::to_string(change->iPos) + "+" +
                             std::to_string(change->iDelta));
        return gDeltaAnswer;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class CommonControlsTest : public WinsysTest {
protected:
    void SetUp() override {
        WinsysTest::SetUp();
        // The globals outlive a test, so they are reset before the new parent can receive
        // anything.
        gHeard.clear();
        gDeltaAnswer = 0;
        WNDCLASSA parent{0,       ParentProc, 0,       0,       nullptr,
                         nullptr, nullptr,    nullptr, nullptr, "Parent"};
        RegisterClassA(&parent);
        // A frameless popup at 0,0 makes the parent's client coordinates equal screen coordinates,
        // and the mouse positions in the tests count on that.
        parent_ = CreateWindowExA(0, "Parent", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                  nullptr, nullptr, nullptr);
    }
    HWND Control(LPCSTR className, DWORD style, int x, int y, int width, int height, int id = 7) {
        return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                               parent_, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr,
                               nullptr);
    }
    // Empties the list as it hands it over, so the next comparison sees only newer events.
    static std::vector<std::string> TakeHeard() { return std::exchange(gHeard, {}); }

    HWND parent_ = nullptr;
};

TEST_F(CommonControlsTest, TrackbarKeepsItsValuesWithinItsRange) {
    HWND bar = Control(TRACKBAR_CLASSA, TBS_AUTOTICKS, 10, 10, 120, 30);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(SendMessageA(bar, TBM_GETRANGEMAX, 0, 0), 100);
    SendMessageA(bar, TBM_SETRANGE, TRUE, MAKELPARAM(10, 50));
    struct Step {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        UINT query;
        LRESULT expected;
    };
    // Each row acts on the state left by the rows before it, so their order matters. The range
    // starts as 10 to 50: 90 is held to 50 and -4 to 10, and raising the minimum to 20 then pushes
    // the position from 10 to 20.
    const Step kSteps[] = {
        {TBM_SETPOS, TRUE, 30, TBM_GETPOS, 30},
        {TBM_SETPOS, TRUE, 90, TBM_GETPOS, 50},
        {TBM_SETPOS, TRUE, -4, TBM_GETPOS, 10},
        {TBM_SETRANGEMIN, TRUE, 20, TBM_GETPOS, 20},
        {TBM_SETPAGESIZE, 0, 5, TBM_GETPAGESIZE, 5},
        {TBM_SETLINESIZE, 0, 2, TBM_GETLINESIZE, 2},
        {TBM_SETTICFREQ, 10, 0, TBM_GETNUMTICS, 4},  // 20, 30, 40, 50
        {TBM_SETTIC, 0, 25, TBM_GETNUMTICS, 5},
        {TBM_SETTIC, 0, 99, TBM_GETTIC, 25},  // out of range: not added
        {TBM_SETSEL, FALSE, MAKELPARAM(22, 44), TBM_GETSELEND, 44},
        {TBM_CLEARSEL, FALSE, 0, TBM_GETSELEND, 0},
    };
    for (const Step& step : kSteps) {
        SendMessageA(bar, step.message, step.wParam, step.lParam);
        EXPECT_EQ(SendMessageA(bar, step.query, 0, 0), step.expected) << step.message;
    }
    // The table showed that the tick list stayed as it was; this checks that the refusal is also
    // reported to the caller.
    EXPECT_EQ(SendMessageA(bar, TBM_SETTIC, 0, 99), FALSE);
}

TEST_F(CommonControlsTest, TrackbarKeysAndDragsReportTheirCodes) {
    HWND bar = Control(TRACKBAR_CLASSA, 0, 10, 10, 120, 30);
    SendMessageA(bar, TBM_SETPOS, TRUE, 50);
    SetFocus(bar);
    PressKey(VK_RIGHT);
    PressKey(VK_NEXT);
    PressKey(VK_HOME);
    Pump();
    EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 0);
    // Right, Page Down and Home give codes 1, 3 and 6, each followed by 8 when the key's action
    // ends.
    EXPECT_EQ(TakeHeard(),
              (std::vector<std::string>{"h1:0", "h8:0", "h3:0", "h8:0", "h6:0", "h8:0"}));

    // Drag the thumb from its place to the channel's far end.
    RECT thumb;
    SendMessageA(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    RECT channel;
    SendMessageA(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    // The control reports its rectangles in its own client coordinates; the added 10 is the bar's
    // offset in the parent.
    const int y = 10 + (thumb.top + thumb.bottom) / 2;
    InjectMouseMove(10 + (thumb.left + thumb.right) / 2, y);
    InjectMouseButton(MouseButton::Left, true);
    Pump();
    // The thumb was grabbed at its centre, so the channel's midpoint gives exactly 50.
    InjectMouseMove(10 + channel.right / 2 + channel.left / 2, y);
    Pump();
    // Goes 20 pixels beyond the channel, yet the position stops at 100.
    InjectMouseMove(10 + channel.right + 20, y);
    Pump();
    InjectMouseButton(MouseButton::Left, false);
    Pump();
    EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 100);
    // Code 5 comes with each tracked move, then 4 with the final position on release, then 8.
    EXPECT_EQ(TakeHeard(), (std::vector<std::string>{"h5:50", "h5:100", "h4:100", "h8:0"}));

    // A click in the channel beside the thumb moves a page toward it.
    InjectMouseMove(10 + channel.left + 2, y);
    InjectMouseButton(MouseButton::Left, true);
    InjectMouseButton(MouseButton::Left, false);
    Pump();
    // The default page is a fifth of the range, so one click takes 100 down to 80.
    EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 80);
    EXPECT_EQ(TakeHeard(), (std::vector<std::string>{"h2:0", "h8:0"}));
}

TEST_F(CommonControlsTest, TrackbarDrawsItsThumbWhereItsPositionIs) {
    HWND bar = Control(TRACKBAR_CLASSA, TBS_NOTICKS, 10, 10, 120, 30);
    // Forces any pending paint, then scans pixel row 4 from the left for the first pixel in the
    // button text colour; -1 means none was found. Tick marks are switched off so that they cannot
    // be mistaken for the thumb.
    auto thumbColumn = [&] {
        UpdateWindow(bar);
        HDC dc = GetDC(bar);
        int found = -1;
        for (int x = 0; x < 120 && found < 0; ++x)
            if (GetPixel(dc, x, 4) == GetSysColor(COLOR_BTNTEXT)) found = x;
        ReleaseDC(bar, dc);
        return found;
    };
    const int atStart = thumbColumn();
    SendMessageA(bar, TBM_SETPOS, TRUE, 100);
    const int atEnd = thumbColumn();
    RECT thumb;
    SendMessageA(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    EXPECT_GE(atStart, 0);
    // Compares what was drawn with the rectangle the control reports, so the two cannot drift
    // apart.
    EXPECT_EQ(atEnd, thumb.left);
    EXPECT_GT(atEnd, atStart + 80);
}

TEST_F(CommonControlsTest, UpDownStepsItsBuddyAsTheParentAllows) {
    // The buddy has to be created first, because UDS_AUTOBUDDY takes the window preceding the
    // control in z-order.
    HWND buddy = Control("Probe", 0, 10, 10, 60, 20, 8);
    HWND arrows = Control(
        UPDOWN_CLASSA, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_WRAP, 0, 0, 16, 20);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(arrows, UDM_GETBUDDY, 0, 0)), buddy);
    RECT buddyRect, arrowsRect;
    GetWindowRect(buddy, &buddyRect);
    GetWindowRect(arrows, &arrowsRect);
    EXPECT_EQ(buddyRect.right, arrowsRect.left);  // beside it, inside its old width
    // The buddy spanned 10 to 70, and the arrows now end at that old right edge instead of at the
    // place they were created with.
    EXPECT_EQ(arrowsRect.right, 70);

    SendMessageA(arrows, UDM_SETRANGE32, 0, 2000);
    SendMessageA(arrows, UDM_SETPOS32, 0, 999);
    char text[16];
    GetWindowTextA(buddy, text, sizeof text);
    EXPECT_STREQ(text, "999");
    // Aims three pixels inside the top or bottom edge, where the up and down arrows lie. The
    // rectangle is already in screen coordinates and needs no offset.
    auto click = [&](bool up) {
        InjectMouseMove(arrowsRect.left + 8, up ? arrowsRect.top + 3 : arrowsRect.bottom - 3);
        InjectMouseButton(MouseButton::Left, true);
        InjectMouseButton(MouseButton::Left, false);
        Pump();
    };
    click(true);
    GetWindowTextA(buddy, text, sizeof text);
    // The separator appears because UDS_NOTHOUSANDS is not among the styles.
    EXPECT_STREQ(text, "1,000");
    // The notification comes before the change, with the old position and the step; the scroll
    // messages follow with the new one.
    EXPECT_EQ(TakeHeard(), (std::vector<std::string>{"delta 999+1", "v4:1000", "v8:1000"}));

    // The parent refuses a step; then the position wraps past the lower end.
    gDeltaAnswer = 1;
    click(false);
    EXPECT_EQ(SendMessageA(arrows, UDM_GETPOS32, 0, 0), 1000);
    gDeltaAnswer = 0;
    // The control reads its buddy's text before stepping, so this puts the position at 0, and one
    // step down wraps to the upper limit of 2000.
    SetWindowTextA(buddy, "0");
    click(false);
    EXPECT_EQ(SendMessageA(arrows, UDM_GETPOS32, 0, 0), 2000);
    TakeHeard();

    // What the buddy shows is the position; text that is no number is an error.
    SetWindowTextA(buddy, "12");
    // The low word is the position and a zero high word means success.
    EXPECT_EQ(SendMessageA(arrows, UDM_GETPOS, 0, 0), MAKELONG(12, 0));
    SetWindowTextA(buddy, "twelve");
    EXPECT_NE(HIWORD(static_cast<DWORD>(SendMessageA(arrows, UDM_GETPOS, 0, 0))), 0);
    // The 32-bit query has no spare word for an error and reports it through the pointer in
    // lParam.
    BOOL failed = FALSE;
    SendMessageA(arrows, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed));
    EXPECT_TRUE(failed);
}

TEST_F(CommonControlsTest, UpDownRangeMessagesKeepTheirWordOrder) {
    HWND arrows = Control(UPDOWN_CLASSA, 0, 0, 0, 16, 20);
    // The default upper limit, 0, lies below the lower limit, 100, so the range runs backwards
    // until it is set.
    EXPECT_EQ(SendMessageA(arrows, UDM_GETRANGE, 0, 0), MAKELONG(0, 100));  // upper, lower
    // The lower limit travels as an unsigned word, 0xFFFB, and must come back sign-extended as -5.
    SendMessageA(arrows, UDM_SETRANGE, 0, MAKELPARAM(10, static_cast<WORD>(-5)));
    int lower = 0, upper = 0;
    SendMessageA(arrows, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower),
                 reinterpret_cast<LPARAM>(&upper));
    EXPECT_EQ(lower, -5);
    EXPECT_EQ(upper, 10);
    // Returns the previous position, 0, and not the one just asked for.
    EXPECT_EQ(SendMessageA(arrows, UDM_SETPOS, 0, MAKELPARAM(50, 0)), 0);
    EXPECT_EQ(SendMessageA(arrows, UDM_GETPOS, 0, 0), 10);  // held to the range
    EXPECT_EQ(SendMessageA(arrows, UDM_SETBASE, 16, 0), 10);
    // Only 10 and 16 are accepted as bases; 0 marks the refusal, and the base stays 16.
    EXPECT_EQ(SendMessageA(arrows, UDM_SETBASE, 8, 0), 0);
    EXPECT_EQ(SendMessageA(arrows, UDM_GETBASE, 0, 0), 16);
}

}  // namespace
