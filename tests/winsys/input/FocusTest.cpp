/*
 * Checks how focus, activation, capture and the enabled state move between windows, and in which
 * order the windows are told. Tests that care about order name their windows, limit the log to a
 * few messages, act, and compare the entries taken from the log. Taking the log also empties it,
 * so each comparison covers only what happened since the one before.
 */
#include "tests/support/winsys/WinsysFixture.h"

namespace {

using Log = std::vector<std::string>;

// The title becomes the prefix of the window's log entries, as in "T:KILLFOCUS". Returning the
// handle lets the call wrap the creation.
HWND Named(HWND window, const char* name) {
    SetWindowTextA(window, name);
    return window;
}

}  // namespace

TEST_F(WinsysTest, FocusMovesWithKillFocusBeforeSetFocus) {
    HWND top = Named(MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200), "T");
    HWND a = Named(MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top), "A");
    HWND b = Named(MakeWindow(WS_CHILD | WS_VISIBLE, 60, 0, 50, 50, top), "B");
    LogOnly({WM_SETFOCUS, WM_KILLFOCUS});
    // SetFocus answers the window that had the focus before. The popup got it when it was shown
    // and activated.
    EXPECT_EQ(SetFocus(a), top);
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(SetFocus(b), b);  // no messages for the window that has it
    EXPECT_EQ(TakeLog(), (Log{"T:KILLFOCUS", "A:SETFOCUS", "A:KILLFOCUS", "B:SETFOCUS"}));
    EXPECT_EQ(GetFocus(), b);
    EnableWindow(top, FALSE);  // disabling takes the focus from inside the window away
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(TakeLog(), (Log{"B:KILLFOCUS"}));
}

TEST_F(WinsysTest, ActivationDeactivatesTheOldWindowFirst) {
    HWND first = Named(MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100), "1");
    HWND second = Named(MakeWindow(WS_POPUP | WS_VISIBLE | WS_DISABLED, 0, 0, 100, 100), "2");
    EXPECT_EQ(GetActiveWindow(), first);  // a disabled window is shown without activation
    LogOnly({WM_ACTIVATE, WM_NCACTIVATE, WM_SETFOCUS, WM_KILLFOCUS, WM_ACTIVATEAPP});
    EnableWindow(second, TRUE);
    // Throws away whatever enabling has logged, so that the next comparison starts with the
    // activation.
    TakeLog();
    EXPECT_EQ(SetActiveWindow(second), first);
    // The old window is told first that it is inactive, then the new one that it is active; the
    // focus follows only after both.
    EXPECT_EQ(TakeLog(), (Log{"1:NCACTIVATE", "1:ACTIVATE", "2:NCACTIVATE", "2:ACTIVATE",
                              "1:KILLFOCUS", "2:SETFOCUS"}));
    EXPECT_EQ(GetTopWindow(nullptr), second);
    // With no window left active, the application itself is deactivated. Both top-level windows
    // hear of that, not just the one that was active.
    SetActiveWindow(nullptr);
    EXPECT_EQ(TakeLog(),
              (Log{"2:NCACTIVATE", "2:ACTIVATE", "2:ACTIVATEAPP", "1:ACTIVATEAPP", "2:KILLFOCUS"}));
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WinsysTest, ActivatingAChildChangesNothing) {
    HWND shown = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND hidden = MakeWindow(WS_POPUP, 0, 0, 100, 100);
    HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, hidden);
    SetActiveWindow(shown);
    // A child cannot be the active window, so the call answers null and the earlier window stays
    // active.
    EXPECT_EQ(SetActiveWindow(child), nullptr);
    EXPECT_EQ(GetActiveWindow(), shown);
}

