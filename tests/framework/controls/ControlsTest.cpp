/*
 * Tests the framework's controls and scroll bars together with the native Win32 controls they show
 * through. The earlier tests build a control by hand in the fixture's window and look at its
 * values, events, shortcut and inset; the later ones load view templates 500 and 501 from a
 * resource file and check fields, window styles and drawn pixels. A scroll bar holds its value in
 * 32 bits and shifts it down for the native control, so several tests compare the two. Mouse input
 * is scripted ahead of the press, because tracking runs inside the press call.
 */
#include <vector>

#include "foundation/resources/ResourceChain.h"
#include "foundation/strings/FixedStrings.h"
#include "framework/controls/ControlUnit.h"
#include "framework/controls/RScrollBar.h"
#include "framework/dialogitems/DialogItemUnit.h"
#include "framework/scrollviews/ScrollViewUnit.h"
#include "platform/controls/ControlWindows.h"
#include "platform/controls/RWinNativeControl.h"
#include "platform/toolbox/ToolboxInput.h"
#include "tests/framework/windows/WindowFixture.h"
#include "winsys/api/WinControls.h"
#include "winsys/control/WinsysControl.h"
#include "winsys/gdi/PngWriter.h"

namespace framework_test {
namespace {

// Notes the events that reach the control's own handling.
template <typename Base>
class Recording : public Base {
public:
    // Noted before the base class handles it, so an event sent from within that handling is listed
    // after the one that caused it.
    void* DoEvent(int32_t number, RObject* source, void* data) override {
        events.push_back(number);
        return Base::DoEvent(number, source, data);
    }
    std::vector<int32_t> events;
};

// Fixture with the control unit initialised, the native control classes registered and one
// document window ready to hold controls.
class ControlsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        RegisterControlClasses();
        InitControlUnit();
        window = MakeNative(NativeWindowSpec::kDocument, {20, 20}, {200, 300});
    }
    // Runs the set-up backwards. The classes go last because Win32 does not unregister a window
    // class while a window of that class still exists.
    void TearDown() override {
        WindowTest::TearDown();
        UnregisterControlClasses();
    }

    // Makes a horizontal bar, 16 high and 120 wide, with value and minimum 0. Sizes are written
    // height first, unlike the h, v order of points.
    Recording<RScrollBar>* MakeBar(int32_t maximum) {
        auto* bar = new Recording<RScrollBar>;
        RScrollBar::InitScrollBar(bar, window, {10, 10}, {16, 120}, RView::kStoredLength,
                                  RView::kStoredLength, RScrollBar::kHorizontal, 0, 0, maximum);
        return bar;
    }

    // Presses the native control of the view at its client point and drags to the second one,
    // where the scripted release comes once the control tracks.
    static void Drag(RPlatformControl* view, POINT at, POINT to) {
        // Both points are client coordinates of the native control, so its own window handle is
        // needed to turn them into the screen coordinates that the injected mouse takes.
        HWND handle = static_cast<RWinNativeControl*>(view->GetNativeControl())->GetControlHandle();
        POINT screen = at;
        ClientToScreen(handle, &screen);
        POINT release = to;
        ClientToScreen(handle, &release);
        InjectMouseMove(screen.x, screen.y);
        InjectMouseButton(MouseButton::Left, true);
        MSG press{};
        // Takes the queued WM_LBUTTONDOWN out again: the press is handed over by the MouseDown
        // call below and must not be handled a second time from the queue.
        while (PeekMessageA(&press, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE)) {
        }
        // The move and the release are scripted before MouseDown, which tracks until the button
        // comes up. Code placed after that call would run too late to end the tracking.
        ScriptInput([release] { InjectMouseMove(release.x, release.y); });
        ScriptInput([] { InjectMouseButton(MouseButton::Left, false); });
        SetLeftButtonDown(true);
        // Local (0, 0) in window coordinates is the view's origin. Taking it from the press point,
        // mapped to the native control's parent, gives the point in the view: an origin at 16 and
        // a press at 205 would give 189.
        LongPoint local{};
        ShortPoint inWindow{};
        view->LocalToWindowPoint(local, &inWindow);
        POINT inView = at;
        MapWindowPoints(handle, GetParent(handle), &inView, 1);
        view->MouseDown({inView.x - inWindow.h, inView.y - inWindow.v}, nullptr, nullptr);
    }

