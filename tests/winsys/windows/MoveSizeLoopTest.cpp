#include <string>
#include <vector>

#include "tests/support/winsys/WinsysFixture.h"

namespace {

// A sizable window at (100, 100), 200 x 150, and drags given as scripted input: the press
// now, the moves and the release (or keys) as steps that the move and size loop takes.
class MoveSizeLoopTest : public WinsysTest {
protected:
    void SetUp() override {
        WinsysTest::SetUp();
        window = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 150);
    }

    static void Keys(const std::vector<int>& keys) {
        for (int key : keys) ScriptInput([key] { PressKey(key); });
    }

    // Each press comes long after the last, never as a double click. The drag ends with the
    // release, or with the keys given in its place.
    static void Drag(POINT from, const std::vector<POINT>& moves,
                     const std::vector<int>& endingKeys = {}) {
        AdvanceClock(1000);
        for (POINT to : moves) ScriptInput([to] { InjectMouseMove(to.x, to.y); });
        if (endingKeys.empty()) ScriptInput([] { InjectMouseButton(MouseButton::Left, false); });
        Keys(endingKeys);
        InjectMouseMove(from.x, from.y);
        InjectMouseButton(MouseButton::Left, true);
        Pump();
    }

    LRESULT HitAt(POINT point) const {
        return SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
    }

    // The window's rectangle on the screen as "left,top,right,bottom".
    static std::string Place(HWND of) {
        RECT rect;
        GetWindowRect(of, &rect);
        return Text(rect);
    }
    std::string Place() const { return Place(window); }
    static std::string Text(const RECT& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," +
               std::to_string(r.right) + "," + std::to_string(r.bottom);
    }

    HWND window = nullptr;
};

TEST_F(MoveSizeLoopTest, ACaptionDragMovesTheWindowWithThePointerUntilTheRelease) {
    const POINT caption{200, 110};
    ASSERT_EQ(HitAt(caption), HTCAPTION);
    LogOnly({WM_ENTERSIZEMOVE, WM_MOVING, WM_SIZING, WM_MOVE, WM_SIZE, WM_EXITSIZEMOVE});
    Drag(caption, {{210, 115}, {250, 140}});
    EXPECT_EQ(Place(), "150,130,350,280");
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"ENTERSIZEMOVE", "MOVING", "MOVE", "MOVING",
                                                   "MOVE", "EXITSIZEMOVE"}));
    EXPECT_EQ(GetCapture(), nullptr);
    // Moves after the release belong to nobody's drag.
    InjectMouseMove(400, 400);
    Pump();
    EXPECT_EQ(Place(), "150,130,350,280");
}

// Each border and corner moves its own sides by the pointer's offset (+20, +10).
TEST_F(MoveSizeLoopTest, EachSizingBorderMovesItsOwnSides) {
    const struct {
        POINT press;
        LRESULT hit;
        const char* sized;
    } cases[] = {
        {{101, 175}, HTLEFT, "120,100,300,250"},
        {{298, 175}, HTRIGHT, "100,100,320,250"},
        {{200, 101}, HTTOP, "100,110,300,250"},
        {{200, 248}, HTBOTTOM, "100,100,300,260"},
        {{101, 101}, HTTOPLEFT, "120,110,300,250"},
        {{298, 101}, HTTOPRIGHT, "100,110,320,250"},
        {{101, 248}, HTBOTTOMLEFT, "120,100,300,260"},
        {{298, 248}, HTBOTTOMRIGHT, "100,100,320,260"},
    };
    for (const auto& c : cases) {
        MoveWindow(window, 100, 100, 200, 150, TRUE);
        ASSERT_EQ(HitAt(c.press), c.hit) << c.press.x << "," << c.press.y;
        LogOnly({WM_SIZING});
        Drag(c.press, {{c.press.x + 20, c.press.y + 10}});
        EXPECT_EQ(Place(), c.sized) << "hit " << c.hit;
        EXPECT_EQ(TakeLog(), std::vector<std::string>{"SIZING"}) << "hit " << c.hit;
    }
}

TEST_F(MoveSizeLoopTest, SizingStopsAtTheSmallestTrackingSize) {
    Drag({298, 248}, {{0, 0}});
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.top, 100);
    EXPECT_EQ(rect.right - rect.left, GetSystemMetrics(SM_CXMINTRACK));
    EXPECT_EQ(rect.bottom - rect.top, GetSystemMetrics(SM_CYMINTRACK));
}

TEST_F(MoveSizeLoopTest, EscapePutsTheWindowBackAndReturnKeepsItsPlace) {
    Drag({200, 110}, {{260, 160}}, {VK_ESCAPE});
    EXPECT_EQ(Place(), "100,100,300,250");
    EXPECT_EQ(GetCapture(), nullptr);
    InjectMouseButton(MouseButton::Left, false);
    Pump();

    Drag({200, 110}, {{260, 160}}, {VK_RETURN});
    EXPECT_EQ(Place(), "160,150,360,300");
}

// From the window menu no button is held: the arrows move the window, or for a size the
// first arrow chooses the edge that the following ones move.
TEST_F(MoveSizeLoopTest, TheWindowMenusMoveAndSizeFollowTheArrowKeys) {
    InjectMouseMove(200, 110);
    Keys({VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN});
    SendMessageA(window, WM_SYSCOMMAND, SC_MOVE, 0);
    EXPECT_EQ(Place(), "116,108,316,258");

    Keys({VK_LEFT, VK_LEFT, VK_RETURN});
    SendMessageA(window, WM_SYSCOMMAND, SC_SIZE, 0);
    EXPECT_EQ(Place(), "100,108,316,258");
}

// A child's place is kept in its parent's client coordinates while the pointer moves on
// the screen.
TEST_F(MoveSizeLoopTest, AChildMovesWithinItsParent) {
    HWND child =
        MakeWindow(WS_CHILD | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE, 20, 30, 100, 80, window);
    RECT before;
    GetWindowRect(child, &before);
    const POINT caption{before.left + 50, before.top + 10};
    ASSERT_EQ(SendMessageA(child, WM_NCHITTEST, 0, MAKELPARAM(caption.x, caption.y)), HTCAPTION);
    Drag(caption, {{caption.x + 15, caption.y + 25}});
    RECT after;
    GetWindowRect(child, &after);
    EXPECT_EQ(Text(after),
              Text({before.left + 15, before.top + 25, before.right + 15, before.bottom + 25}));
    POINT origin{after.left, after.top};
    ScreenToClient(window, &origin);
    EXPECT_EQ(origin.x, 35);
    EXPECT_EQ(origin.y, 55);
}

// What the window answers to WM_SIZING is the size it gets.
LRESULT SnappingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZING) {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        rect->right = rect->left + (rect->right - rect->left) / 50 * 50;
        return TRUE;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(MoveSizeLoopTest, TheWindowsAnswerToSizingIsTheSizeItGets) {
    WNDCLASSA snapping{0, SnappingProc, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, "Snap"};
    ASSERT_NE(RegisterClassA(&snapping), 0);
    window = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 150, nullptr, 0, "Snap");
    Drag({298, 175}, {{340, 175}});
    EXPECT_EQ(Place(), "100,100,300,250");
    Drag({298, 175}, {{350, 175}});
    EXPECT_EQ(Place(), "100,100,350,250");
}

}  // namespace
