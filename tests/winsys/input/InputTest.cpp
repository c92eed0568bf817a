/*
 * Injects mouse, key, wheel, character and file-drop input into the window system and checks what
 * a program then reads from its message queue. Input waits in the queue, and its target is settled
 * when it is read: mouse input goes to the capture, else to the window under the point; keys go to
 * the focus, else to the active window. The order of injecting, changing capture or focus, and
 * reading is therefore what many tests are about, and moving a read changes their outcome. Drain
 * reads whole sequences and also translates and dispatches them, while direct PeekMessageA calls
 * pick single messages by window or message range.
 */
#include <functional>

#include "tests/support/winsys/WinsysFixture.h"
#include "winsys/api/ShellApi.h"

namespace {

using Log = std::vector<std::string>;

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Takes every message from the queue (translating keys) and keeps the input ones.
std::vector<Received> Drain() {
    std::vector<Received> received;
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        // Translation posts the character message to the same queue, so a later turn of this loop
        // collects it. That is why WM_CHAR appears in the result right after the key press it came
        // from.
        TranslateMessage(&message);
        if (message.message != WM_PAINT)
            received.push_back({message.message, message.wParam, message.lParam});
        // Paint messages are left out of the result but must still be dispatched: a window that is
        // never validated would have PeekMessageA return WM_PAINT again and again, and the loop
        // would not end.
        DispatchMessageA(&message);
    }
    return received;
}

// The answer to WM_MOUSEACTIVATE has two effects: the window is not activated, and the press that
// raised the question is thrown away.
LRESULT NoActivateAndEat(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATEANDEAT;
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

TEST_F(WinsysTest, ClicksGoToTheDeepestChildInItsClientCoordinates) {
    HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, 100, 100, 300, 300);
    // A child's position counts from its parent's client area, so this one starts at (110, 120) on
    // the screen. The click at (150, 160) below therefore arrives as (40, 40).
    HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 10, 20, 100, 100, top);
    HWND disabled = MakeWindow(WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 0, 50, 50, child);
    // The point is (5, 5) inside the child, where the disabled window also lies. A disabled child
    // is passed over in favour of the window beneath it.
    EXPECT_EQ(WindowFromPoint({115, 125}), child);  // over the disabled grandchild
    EXPECT_NE(disabled, nullptr);
    Click(150, 160);
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
    EXPECT_EQ(message.hwnd, child);
    EXPECT_EQ(GET_X_LPARAM(message.lParam), 40);
    EXPECT_EQ(GET_Y_LPARAM(message.lParam), 40);
    EXPECT_EQ(message.wParam, MK_LBUTTON);
    // Unlike the coordinates in lParam, pt stays in screen coordinates.
    EXPECT_EQ(message.pt.x, 150);
    Click(50, 50);  // on no window: nothing arrives
    Drain();
    EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
}

TEST_F(WinsysTest, AQuickSecondClickIsADoubleClickOnlyForClassesThatAskForIt) {
    // A class style of 0 lacks CS_DBLCLKS, so windows of this class get a plain second press
    // instead of a double click.
    WNDCLASSA plain{0, DefWindowProcA, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, "Plain"};
    RegisterClassA(&plain);
    MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    MakeWindow(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100, nullptr, 0, "Plain");
    auto presses = [](int x) {
        Click(x, 10);
        AdvanceClock(100);
        // One pixel and 100 ms away from the first press is near and soon enough to count as a
        // double click.
        Click(x + 1, 10);
        // 600 ms is past the usual double-click time of 500 ms, so the third press starts afresh
        // for both classes.
        AdvanceClock(600);
        Click(x + 1, 10);
        std::vector<UINT> downs;
        for (const Received& received : Drain())
            if (received.message != WM_MOUSEMOVE && received.message != WM_LBUTTONUP)
                downs.push_back(received.message);
        return downs;
    };
    // x = 10 falls in the first window (0 to 99) and x = 210 in the one of class Plain (200 to
    // 299). The same clicks thus differ only in the class that receives them.
    EXPECT_EQ(presses(10), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
    EXPECT_EQ(presses(210), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
}

TEST_F(WinsysTest, CaptureTakesEveryMouseMessageInClientCoordinates) {
    HWND a = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    MakeWindow(WS_POPUP | WS_VISIBLE, 500, 500, 100, 100);
    // The moves below lie outside this window, the first of them over the other one. As the window
    // starts at (0, 0) and has no border, client and screen coordinates are the same numbers.
    SetCapture(a);
    InjectMouseMove(550, 560);
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.hwnd, a);
    EXPECT_EQ(message.message, WM_MOUSEMOVE);
    EXPECT_EQ(GET_X_LPARAM(message.lParam), 550);
    // The cursor is held inside the screen: 5000 is cut to 1023, the last column, and -20 is
    // raised to 0.
    InjectMouseMove(5000, -20);
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 1023);
    EXPECT_EQ(cursor.y, 0);
}