    // Superview of the controls built by hand. The template tests open a root window of their own
    // instead.
    RWindow* window = nullptr;
};

// The native range ends at the signed 16-bit limit of 32767. Shifting 100000 by 1 leaves 50000,
// still too much, so the shift is 2: the maximum becomes 25000 and the value 50000 becomes 12500.
TEST_F(ControlsTest, ValuesBeyondSixteenBitsReachTheNativeControlScaled) {
    Recording<RScrollBar>* bar = MakeBar(10);
    bar->SetMaximum(100000, false);
    EXPECT_EQ(bar->GetScaleShift(), 2);
    EXPECT_EQ(bar->GetNativeMaximum(), 25000);
    bar->SetValue(50000, false);
    EXPECT_EQ(bar->GetNativeValue(), 12500);

    struct Case {
        int32_t asked;
        int32_t stored;
    };
    // Values are pinned to the range 0 to 100000. 70001 must come back exactly although its native
    // form, 70001 >> 2 = 17500, would scale back to 70000: the bar keeps the full value itself.
    for (const Case c : {Case{200000, 100000}, Case{-5, 0}, Case{70001, 70001}}) {
        bar->SetValue(c.asked, false);
        EXPECT_EQ(bar->GetValue(), c.stored) << c.asked;
    }
    // Relies on the last case above having left the value at 70001, so that setting it again is no
    // change and the mixed state stays.
    bar->SetMixed(true, false);
    bar->SetValue(70001, false);
    EXPECT_TRUE(bar->IsMixed()) << "an unchanged value does nothing";
}

// Neither value + delta nor the room left up to a limit can be worked out in plain 32-bit
// arithmetic here. In the third case the sum INT32_MAX - 10 fits, but the room from -10 to
// INT32_MAX does not; the fourth is its mirror image at the lower end. The first two must stop at
// the limits.
TEST_F(ControlsTest, ScrollingStopsAtTheEndsOfRangesSpanningThirtyTwoBits) {
    Recording<RScrollBar>* bar = MakeBar(10);
    const struct {
        int32_t value, minimum, maximum, delta, expected;
    } cases[] = {
        {INT32_MAX - 5, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX},
        {INT32_MIN + 5, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MIN},
        {-10, -100, INT32_MAX, INT32_MAX, INT32_MAX - 10},
        {10, INT32_MIN, 100, INT32_MIN + 1, INT32_MIN + 11},
        {0, INT32_MIN, INT32_MAX, -7, -7},
    };
    for (const auto& c : cases) {
        bar->SetValues(c.value, c.minimum, c.maximum, false);
        bar->ScrollBy(c.delta);
        EXPECT_EQ(bar->GetValue(), c.expected) << c.value << " by " << c.delta;
    }
}

// 100001 >> 2 is 25000, and 25000 << 2 is only 100000. The last native position therefore has to
// stand for the exact maximum, or the end of the range could not be reached with the thumb.
TEST_F(ControlsTest, AThumbReleasedOnTheNativeMaximumGivesTheExactMaximum) {
    Recording<RScrollBar>* bar = MakeBar(100001);
    // Moves the native control alone, as a user's drag does, so that the bar still holds its old
    // value when the event arrives and has to read the new one back.
    bar->GetNativeControl()->SetValue(bar->GetNativeMaximum());
    bar->HandleEvent(129, bar, nullptr);
    EXPECT_EQ(bar->GetValue(), 100001);
    // The hit event, then the change of value sends it again.
    EXPECT_EQ(bar->events, (std::vector<int32_t>{14, 14}));

    bar->events.clear();
    for (int32_t ignored : {31, 32, 33, 1}) bar->HandleEvent(ignored, bar, nullptr);
    EXPECT_TRUE(bar->events.empty()) << "its hilite is the native control's own";
    // The value is already at the maximum, so there is no change to send a second 14.
    bar->HandleEvent(22, bar, nullptr);
    EXPECT_EQ(bar->events, std::vector<int32_t>{14}) << "moved since the press";
}