TEST_F(WinsysTest, HidingOrDestroyingTheActiveWindowActivatesItsOwner) {
    HWND frame = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 400);
    HWND other = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 400);
    // The last argument makes the frame the owner of this popup.
    HWND dialog = MakeWindow(WS_POPUP | WS_VISIBLE, 50, 50, 100, 100, frame);
    EXPECT_EQ(GetActiveWindow(), dialog);
    ShowWindow(dialog, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), frame);
    // Another window is made active before the dialog is shown again, so the owner has to be
    // preferred over the window used last when the dialog is destroyed.
    SetActiveWindow(other);
    ShowWindow(dialog, SW_SHOW);
    EXPECT_EQ(GetActiveWindow(), dialog);
    DestroyWindow(dialog);
    EXPECT_EQ(GetActiveWindow(), frame);
    DestroyWindow(frame);
    EXPECT_EQ(GetActiveWindow(), other);
}

TEST_F(WinsysTest, HidingTheFocusedChildHandsTheFocusToItsParent) {
    HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
    SetFocus(child);
    ShowWindow(child, SW_HIDE);
    EXPECT_EQ(GetFocus(), top);
}

TEST_F(WinsysTest, CaptureChangesAreAnnouncedToTheWindowLosingIt) {
    HWND a = Named(MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100), "A");
    HWND b = Named(MakeWindow(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100), "B");
    LogOnly({WM_CAPTURECHANGED});
    EXPECT_EQ(SetCapture(a), nullptr);
    EXPECT_EQ(SetCapture(b), a);
    EXPECT_EQ(GetCapture(), b);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    // A is told when B takes the capture from it, and B when the capture is released.
    EXPECT_EQ(TakeLog(), (Log{"A:CAPTURECHANGED", "B:CAPTURECHANGED"}));
    SetCapture(a);
    EnableWindow(a, FALSE);  // WM_CANCELMODE lets the default procedure release it
    EXPECT_EQ(GetCapture(), nullptr);
    SetCapture(b);
    DestroyWindow(b);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WinsysTest, EnablingAnswersThePreviousStateAndSendsEnable) {
    HWND window = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    LogOnly({WM_ENABLE, WM_CANCELMODE});
    // The answer tells whether the window was disabled before, so the first call gives FALSE and
    // the second TRUE.
    EXPECT_FALSE(EnableWindow(window, FALSE));
    EXPECT_TRUE(EnableWindow(window, FALSE));
    EXPECT_FALSE(IsWindowEnabled(window));
    EXPECT_TRUE(EnableWindow(window, TRUE));
    EXPECT_TRUE(IsWindowEnabled(window));
    // The second call changes nothing and sends nothing. The first accounts for CANCELMODE and
    // ENABLE, the third for the last ENABLE.
    EXPECT_EQ(TakeLog(), (Log{"CANCELMODE", "ENABLE", "ENABLE"}));
}

TEST_F(WinsysTest, TheForegroundWindowIsTheActiveTopLevelWindow) {
    HWND first = Named(MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100), "1");
    HWND second = Named(MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100), "2");
    HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, first);
    EXPECT_EQ(GetActiveWindow(), second);
    // Naming a child activates the top-level window that contains it.
    EXPECT_TRUE(SetForegroundWindow(child));
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_FALSE(SetForegroundWindow(reinterpret_cast<HWND>(0x77)));
    EXPECT_EQ(GetActiveWindow(), first);
}

// Flashing shows the other caption state and answers the one shown before; flashing
// back shows the true state again.
TEST_F(WinsysTest, FlashingTogglesTheCaptionAndReturnsToTheTrueState) {
    HWND active = Named(MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100), "A");
    LogOnly({WM_NCACTIVATE});
    EXPECT_TRUE(FlashWindow(active, TRUE));
    EXPECT_FALSE(FlashWindow(active, TRUE));
    EXPECT_TRUE(FlashWindow(active, TRUE));
    // The three flashes left the caption looking inactive, hence the answer FALSE; this call puts
    // back the active look, so the next one answers TRUE.
    EXPECT_FALSE(FlashWindow(active, FALSE));
    EXPECT_EQ(TakeLog(), (Log{"A:NCACTIVATE", "A:NCACTIVATE", "A:NCACTIVATE", "A:NCACTIVATE"}));
    EXPECT_TRUE(FlashWindow(active, FALSE));
    EXPECT_FALSE(FlashWindow(reinterpret_cast<HWND>(0x77), TRUE));
}