// A quick click queues its release before the press is read: a capture that the press sets
// takes the release (and input over a frame, as client input) as long as it lasts.
TEST_F(WinsysTest, ACaptureTakesTheInputStillQueuedWhenItIsSet) {
    HWND a = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND b = MakeWindow(WS_POPUP | WS_VISIBLE, 200, 200, 100, 100);
    HWND framed = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 0, 200, 200);
    Click(250, 260);
    InjectMouseMove(450, 10);  // over the caption
    MSG message;
    // The message filter takes the press out of the middle of the queue. The move before it and
    // the release after it stay, and the rest of the test works on them.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
    EXPECT_EQ(message.hwnd, b);
    // PM_NOREMOVE only looks, so the caption move is still queued when the capture changes its
    // target and its kind.
    ASSERT_TRUE(PeekMessageA(&message, framed, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.message, WM_NCMOUSEMOVE);
    SetCapture(a);
    // The move and the release at (250, 260) lie over this window, but while the capture holds
    // they belong to the capturing one.
    EXPECT_FALSE(PeekMessageA(&message, b, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE));
    ReleaseCapture();
    // With the capture gone the same release points back at the window under it. Looking at it
    // earlier has not fixed its target.
    ASSERT_TRUE(PeekMessageA(&message, b, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE));
    SetCapture(a);
    // What is left after the press was taken, in the order it was injected. The capturing window
    // sits at the screen origin, so the numbers are screen coordinates, and the caption move
    // arrives as a plain WM_MOUSEMOVE rather than WM_NCMOUSEMOVE.
    const struct {
        UINT message;
        int x;
        int y;
    } expected[] = {{WM_MOUSEMOVE, 250, 260}, {WM_LBUTTONUP, 250, 260}, {WM_MOUSEMOVE, 450, 10}};
    for (const auto& e : expected) {
        ASSERT_TRUE(PeekMessageA(&message, a, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
        EXPECT_EQ(message.message, e.message);
        EXPECT_EQ(GET_X_LPARAM(message.lParam), e.x);
        EXPECT_EQ(GET_Y_LPARAM(message.lParam), e.y);
    }
}

// A press that comes while a click's capture still holds (the click's release not yet read)
// goes, once the capture ends, to the window under it: there it starts a drag of its own.
TEST_F(WinsysTest, InputQueuedForAnEndedCaptureGoesWhereItPoints) {
    HWND frame = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 50, 40, 200, 150, frame);
    HWND other = MakeWindow(WS_POPUP | WS_VISIBLE, 500, 0, 100, 100);
    // The four events below are queued while the frame holds the capture, but none of them is read
    // before that capture has ended.
    SetCapture(frame);
    InjectMouseMove(120, 130);
    InjectMouseButton(MouseButton::Left, true);
    InjectMouseMove(200, 6);  // over the frame's caption
    InjectMouseMove(900, 700);  // over no window
    // Taking the capture for another window ends the frame's, and releasing it leaves none. The
    // events must then find their windows by position.
    SetCapture(other);
    ReleaseCapture();
    POINT local{120, 130};
    // The child's place on the screen depends on the frame's border and caption sizes, so the
    // expected client point is computed instead of written down.
    ScreenToClient(child, &local);
    MSG message;
    for (UINT expected : {WM_MOUSEMOVE, WM_LBUTTONDOWN}) {
        ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(message.hwnd, child);
        EXPECT_EQ(message.message, expected);
        EXPECT_EQ(GET_X_LPARAM(message.lParam), local.x);
        EXPECT_EQ(GET_Y_LPARAM(message.lParam), local.y);
    }
    // At y = 6 the point is on the caption, so the move comes as a non-client message whose wParam
    // is the hit-test code.
    ASSERT_TRUE(PeekMessageA(&message, frame, WM_NCMOUSEMOVE, WM_NCMOUSEMOVE, PM_REMOVE));
    EXPECT_EQ(message.wParam, static_cast<WPARAM>(HTCAPTION));
    // No window lies under (900, 700), so the move has nowhere else to go and still comes to the
    // frame it was queued for. The x of 900 tells it from the other moves.
    ASSERT_TRUE(PeekMessageA(&message, frame, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    EXPECT_EQ(message.pt.x, 900);
}

TEST_F(WinsysTest, ClicksActivateTheirWindowUnlessItAnswersOtherwise) {
    WNDCLASSA eater{0,       NoActivateAndEat, 0,       0,       nullptr,
                    nullptr, nullptr,          nullptr, nullptr, "Eater"};
    RegisterClassA(&eater);
    HWND first = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND palette = MakeWindow(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100, nullptr, 0, "Eater");
    HWND second = MakeWindow(WS_POPUP | WS_VISIBLE, 400, 0, 100, 100);
    // Each visible popup becomes active as it is made, so the last one is active before the first
    // click.
    EXPECT_EQ(GetActiveWindow(), second);
    Click(50, 50);
    // Activation is checked after draining because it happens while the press is being read, when
    // the window is asked with WM_MOUSEACTIVATE.
    std::vector<Received> received = Drain();
    EXPECT_EQ(GetActiveWindow(), first);
    int downs = 0;
    // The comparison adds 1 or 0. Exactly one press shows that a click that activates its window
    // is still delivered to it.
    for (const Received& each : received) downs += each.message == WM_LBUTTONDOWN;
    EXPECT_EQ(downs, 1);
    Click(250, 50);
    received = Drain();
    EXPECT_EQ(GetActiveWindow(), first);
    downs = 0;
    for (const Received& each : received) downs += each.message == WM_LBUTTONDOWN;
    // The window procedure's answer ate the press, and the window activated before stays active.
    EXPECT_EQ(downs, 0);
    EXPECT_NE(palette, nullptr);
}

TEST_F(WinsysTest, ADisabledWindowRefusesClicksWithABeep) {
    HWND frame = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
    HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, frame);
    // Only the top-level window is disabled. The child under the click is itself enabled, yet gets
    // nothing, not even the mouse move.
    EnableWindow(frame, FALSE);
    Click(50, 50);
    EXPECT_TRUE(Drain().empty());
    // A single entry: the click's press beeps, while its move and its release are silent.
    EXPECT_EQ(RecordedBeeps(), (std::vector<UINT>{0}));
    EXPECT_NE(child, nullptr);
}

TEST_F(WinsysTest, KeysGoToTheFocusAndTranslateIntoCharacters) {
    HWND window = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    // Shift gives a key press but no character of its own. Held, it makes the next 'A' an
    // upper-case character.
    InjectKey(VK_SHIFT, true);
    PressKey('A');
    InjectKey(VK_SHIFT, false);
    PressKey('1');
    // With Ctrl held a letter turns into its control code, its place in the alphabet: 'A' gives 1.
    InjectKey(VK_CONTROL, true);
    PressKey('A');
    InjectKey(VK_CONTROL, false);
    std::vector<std::pair<UINT, WPARAM>> seen;
    for (const Received& received : Drain())
        if (received.message == WM_CHAR || received.message == WM_KEYDOWN)
            seen.push_back({received.message, received.wParam});
    std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, 'A'},        {WM_CHAR, 'A'},    {WM_KEYDOWN, '1'},
        {WM_CHAR, '1'},         {WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, 'A'}, {WM_CHAR, 1}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(MapVirtualKeyA('A', MAPVK_VK_TO_CHAR), static_cast<UINT>('A'));
    EXPECT_EQ(MapVirtualKeyA(VK_OEM_2, MAPVK_VK_TO_CHAR), static_cast<UINT>('/'));
    // A key that has no character maps to 0.
    EXPECT_EQ(MapVirtualKeyA(VK_F5, MAPVK_VK_TO_CHAR), 0u);
    EXPECT_NE(window, nullptr);
}

TEST_F(WinsysTest, KeyParametersCarryRepeatAltAndRelease) {
    MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    InjectKey(VK_LEFT, true);
    InjectKey(VK_LEFT, true);
    InjectKey(VK_LEFT, false);
    InjectKey(VK_MENU, true);
    PressKey('F');
    InjectKey(VK_MENU, false);
    // In order: 0 and 1 are the two Left presses, 2 its release, 3 the Alt press, 4 the F press
    // and 5 the character translated from it. The last message is Alt's release.
    std::vector<Received> received = Drain();
    ASSERT_GE(received.size(), 7u);
    EXPECT_EQ(received[0].lParam & (1 << 30), 0);
    EXPECT_NE(received[1].lParam & (1 << 30), 0);  // the key was already down
    EXPECT_NE(received[0].lParam & (1 << 24), 0);  // arrows are extended keys
    EXPECT_EQ(received[2].message, WM_KEYUP);
    // Bit 31 marks a release. The shift is done in LPARAM because a plain int shifted by 31 would
    // run into its sign bit.
    EXPECT_NE(received[2].lParam & (LPARAM{1} << 31), 0);
    EXPECT_EQ(received[3].message, WM_SYSKEYDOWN);
    EXPECT_EQ(received[4].message, WM_SYSKEYDOWN);
    // Bit 29 says that Alt was down, which is also why the press and its character come in their
    // system forms.
    EXPECT_NE(received[4].lParam & (1 << 29), 0);
    EXPECT_EQ(received[5].message, WM_SYSCHAR);
    // Shift is up, so the character is lower case although the key code is 'F'.
    EXPECT_EQ(received[5].wParam, static_cast<WPARAM>('f'));
    EXPECT_EQ(received.back().message, WM_SYSKEYUP);
}

TEST_F(WinsysTest, KeyStateFollowsTakenMessagesWhileTheAsyncStateFollowsTheKeys) {
    MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    InjectKey(VK_SHIFT, true);
    // The sign bit means "held". It is still clear because the press has been queued but not yet
    // taken.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    // The asynchronous state sees the press at once: 0x8000 for held, plus 1 for pressed since the
    // last call.
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), static_cast<SHORT>(0x8001));
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), static_cast<SHORT>(0x8000));  // pressed-since bit read
    Drain();
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    PressKey(VK_CAPITAL);
    Drain();
    // After press and release only the low bit, the toggle, is left. A lock key keeps it until it
    // is pressed again.
    EXPECT_EQ(GetKeyState(VK_CAPITAL), 1);  // toggled, not held
    InjectKey(VK_SHIFT, false);
    Drain();
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    // A code outside the range of virtual keys reads as neither held nor toggled.
    EXPECT_EQ(GetKeyState(1000), 0);
}