// The hilite event sent first depends on the hit event: 12 goes with 31, 4 with 33 and 1 with 32.
// A release at (100, 100), outside the control's 60 by 20, sends neither of the two.
TEST_F(ControlsTest, ARelaseInsideSendsTheHiliteEventThenTheHit) {
    auto* control = new Recording<RControl>;
    RControl::InitControl(control, window, {50, 50}, {20, 60}, RView::kStoredLength,
                          RView::kStoredLength);
    struct Case {
        int32_t hit;
        LongPoint release;
        std::vector<int32_t> events;
    };
    const Case cases[] = {
        {12, {10, 10}, {31, 12}},
        {4, {10, 10}, {33, 4}},
        {1, {10, 10}, {32, 1}},
        {12, {100, 100}, {}},
    };
    for (const Case& c : cases) {
        control->SetHitEvent(c.hit);
        control->events.clear();
        // A new tracker for each case, so that no tracking state carries over. It is taken through
        // press, move and release in that order, and the release point is already current during
        // the move.
        RControlTracker tracker(control, {10, 10});
        LongPoint anchor{10, 10};
        LongPoint previous{10, 10};
        LongPoint current = c.release;
        tracker.TrackMouse(kTrackPress, &anchor, &previous, &anchor, false);
        tracker.TrackMouse(kTrackMove, &anchor, &previous, &current, true);
        tracker.TrackMouse(kTrackRelease, &anchor, &previous, &current, false);
        EXPECT_EQ(control->events, c.events) << c.hit;
    }
}

// The letter is stored in upper case, as '&open' gives 'O'. A doubled ampersand is not an escape:
// 'a&&b' gives '&' itself. Text without an ampersand, or with one at its end, gives 0, which means
// no shortcut.
TEST_F(ControlsTest, TheShortcutIsTheLetterAfterTheFirstAmpersand) {
    auto* control = new Recording<RControl>;
    RControl::InitControl(control, window, {50, 50}, {20, 60}, RView::kStoredLength,
                          RView::kStoredLength);
    struct Case {
        const char* text;
        uint8_t shortcut;
    };
    for (const Case c : {Case{"&open", 'O'}, Case{"Save &as", 'A'}, Case{"none", 0},
                         Case{"a&&b", '&'}, Case{"end&", 0}}) {
        RString63 text;
        text.AssignNulTerminated(c.text);
        control->TakeShortcutFrom(text);
        EXPECT_EQ(control->GetShortcut(), c.shortcut) << c.text;
    }
    RString63 text;
    text.AssignNulTerminated("&Go");
    control->TakeShortcutFrom(text);
    control->SetHitEvent(77);
    // A matching key sends the hit event and reports the key as used; another key is refused. The
    // list was not cleared before, so its single 77 also shows that taking the shortcuts sent no
    // events.
    EXPECT_TRUE(control->DistributeKey('G'));
    EXPECT_EQ(control->events, std::vector<int32_t>{77});
    EXPECT_FALSE(control->DistributeKey('H'));
}

