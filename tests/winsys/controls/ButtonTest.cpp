/*
 * Presses buttons by injected mouse and keyboard input and by messages, then checks notifications,
 * state and painted pixels. Make places a control in the host window, and injected input takes
 * effect once Pump has run. The parent's side is recorded in heard, which Notifications turns into
 * "id:code" strings and Codes searches by message. Pixel checks depend on the exact positions
 * given to Make.
 */
#include "tests/winsys/controls/ControlsFixture.h"

namespace {

class ButtonTest : public ControlsTest {
protected:
    // The window-text pixels inside the box of a check box at x 10 whose box starts at the
    // row.
    static int TickInk(int boxTop) {
        // The 13-pixel box spans x 10 to 22; leaving out two pixels at each edge keeps its frame
        // from counting as ink. That leaves 9 by 9 pixels, where an unchecked box gives 0.
        int ink = 0;
        for (int y = boxTop + 2; y < boxTop + 11; ++y)
            for (int x = 12; x < 21; ++x) ink += Pixel(x, y) == GetSysColor(COLOR_WINDOWTEXT);
        return ink;
    }
};

TEST_F(ButtonTest, ClicksNotifyAndAutomaticKindsChangeTheirCheck) {
    // All kinds report the click, but the plain check box and radio button leave their check to
    // the program. Two clicks take the three-state box from unchecked over checked to
    // indeterminate, while an automatic radio button stays checked.
    const struct {
        DWORD style;
        int clicks;
        LRESULT check;
    } cases[] = {
        {BS_PUSHBUTTON, 1, BST_UNCHECKED},     {BS_CHECKBOX, 1, BST_UNCHECKED},
        {BS_AUTOCHECKBOX, 1, BST_CHECKED},     {BS_AUTOCHECKBOX, 2, BST_UNCHECKED},
        {BS_AUTO3STATE, 2, BST_INDETERMINATE}, {BS_AUTORADIOBUTTON, 2, BST_CHECKED},
        {BS_RADIOBUTTON, 1, BST_UNCHECKED},
    };
    for (const auto& c : cases) {
        heard.clear();
        HWND button = Make("BUTTON", "Press", c.style, 10, 10, 100, 24, 7);
        for (int i = 0; i < c.clicks; ++i) Click(50, 20);
        Pump();
        EXPECT_EQ(Notifications(), std::vector<std::string>(static_cast<size_t>(c.clicks), "7:0"))
            << c.style;
        EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), c.check) << c.style;
        // The next button takes the same place, so this one must be gone before the clicks of the
        // next round.
        DestroyWindow(button);
    }
}

