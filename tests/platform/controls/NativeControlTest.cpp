/*
 * Tests of native push buttons, check boxes, radio buttons, scroll bars and pop-ups, run against
 * real child windows with a fake view as owner. A typical test places a view, makes a control from
 * it, attaches it to the program window, scripts a press, and then checks the view's recorded
 * events, the control's value and the pixels on screen. Scroll bars report to the view during and
 * at the end of tracking, whereas a button only leaves a result behind, and its command arrives
 * once the control is detached with AttachToView(nullptr).
 */
#include <filesystem>
#include <memory>

#include "foundation/strings/FixedStrings.h"
#include "platform/controls/ControlWindows.h"
#include "platform/controls/RWinNativeControl.h"
#include "platform/events/ControlMessages.h"
#include "platform/events/InputState.h"
#include "tests/platform/controls/ControlFixture.h"
#include "winsys/api/WinControls.h"
#include "winsys/api/WinKeys.h"
#include "winsys/api/WinStyles.h"
#include "winsys/control/WindowHost.h"
#include "winsys/gdi/PngWriter.h"

namespace controls_test {
namespace {

// The window and extent are read from the view here, so a test must set them beforehand. The
// caller owns the control, which refers back to the view as its owner. The result is null for a
// kind that is not known.
std::unique_ptr<RNativeControl> Make(FakeControlView& view, int32_t kind, const char* title = "") {
    RString63 text;
    text.AssignNulTerminated(title);
    return std::unique_ptr<RNativeControl>(
        NewNativeControl(view.window, view.extent, text, 0, 0, 0, kind, &view));
}

// The cast is unchecked: the control must not be null and must be an RWinNativeControl.
HWND HandleOf(const std::unique_ptr<RNativeControl>& control) {
    return static_cast<RWinNativeControl*>(control.get())->GetControlHandle();
}

std::string ClassOf(HWND window) {
    char name[32] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

TEST_F(ControlTest, TheKindPicksTheClassAndStyle) {
    struct Case {
        int32_t kind;
        int16_t width;
        const char* className;
        DWORD styleMask;
        DWORD style;
    };
    // The extent is 20 high, and the scroll bar's direction follows from its shape: at 20 wide, as
    // wide as high, it is still vertical, and at 21 it turns horizontal. SBS_HORZ is zero, so both
    // rows mask with SBS_VERT and the horizontal one expects that bit to be clear.
    const Case cases[] = {
        {kPushButtonKind, 80, "BUTTON", BS_TYPEMASK, BS_PUSHBUTTON},
        {kCheckBoxKind, 80, "BUTTON", BS_TYPEMASK, BS_CHECKBOX},
        {kRadioButtonKind, 80, "BUTTON", BS_TYPEMASK, BS_RADIOBUTTON},
        {kScrollBarKind, 20, kScrollBarClassName, SBS_VERT, SBS_VERT},
        {kScrollBarKind, 21, kScrollBarClassName, SBS_VERT, SBS_HORZ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        FakeControlView& view = View({10, 10, 30, static_cast<int16_t>(10 + c.width)});
        auto control = Make(view, c.kind, "&Title");
        ASSERT_NE(control, nullptr);
        HWND handle = HandleOf(control);
        EXPECT_EQ(ClassOf(handle), c.className);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(handle, GWL_STYLE)) & c.styleMask, c.style);
        EXPECT_EQ(GetControlOwner(handle), &view) << "the view is kept with the window";
    }
    // No control has the kind 99, so nothing is made.
    FakeControlView& view = View({0, 0, 10, 10});
    EXPECT_EQ(Make(view, 99), nullptr);
}

TEST_F(ControlTest, AScrollBarWithAnEmptyRangeReturnsAtOnce) {
    FakeControlView& view = View({10, 10, 110, 26});
    auto bar = Make(view, kScrollBarKind);
    bar->SetMaximum(0);
    bar->AttachToView(native);
    // Called directly, without any scripted release: with nothing to scroll, the bar has to return
    // without waiting for the button. The point lies inside the bar, which spans 10 to 26 across
    // and 10 to 110 down.
    EXPECT_TRUE(bar->TrackClick({15, 100}));
    EXPECT_TRUE(view.parts.empty());
    EXPECT_TRUE(view.events.empty());
    EXPECT_EQ(PendingScriptSteps(), 0u);

    bar->SetMaximum(10);
    bar->SetValue(14);
    EXPECT_EQ(bar->GetValue(), 10) << "clamped to the range";
    bar->Hide();
    EXPECT_TRUE(bar->IsVisible()) << "scroll bars ignore hiding";
}

// Each press scripts its release at once, before the repeat timer of an arrow is due: one
// step per press, then the part code of the press when the scroll ends.
TEST_F(ControlTest, ScrollBarPressesSendTheirPartsAndTheThumbEndsOnTheMaximum) {
    struct Bar {
        const char* name;
        ShortRect extent;
        bool vertical;
    };
    const Bar bars[] = {{"horizontal", {10, 10, 26, 210}, false},
                        {"vertical", {10, 240, 210, 256}, true}};
    struct Step {
        const char* name;
        int along;
        int releaseAlong;
        int16_t part;
    };
    // 200 long, 16 thick: arrows of 16, the thumb of 16 at 92 for the value 50 of 0..100.
    const Step steps[] = {
        {"start-arrow", 4, 4, kScrollPartLineUp},
        {"end-arrow", 196, 196, kScrollPartLineUp + 1},
        {"start-page", 40, 40, kScrollPartLineUp + 2},
        {"end-page", 160, 160, kScrollPartLineUp + 3},
    };
    for (const Bar& bar : bars) {
        SCOPED_TRACE(bar.name);
        FakeControlView& view = View(bar.extent);
        auto control = Make(view, kScrollBarKind);
        control->SetMaximum(100);
        control->SetValue(50);
        control->AttachToView(native);
        HWND handle = HandleOf(control);
        // Turns a distance along the bar into a client point, keeping 8, the middle of the 16
        // thickness, for the other axis. This lets both directions share the same steps.
        const auto at = [&](int along) { return bar.vertical ? POINT{8, along} : POINT{along, 8}; };
        const auto pixel = [&](int along) {
            POINT point = at(along);
            MapWindowPoints(handle, program, &point, 1);
            return Pixel(point.x, point.y);
        };
        Snapshot(std::string("scroll-") + bar.name);
        // The thumb shows by its raised edge where it starts.
        const uint32_t thumb = pixel(92);
        // 60 lies between the start arrow, which ends at 16, and the thumb, which starts at 92, so
        // it shows bare track.
        const uint32_t track = pixel(60);
        ASSERT_NE(thumb, track);

        // The view's lists are not cleared between steps, so the expected lists grow along with
        // them, and a stray or repeated part in a later step would show up.
        std::vector<int16_t> parts;
        std::vector<int32_t> ends;
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            Press(control.get(), handle, at(step.along), at(step.releaseAlong));
            parts.push_back(step.part);
            ends.push_back(step.part);
            EXPECT_EQ(view.parts, parts);
            EXPECT_EQ(view.events, ends) << "the part code goes out when the scroll ends";
            // The fake view only records the parts it is sent, so the value, and with it the
            // thumb, has to stay where it was.
            EXPECT_EQ(control->GetValue(), 50) << "the view moves the value, not the bar";
            Snapshot(std::string("scroll-") + bar.name + "-" + step.name);
            EXPECT_EQ(pixel(92), thumb);
        }

        // Dragged past the end, the thumb is released on the maximum.
        Press(control.get(), handle, at(100), at(260));
        ends.push_back(kScrollPartThumb);
        EXPECT_EQ(view.events, ends);
        EXPECT_EQ(view.parts, parts) << "the thumb sends no step";
        EXPECT_EQ(control->GetValue(), 100);
        Snapshot(std::string("scroll-") + bar.name + "-thumb");
        // The thumb can travel 200 - 2 * 16 - 16 = 152. Half of that after the 16 of the arrow
        // gives 92 for the value 50, and all of it gives 16 + 152 = 168 for the maximum.
        EXPECT_EQ(pixel(168), thumb);
        EXPECT_EQ(pixel(92), track);
    }
}

TEST_F(ControlTest, AButtonReleasedInsideDeliversItsActionWhenParked) {
    FakeControlView& view = View({20, 20, 44, 120});
    auto button = Make(view, kPushButtonKind, "OK");
    button->AttachToView(native);
    HWND handle = HandleOf(button);

    // The button is 100 wide, so a release at 200 is outside it.
    Press(button.get(), handle, {10, 10}, {200, 10});
    EXPECT_FALSE(GetControlResult()) << "a release outside sends nothing";
    // Detaching is what would deliver a pending command, so the empty event list is only
    // meaningful after this call.
    button->AttachToView(nullptr);
    EXPECT_TRUE(view.events.empty());

    button->AttachToView(native);
    Press(button.get(), handle, {10, 10}, {12, 12});
    EXPECT_TRUE(GetControlResult());
    // Delivery also uses up the result: it reads true before the detach and false after it, so the
    // command cannot be sent twice.
    button->AttachToView(nullptr);
    EXPECT_EQ(view.events, std::vector<int32_t>{FakeControlView::kOwnCommand});
    EXPECT_FALSE(GetControlResult());
}

TEST_F(ControlTest, ButtonPressesShowHeldAndSendTheirCommandOnlyOnAReleaseInside) {
    struct Case {
        int32_t kind;
        const char* name;
    };
    const Case cases[] = {
        {kPushButtonKind, "push"}, {kCheckBoxKind, "check"}, {kRadioButtonKind, "radio"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeControlView& view = View({20, 20, 44, 120});
        auto button = Make(view, c.kind, "Press");
        button->AttachToView(native);
        HWND handle = HandleOf(button);
        Snapshot(std::string("button-") + c.name);
        const std::vector<uint32_t> released = PixelsOf(handle);
        std::vector<uint32_t> held;
        // Runs while the button is down. The held look may still be waiting to be painted, so it
        // is painted at once before the pixels are taken.
        const auto whileHeld = [&] {
            RedrawWindow(handle, nullptr, nullptr, RDW_UPDATENOW);
            held = PixelsOf(handle);
            Snapshot(std::string("button-") + c.name + "-held");
        };
        // Worked out in screen coordinates when the release comes, as PressAndRelease expects.
        const auto inside = [&] {
            POINT point{5, 10};
            ClientToScreen(handle, &point);
            return point;
        };
        PressAndRelease(button.get(), handle, {5, 10}, inside, whileHeld);
        EXPECT_NE(held, released) << "the held look differs";
        EXPECT_TRUE(GetControlResult());
        EXPECT_EQ(button->GetValue(), 0) << "the view sets the value";
        Snapshot(std::string("button-") + c.name + "-after");
        // Compared with the held pixels only; the look after the click is not required to match
        // the one before it.
        EXPECT_NE(PixelsOf(handle), held) << "the held look is gone";
        button->AttachToView(nullptr);
        EXPECT_EQ(view.events, std::vector<int32_t>{FakeControlView::kOwnCommand});

        // The command of the first click is still recorded and would hide whether the second one
        // sends anything.
        view.events.clear();
        button->AttachToView(native);
        Press(button.get(), handle, {5, 10}, {5, 200});
        EXPECT_FALSE(GetControlResult()) << "a release outside sends nothing";
        button->AttachToView(nullptr);
        EXPECT_TRUE(view.events.empty());
    }
}

TEST_F(ControlTest, CheckBoxValuesAndThePushButtonsDefaultLook) {
    FakeControlView& boxView = View({20, 20, 40, 120});
    auto box = Make(boxView, kCheckBoxKind, "Check");
    EXPECT_EQ(box->GetValue(), 0);
    box->SetValue(1);
    EXPECT_EQ(box->GetValue(), 1);
    // A check box does not take on a new maximum; it goes on reporting 0.
    box->SetMaximum(5);
    EXPECT_EQ(box->GetMaximum(), 0);

    FakeControlView& buttonView = View({50, 20, 74, 120});
    auto button = Make(buttonView, kPushButtonKind, "Go");
    button->NotifyEvent(kDefaultLookOnEvent);
    // Reads the style anew at each call, so it shows the effect of the event just sent.
    const auto style = [&] { return GetWindowLongA(HandleOf(button), GWL_STYLE) & BS_TYPEMASK; };
    EXPECT_EQ(style(), static_cast<LONG>(BS_DEFPUSHBUTTON));
    button->NotifyEvent(kDefaultLookOffEvent);
    EXPECT_EQ(style(), static_cast<LONG>(BS_PUSHBUTTON));

    HWND palette = MakeProgramWindow(NativeWindowSpec::kFloating);
    FakeControlView& floatingView = View({10, 10, 34, 90});
    // Has to come before Make, which creates the control in the view's window; View itself always
    // fills in the document window.
    floatingView.window = NativeOf(palette);
    auto floatingButton = Make(floatingView, kPushButtonKind, "Apply");
    floatingButton->SetDefault(true);
    EXPECT_EQ(GetWindowLongA(HandleOf(floatingButton), GWL_STYLE) & BS_TYPEMASK,
              static_cast<LONG>(BS_PUSHBUTTON))
        << "a floating window has no default button";
}

TEST_F(ControlTest, APopupListsMenuItemsWithoutSeparators) {
    FakeControlView& view = View({20, 20, 42, 140});
    // The items are in place before Make, because the list is already filled when the control has
    // been made. Three entries are listed for four items: "Two" is the second entry but keeps the
    // item number 3, and "Three" keeps 4.
    view.items = {"One", "-", "Two", "Three"};
    auto popup = Make(view, kPopupKind);
    HWND handle = HandleOf(popup);
    EXPECT_EQ(SendMessageA(handle, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(popup->GetValue(), 1);
    popup->SetValue(3);
    EXPECT_EQ(popup->GetValue(), 3) << "values stay the menu's item numbers";
    RString63 title;
    popup->GetTitle(&title);
    EXPECT_STREQ(title.GetBuffer(), "Two");
    // Item 2 is the separator, so the call leaves the value at 3.
    popup->SetValue(2);
    EXPECT_EQ(popup->GetValue(), 3) << "a separator cannot be chosen";
    EXPECT_EQ(popup->GetMinimum(), 1);
    EXPECT_EQ(popup->GetMaximum(), 4);
    EXPECT_EQ(GetWindowLongA(handle, GWL_STYLE) & WS_VSCROLL, 0);

    FakeControlView& longView = View({60, 20, 82, 140});
    for (int item = 1; item <= 10; ++item) longView.items.push_back("Item " + std::to_string(item));
    auto longPopup = Make(longView, kPopupKind);
    EXPECT_NE(GetWindowLongA(HandleOf(longPopup), GWL_STYLE) & WS_VSCROLL, 0)
        << "more than nine items scroll";
}

// The list opens on the press and takes the mouse; the release on an entry picks it.
TEST_F(ControlTest, APopupOpensItsListAndAReleaseOnAnEntryPicksIt) {
    FakeControlView& view = View({20, 20, 42, 140});
    view.items = {"One", "-", "Two", "Three"};
    auto popup = Make(view, kPopupKind);
    popup->AttachToView(native);
    HWND handle = HandleOf(popup);
    RECT list{};
    uint32_t entryPixel = 0;
    // Runs as the first scripted step, when the list already holds the mouse capture, which is how
    // its window is found. A failed ASSERT leaves only this lambda, not the test.
    const auto opened = [&] {
        HWND shown = GetCapture();
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(shown, handle) << "the list is a pop-up of its own";
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(shown, GWL_STYLE)) & WS_POPUP,
                  static_cast<DWORD>(WS_POPUP));
        GetWindowRect(shown, &list);
        const WindowSurface* surface = GetWindowSurface(shown);
        ASSERT_NE(surface, nullptr);
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / "velmora-controls";
        EXPECT_TRUE(WriteSurfacePng((folder / "popup-open.png").string().c_str(), *surface));
        // The chosen first entry shows selected, the others on the list's colour.
        const auto at = [&](int y) {
            return surface->pixels[static_cast<size_t>(y * surface->width + surface->width / 2)] &
                   0xFFFFFF;
        };
        // Rows are 16 high, as the view reports, below a border of 1. The first covers 1 to 17 and
        // the second 17 to 33, so 8 and 24 fall inside neighbouring rows.
        entryPixel = at(8);
        EXPECT_NE(at(8), at(24));
    };
    // The third entry of the list is the menu's fourth item.
    const auto thirdEntry = [&] { return POINT{list.left + 10, list.top + 1 + 2 * 16 + 8}; };
    PressAndRelease(popup.get(), handle, {10, 10}, thirdEntry, opened);
    // Still zero if the step stopped early or never ran, so this shows that the open list was
    // really sampled.
    EXPECT_NE(entryPixel, 0u);
    EXPECT_EQ(popup->GetValue(), 4);
    RString63 title;
    popup->GetTitle(&title);
    EXPECT_STREQ(title.GetBuffer(), "Three");
    EXPECT_EQ(GetCapture(), nullptr) << "the list is gone";
}

TEST_F(ControlTest, ALongListOpensWithAScrollBarAndFollowsTheKeys) {
    FakeControlView& view = View({20, 20, 42, 140});
    for (int item = 1; item <= 12; ++item) view.items.push_back("Item " + std::to_string(item));
    auto popup = Make(view, kPopupKind);
    popup->AttachToView(native);
    HWND handle = HandleOf(popup);
    HWND bar = nullptr;
    RECT list{};
    const auto opened = [&] {
        HWND shown = GetCapture();
        ASSERT_NE(shown, nullptr);
        GetWindowRect(shown, &list);
        bar = GetWindow(shown, GW_CHILD);
        ASSERT_NE(bar, nullptr) << "the list scrolls";
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
        // The keys move the choice past the last row shown, and the list follows.
        for (int step = 0; step < 11; ++step) {
            InjectKey(VK_DOWN, true);
            InjectKey(VK_DOWN, false);
        }
    };
    int scrolled = 0;
    const auto outside = [&] {
        // Read just before the release, when the keys have been handled and the list is still
        // open. The bar is null if the step before gave up early.
        scrolled = bar != nullptr ? GetScrollPos(bar, SB_CTL) : 0;
        // Beyond the list's lower right corner, so the release falls on no entry.
        return POINT{list.right + 40, list.bottom + 40};
    };
    PressAndRelease(popup.get(), handle, {10, 10}, outside, opened);
    EXPECT_GT(scrolled, 0);
}

TEST_F(ControlTest, AControlInAClippingViewIsCutToTheVisiblePartAndParks) {
    FakeControlView& view = View({40, 40, 60, 200});
    view.clipped = true;
    // ShortRect runs top, left, bottom, right: the view is 160 wide, from 40 to 200, and only 40
    // to 120 shows, which gives the 80 checked below.
    view.visible = {40, 40, 60, 120};
    auto button = Make(view, kPushButtonKind, "Clipped");
    button->AttachToView(native);
    auto* win = static_cast<RWinNativeControl*>(button.get());
    HWND clipper = win->GetContainer();
    ASSERT_NE(clipper, win->GetControlHandle());
    EXPECT_EQ(ClassOf(clipper), kClipperClassName);
    EXPECT_EQ(GetParent(clipper), program);
    RECT rect{};
    GetWindowRect(clipper, &rect);
    // Treats the rectangle as two points and brings both from the screen to the program window's
    // client area.
    MapWindowPoints(nullptr, program, reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.right - rect.left, 80) << "cut to the visible part";
    EXPECT_TRUE(button->IsVisible());
    Snapshot("clipped-button");

    button->AttachToView(nullptr);
    EXPECT_FALSE(button->IsVisible());
    // A detached control is not destroyed: its window moves to the hidden repository window and
    // keeps its handle for the next attach.
    EXPECT_EQ(GetParent(win->GetControlHandle()), GetRepositoryWindow());

    button->AttachToView(native);
    EXPECT_TRUE(button->IsVisible());
    // Attached again, the control sits in a clipper, which in turn sits in the program window,
    // hence two steps up.
    EXPECT_EQ(GetParent(GetParent(win->GetControlHandle())), program);
}

}  // namespace
}  // namespace controls_test