TEST_F(ControlsTest, AControlThatKeepsItsSizeIgnoresTheInset) {
    auto* control = new RControl;
    RControl::InitControl(control, window, {50, 50}, {20, 60}, RView::kFollowSuperview,
                          RView::kFollowSuperview);
    // The inset is top, left, bottom, right. It has to be set while the control still sizes with
    // its frame, since SetInset is ignored once that is turned off.
    control->SetInset({2, 3, 4, 5}, false);
    control->SetSizesWithFrame(false);
    LongRect before;
    control->GetControlRect(&before);
    // ComputeFrame gets the rectangle by address and the expectations read it after the call, so
    // they hold for whatever frame it settles on. A frame 30 high and 70 wide would give insets of
    // 4 + 10 = 14 and 5 + 10 = 15.
    LongRect grown{0, 0, 30, 70};
    control->ComputeFrame(&grown);
    control->SetInset({0, 0, 0, 0}, false);
    // The bottom and right inset grow with the view, so the control rectangle keeps its size.
    EXPECT_EQ(control->GetInset().bottom, 4 + (grown.bottom - grown.top) - 20);
    EXPECT_EQ(control->GetInset().right, 5 + (grown.right - grown.left) - 60);
    EXPECT_EQ(control->GetInset().top, 2) << "SetInset does nothing";
}

TEST_F(ControlsTest, TemplatesGiveControlsTheirFieldsAndScrollBarsTheirValues) {
    RResourceFile* file = OpenResourceFile(ResourcePath("controls.rsrc").c_str());
    ASSERT_NE(file, nullptr);
    RWindow* root = GetViewServer().CreateViewsByIDFromFile(file, 500, nullptr);
    windows.push_back(root);
    // Subviews are found by four-character code. The cast gives null both for a missing view and
    // for one of another class, so the assertions below cover the two.
    auto* horizontal = dynamic_cast<RScrollBar*>(root->FindSubview(0x484F525A));  // 'HORZ'
    auto* vertical = dynamic_cast<RScrollBar*>(root->FindSubview(0x56455254));    // 'VERT'
    auto* control = dynamic_cast<RControl*>(root->FindSubview(0x4354524C));       // 'CTRL'
    ASSERT_NE(horizontal, nullptr);
    ASSERT_NE(vertical, nullptr);
    ASSERT_NE(control, nullptr);

    EXPECT_EQ(horizontal->GetAxis(), RScrollBar::kHorizontal);
    EXPECT_EQ(horizontal->GetHitEventNumber(), 40) << "a template keeps its hit event";
    EXPECT_EQ(horizontal->GetValue(), 70000);
    EXPECT_EQ(horizontal->GetMaximum(), 100000);
    // The maximum of 100000 needs a shift of 2, which makes the native value 17500.
    EXPECT_EQ(horizontal->GetNativeValue(), 70000 >> 2);
    EXPECT_EQ(vertical->GetAxis(), RScrollBar::kVertical);
    EXPECT_EQ(vertical->GetNativeValue(), 3);

    EXPECT_EQ(control->GetHitEventNumber(), 12);
    EXPECT_EQ(control->GetHilite(), 1);
    EXPECT_TRUE(control->IsDimmed()) << "applied as the tree is finished";
    EXPECT_FALSE(control->SizesWithFrame());
    EXPECT_EQ(control->GetInset().left, 2);
    EXPECT_EQ(control->GetInset().right, 4);
    CloseResourceFile(file);
}

// Scripted presses through the view: the thumb dragged past the end ends on the exact
// maximum of a range beyond 16 bits, and the hit event goes out.
TEST_F(ControlsTest, AScriptedThumbDragOfATemplateBarEndsOnItsMaximum) {
    RResourceFile* file = OpenResourceFile(ResourcePath("controls.rsrc").c_str());
    ASSERT_NE(file, nullptr);
    RWindow* root = GetViewServer().CreateViewsByIDFromFile(file, 500, nullptr);
    windows.push_back(root);
    root->Open();
    // The press point follows from the bar's layout: 284 less 16 at either end and the thumb of 16
    // leaves 236 to travel. At 70000 of 100000 the thumb covers about 181 to 197, and 189 is its
    // middle.
    auto* horizontal = dynamic_cast<RScrollBar*>(root->FindSubview(0x484F525A));  // 'HORZ'
    ASSERT_NE(horizontal, nullptr);
    // 284 long: the thumb of 16 starts at 16 + 236 * 0.7.
    Drag(horizontal, {189, 8}, {400, 8});
    EXPECT_EQ(horizontal->GetValue(), 100000);
    EXPECT_EQ(horizontal->GetNativeValue(), horizontal->GetNativeMaximum());
    CloseResourceFile(file);
}