TEST_F(ButtonTest, AReleaseOutsideSendsNothingAndTheStateFollowsThePointer) {
    HWND button = Make("BUTTON", "Press", BS_AUTOCHECKBOX, 10, 10, 100, 24, 7);
    PressAt(50, 20);
    Pump();
    EXPECT_EQ(GetCapture(), button);
    EXPECT_EQ(GetFocus(), button);
    EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0), BST_PUSHED | BST_FOCUS);
    // The button has the capture, so it hears of the move outside its window and drops the pushed
    // look but keeps the focus.
    InjectMouseMove(200, 200);
    Pump();
    EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0), BST_FOCUS);
    ReleaseAt(200, 200);
    Pump();
    // Leaving before the release cancels the click: no notification, no change of the check, and
    // the capture is given back.
    EXPECT_TRUE(Notifications().empty());
    EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ButtonTest, SpaceAndClickMessagePressAFocusedButton) {
    HWND button = Make("BUTTON", "OK", BS_DEFPUSHBUTTON, 10, 10, 80, 24, 1);
    SetFocus(button);
    InjectKey(VK_SPACE, true);
    Pump();
    // The state holds the focus bit as well, hence the mask.
    EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
    InjectKey(VK_SPACE, false);
    Pump();
    SendMessageA(button, BM_CLICK, 0, 0);
    // One click comes from releasing the space bar, the other from BM_CLICK.
    EXPECT_EQ(Notifications(), (std::vector<std::string>{"1:0", "1:0"}));
    EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    SendMessageA(button, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
}

TEST_F(ButtonTest, OnlyNotifyingButtonsReportTheirFocus) {
    HWND plain = Make("BUTTON", "A", BS_PUSHBUTTON, 10, 10, 80, 20, 1);
    HWND notifying = Make("BUTTON", "B", BS_PUSHBUTTON | BS_NOTIFY, 10, 40, 80, 20, 2);
    SetFocus(plain);
    SetFocus(notifying);
    SetFocus(plain);
    // Code 6 is the gain and 7 the loss of focus. The plain button gains it twice and loses it
    // once in silence.
    EXPECT_EQ(Notifications(), (std::vector<std::string>{"2:6", "2:7"}));
}

TEST_F(ButtonTest, AnAutomaticRadioButtonUnchecksTheOthersOfItsGroupOnly) {
    // WS_GROUP starts a group, so the first two buttons belong together and the third stands
    // alone.
    HWND first = Make("BUTTON", "A", BS_AUTORADIOBUTTON | WS_GROUP, 10, 10, 80, 20, 1);
    HWND second = Make("BUTTON", "B", BS_AUTORADIOBUTTON, 10, 40, 80, 20, 2);
    HWND other = Make("BUTTON", "C", BS_AUTORADIOBUTTON | WS_GROUP, 10, 70, 80, 20, 3);
    SendMessageA(first, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(other, BM_SETCHECK, BST_CHECKED, 0);
    // The click falls on the second button, which covers y 40 to 59.
    Click(40, 50);
    Pump();
    EXPECT_EQ(SendMessageA(first, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(second, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(other, BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(ButtonTest, LooksAskTheParentAndShowTheState) {
    HWND push = Make("BUTTON", "OK", BS_DEFPUSHBUTTON, 10, 10, 80, 24, 1);
    HWND box = Make("BUTTON", "Check", BS_AUTOCHECKBOX, 10, 50, 100, 20, 2);
    // The default button has an extra frame at x 10, which moves its light edge in to x 11.
    EXPECT_EQ(Pixel(10, 20), GetSysColor(COLOR_WINDOWFRAME));  // the default frame
    EXPECT_EQ(Pixel(11, 20), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(Pixel(50, 14), GetSysColor(COLOR_BTNFACE));
    EXPECT_NE(Codes(WM_CTLCOLORBTN).size(), 0u);
    // The box is 13 pixels square at the left, white inside until checked.
    const int boxTop = 50 + (20 - 13) / 2;
    // With integer division boxTop is 50 + 3 = 53, so this is the box's centre at (16, 59).
    EXPECT_EQ(Pixel(10 + 6, boxTop + 6), GetSysColor(COLOR_WINDOW));
    SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
    UpdateWindow(host);
    EXPECT_GT(TickInk(boxTop), 10);
    SendMessageA(push, BM_SETSTATE, TRUE, 0);
    UpdateWindow(host);
    EXPECT_EQ(Pixel(11, 20), GetSysColor(COLOR_BTNSHADOW));  // pushed in
}

// A control may be shown only while it changes and taken away again at once: a new check
// or pushed state is painted before the message returns, with nothing left for later.
TEST_F(ButtonTest, ANewStateShowsBeforeTheMessageReturns) {
    HWND push = Make("BUTTON", "OK", BS_PUSHBUTTON, 10, 10, 80, 24, 1);
    HWND box = Make("BUTTON", "Check", BS_CHECKBOX, 10, 50, 100, 20, 2);
    const int boxTop = 50 + (20 - 13) / 2;
    ASSERT_EQ(TickInk(boxTop), 0);
    // Without the default frame the light edge is at x 10 itself.
    ASSERT_EQ(Pixel(10, 20), GetSysColor(COLOR_3DLIGHT));
    SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(push, BM_SETSTATE, TRUE, 0);
    // No Pump or UpdateWindow comes before these pixel checks; adding one would hide a late
    // repaint.
    EXPECT_GT(TickInk(boxTop), 10);
    EXPECT_EQ(Pixel(10, 20), GetSysColor(COLOR_BTNSHADOW));
    // No update rectangle means that no painting is pending.
    for (HWND button : {push, box}) EXPECT_FALSE(GetUpdateRect(button, nullptr, FALSE));
}

TEST_F(ButtonTest, OwnerDrawnButtonsAreDrawnByTheParent) {
    std::vector<UINT> states;
    // The fixture hands the parent's draw requests to this function; the states are kept in order
    // to compare the first drawing with the latest.
    draw = [&](const DRAWITEMSTRUCT& d) {
        EXPECT_EQ(d.CtlType, ODT_BUTTON);
        EXPECT_EQ(d.CtlID, 5u);
        states.push_back(d.itemState);
    };
    HWND button = Make("BUTTON", "", BS_OWNERDRAW, 10, 10, 40, 40, 5);
    PressAt(20, 20);
    Pump();
    UpdateWindow(host);
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states.front(), 0u);
    // The press gives the button the focus and pushes it, so both flags are set together.
    EXPECT_EQ(states.back(), ODS_SELECTED | ODS_FOCUS);
    ReleaseAt(20, 20);
    Pump();
    EXPECT_EQ(Notifications(), std::vector<std::string>{"5:0"});
    EXPECT_EQ(GetFocus(), button);
}

}  // namespace