TEST_F(WinsysTest, WithoutFocusKeysGoToTheActiveWindowAsSystemKeys) {
    HWND window = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    SetFocus(nullptr);
    PressKey('Q');
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    // Alt is not down here: the missing focus alone makes it a system key.
    EXPECT_EQ(message.message, WM_SYSKEYDOWN);
    EXPECT_EQ(message.hwnd, window);
    SetActiveWindow(nullptr);
    // Clears what is left of the first key, so that the last check sees only the second one. With
    // neither focus nor active window that key is dropped.
    Drain();
    PressKey('Q');
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

// Closing a window on a key's press can leave no window for the release: the key state
// must still let go of the key, or every later key would come as a system key.
TEST_F(WinsysTest, AKeyReleasedWhileNoWindowTakesKeysIsNoLongerHeld) {
    HWND dialog = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    SetFocus(dialog);
    InjectKey(VK_MENU, true);
    Drain();
    // The release below proves something only if the key is really held by now.
    ASSERT_LT(GetKeyState(VK_MENU), 0);
    DestroyWindow(dialog);
    ASSERT_EQ(GetActiveWindow(), nullptr);
    InjectKey(VK_MENU, false);
    HWND frame = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    SetFocus(frame);
    // Nothing has been read since the release was injected, so the state was corrected without a
    // message to carry it.
    EXPECT_GE(GetKeyState(VK_MENU), 0);
    PressKey('W');
    const std::vector<Received> received = Drain();
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.front().message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(received.front().lParam & (1 << 29), 0) << "no Alt context";
}

TEST_F(WinsysTest, DroppedFilesReachTheWindowThatAcceptsThem) {
    HWND frame = MakeWindow(WS_POPUP | WS_VISIBLE, 100, 100, 400, 400);
    HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, frame);
    // No window accepts files yet, so the drop is refused and nothing is queued.
    EXPECT_FALSE(InjectDropFiles({150, 150}, {"/tmp/a.scn"}));
    DragAcceptFiles(frame, TRUE);
    // The point lies over the child, which does not accept files itself, so the drop goes up to
    // its parent.
    EXPECT_TRUE(InjectDropFiles({150, 150}, {"/home/user/a.scn", "/b.png"}));
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_DROPFILES, WM_DROPFILES, PM_REMOVE));
    EXPECT_EQ(message.hwnd, frame);
    HDROP drop = reinterpret_cast<HDROP>(message.wParam);
    EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 2u);
    EXPECT_EQ(DragQueryFileA(drop, 0, nullptr, 0), 18u);
    char path[8];
    // Eight bytes hold seven characters and the terminator, so the path is cut and the count says
    // how much was copied.
    EXPECT_EQ(DragQueryFileA(drop, 0, path, sizeof(path)), 7u);
    EXPECT_STREQ(path, "C:\\home");
    char second[16];
    DragQueryFileA(drop, 1, second, sizeof(second));
    EXPECT_STREQ(second, "C:\\b.png");
    EXPECT_EQ(DragQueryFileA(drop, 2, second, sizeof(second)), 0u);
    POINT point;
    EXPECT_TRUE(DragQueryPoint(drop, &point));
    // The drop point is in the client coordinates of the receiving window: 150 - 100 = 50.
    EXPECT_EQ(point.x, 50);
    // The receiver ends the life of the drop handle. Queries on it afterwards find no files.
    DragFinish(drop);
    EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 0u);
    EXPECT_NE(child, nullptr);
}