// Every kind of control from one template: each platform control shows through the
// native control of its kind, also inside a group box and inside a scroll view.
TEST_F(ControlsTest, ATemplateOfEveryKindShowsEachControlNatively) {
    // SetUp initialises the control unit only. Template 501 also holds dialog items and a scroll
    // view, so their units must be ready before it is loaded.
    InitDialogItemUnit();
    InitScrollViewUnit();
    RResourceFile* file = OpenResourceFile(ResourcePath("controls.rsrc").c_str());
    ASSERT_NE(file, nullptr);
    RWindow* root = GetViewServer().CreateViewsByIDFromFile(file, 501, nullptr);
    windows.push_back(root);
    root->Open();
    // Gives null when the view is missing, is no platform control or has no native control yet, so
    // one assertion per case catches all three.
    const auto handleOf = [&](uint32_t identifier) -> HWND {
        auto* control = dynamic_cast<RPlatformControl*>(root->FindSubview(identifier));
        if (control == nullptr || control->GetNativeControl() == nullptr) return nullptr;
        return static_cast<RWinNativeControl*>(control->GetNativeControl())->GetControlHandle();
    };
    struct Case {
        uint32_t identifier;
        const char* className;
        DWORD style;  // under the mask
        DWORD mask;
    };
    // Button kinds are numbers within BS_TYPEMASK, not single bits, so the whole field is
    // compared. A horizontal scroll bar has no bit of its own and shows only by the absence of
    // SBS_VERT. BS_CHECKBOX and BS_RADIOBUTTON are the kinds that do not change their check mark
    // by themselves on a click.
    const Case cases[] = {
        {0x70757368, "BUTTON", BS_PUSHBUTTON, BS_TYPEMASK},     // 'push'
        {0x6368656B, "BUTTON", BS_CHECKBOX, BS_TYPEMASK},       // 'chek'
        {0x72616469, "BUTTON", BS_RADIOBUTTON, BS_TYPEMASK},    // 'radi'
        {0x67726164, "BUTTON", BS_RADIOBUTTON, BS_TYPEMASK},    // 'grad'
        {0x68626172, kScrollBarClassName, 0, SBS_VERT},         // 'hbar'
        {0x76626172, kScrollBarClassName, SBS_VERT, SBS_VERT},  // 'vbar'
        {0x636C6970, "BUTTON", BS_PUSHBUTTON, BS_TYPEMASK},     // 'clip'
    };
    for (const Case& c : cases) {
        HWND handle = handleOf(c.identifier);
        ASSERT_NE(handle, nullptr) << std::hex << c.identifier;
        char name[32] = {};
        GetClassNameA(handle, name, sizeof name);
        EXPECT_STREQ(name, c.className) << std::hex << c.identifier;
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(handle, GWL_STYLE)) & c.mask, c.style)
            << std::hex << c.identifier;
        EXPECT_NE(GetWindowLongA(handle, GWL_STYLE) & WS_VISIBLE, 0) << std::hex << c.identifier;
    }
    EXPECT_EQ(SendMessageA(handleOf(0x6368656B), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(handleOf(0x72616469), BM_GETCHECK, 0, 0), BST_UNCHECKED);

    // Drawn, the button in the scroll view shows where the view places it: rows 50-90 and
    // columns 180-260 of the window.
    HWND shown = static_cast<RWinNativeWindow*>(root->GetNativeWindow())->GetHandle();
    // Rectangles are top, left, bottom, right: 240 high and 320 wide. Erasing has to come before
    // painting, or the background would cover what was drawn.
    root->GetNativeWindow()->InvalidateRect({0, 0, 240, 320});
    root->UpdateErase();
    root->UpdatePaint();
    const WindowSurface* surface = GetWindowSurface(shown);
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(
        WriteSurfacePng((testing::TempDir() + "controls-every-kind.png").c_str(), *surface));
    RECT frame;
    GetWindowRect(GetAncestor(shown, GA_ROOT), &frame);
    // The surface starts at the corner of the top-level window, frame included, so a client point
    // goes through screen coordinates and has the window's corner taken off. Rows are
    // surface->width pixels apart, and the mask drops the top byte, which holds no colour.
    const auto at = [&](int h, int v) {
        POINT point{h, v};
        ClientToScreen(shown, &point);
        return surface->pixels[static_cast<size_t>(point.y - frame.top) * surface->width +
                               static_cast<size_t>(point.x - frame.left)] &
               0xFFFFFF;
    };
    // A COLORREF keeps red in its lowest byte while the surface keeps blue there, so the parts are
    // put together anew: COLORREF 0x332211 becomes 0x112233.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const uint32_t buttonFace = static_cast<uint32_t>(GetRValue(face)) << 16 |
                                static_cast<uint32_t>(GetGValue(face)) << 8 | GetBValue(face);
    EXPECT_EQ(at(190, 80), buttonFace);
    EXPECT_NE(at(190, 95), buttonFace) << "below the button";
    CloseResourceFile(file);
}

// Inside a view that clips, the button shows only within the scroll view's 60 x 60
// visible part: from row 40 and column 20 of the content, 20 rows and 40 columns of it.
TEST_F(ControlsTest, AControlInAClippingViewShowsOnlyInItsVisiblePart) {
    InitDialogItemUnit();
    InitScrollViewUnit();
    RResourceFile* file = OpenResourceFile(ResourcePath("controls.rsrc").c_str());
    ASSERT_NE(file, nullptr);
    RWindow* root = GetViewServer().CreateViewsByIDFromFile(file, 501, nullptr);
    windows.push_back(root);
    // Templates carry no clipping mark.
    root->FindSubview(0x7363726C)->SetClipsToVisible(true);  // 'scrl'
    root->Open();
    HWND shown = static_cast<RWinNativeWindow*>(root->GetNativeWindow())->GetHandle();
    root->GetNativeWindow()->InvalidateRect({0, 0, 240, 320});
    root->UpdateErase();
    root->UpdatePaint();
    const WindowSurface* surface = GetWindowSurface(shown);
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(WriteSurfacePng((testing::TempDir() + "controls-clipped.png").c_str(), *surface));
    RECT frame;
    GetWindowRect(GetAncestor(shown, GA_ROOT), &frame);
    const auto at = [&](int h, int v) {
        POINT point{h, v};
        ClientToScreen(shown, &point);
        return surface->pixels[static_cast<size_t>(point.y - frame.top) * surface->width +
                               static_cast<size_t>(point.x - frame.left)] &
               0xFFFFFF;
    };
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const uint32_t buttonFace = static_cast<uint32_t>(GetRValue(face)) << 16 |
                                static_cast<uint32_t>(GetGValue(face)) << 8 | GetBValue(face);
    // The visible part is rows 50 to 70 and columns 180 to 220 of the window. The other two
    // points, row 80 and column 230, lie outside it but within the button's full 40 by 80, so they
    // would show the button face if clipping failed.
    EXPECT_EQ(at(185, 55), buttonFace) << "inside the visible part";
    EXPECT_NE(at(185, 80), buttonFace) << "below the visible part";
    EXPECT_NE(at(230, 55), buttonFace) << "right of the visible part";
    CloseResourceFile(file);
}

}  // namespace
}  // namespace framework_test