TEST_F(WinsysTest, TheWheelTurnsForTheFocusWindow) {
    HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
    SetFocus(child);
    InjectMouseWheel(-WHEEL_DELTA);
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.hwnd, child);
    EXPECT_EQ(message.message, WM_MOUSEWHEEL);
    // HIWORD is unsigned and would give 65416 for a turn of -120. The cast brings the sign back.
    EXPECT_EQ(static_cast<SHORT>(HIWORD(message.wParam)), -WHEEL_DELTA);
}

TEST_F(WinsysTest, AnInjectedCharacterGoesToTheFocusOrAsASystemCharacterToTheActiveWindow) {
    HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
    SetFocus(child);
    // The character arrives as WM_CHAR without a key press or translation before it. Its code is
    // above 0x7F and must not be sign-extended.
    InjectCharacter(0xE9);
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.hwnd, child);
    EXPECT_EQ(message.message, WM_CHAR);
    EXPECT_EQ(message.wParam, 0xE9u);
    SetFocus(nullptr);
    InjectCharacter(0x80);
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.hwnd, top);
    EXPECT_EQ(message.message, WM_SYSCHAR);
    EXPECT_EQ(message.wParam, 0x80u);
}

TEST_F(WinsysTest, KeysTypedAheadGoToTheFocusOfTheMomentTheyAreRead) {
    HWND main = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND list = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, main);
    SetFocus(list);
    // The key and the character are queued while the list has the focus, but read only after a
    // dialog has taken it.
    InjectKey('N', true);
    InjectCharacter('n');
    HWND dialog = MakeWindow(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    HWND field = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, dialog);
    SetFocus(field);
    MSG message;
    EXPECT_FALSE(PeekMessageA(&message, main, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
    for (UINT expected : {WM_KEYDOWN, WM_CHAR}) {
        // Filtering by the dialog also lets messages for its children through, which is how the
        // field's input is found.
        ASSERT_TRUE(PeekMessageA(&message, dialog, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
        EXPECT_EQ(message.hwnd, field);
        EXPECT_EQ(message.message, expected);
    }
    EXPECT_LT(GetKeyState('N'), 0);
}

// A key queued for a window that is gone before it is read still reaches the program and
// still moves the key state.
TEST_F(WinsysTest, AKeyWhoseWindowIsGoneGoesToTheFocusOfTheMomentElseToNoWindow) {
    HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
    SetFocus(child);
    // The cases share their windows and must run in this order: destroying the child moves the
    // focus to its parent, then the focus is cleared, then the parent goes too. Each key is
    // injected first, and its window or focus changes before it is read.
    const struct {
        bool down;
        std::function<void()> then;
        HWND window;
        UINT message;
    } cases[] = {
        {true, [&] { DestroyWindow(child); }, top, WM_KEYDOWN},
        {true, [] { SetFocus(nullptr); }, top, WM_SYSKEYDOWN},
        {false, [&] { DestroyWindow(top); }, nullptr, WM_SYSKEYUP},
    };
    for (const auto& c : cases) {
        InjectKey('K', c.down);
        c.then();
        MSG message;
        ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
        EXPECT_EQ(message.hwnd, c.window);
        EXPECT_EQ(message.message, c.message);
        DispatchMessageA(&message);
        // Reading the message moves the key state even in the last case, where it belongs to no
        // window.
        EXPECT_EQ(GetKeyState('K') < 0, c.down);
    }
}
