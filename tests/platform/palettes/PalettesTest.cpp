/*
 * Tests floating palette windows, from the pure geometry of captions, titles and work areas to
 * whole windows driven by injected mouse input and a clock the tests move themselves. MakePalette
 * creates a window and registers its handle and event target with the fixture's objects. Tests
 * then aim at points measured from the window's top-left corner, call Pump so that the input is
 * processed, and read back rectangles, surface pixels or events. The system version, the
 * application's active state and the last menu time are global, so SetUp gives them known values
 * before each test.
 */
#include <memory>
#include <string>
#include <vector>

#include "platform/palette/ScreenPalette.h"
#include "platform/palettes/FloatingGeometry.h"
#include "platform/palettes/RWinFloatingWindow.h"
#include "platform/toolbox/ToolboxTime.h"
#include "platform/windowprocs/CommonMessages.h"
#include "tests/platform/events/EventFixture.h"
#include "winsys/control/WinsysControl.h"
#include "winsys/gdi/SystemPalette.h"

namespace palettes_test {
namespace {

using events_test::EventTest;
using events_test::FakeOwner;

// Content widths snap down to tens, as a palette of ten-pixel cells would ask.
class FittingObjects : public events_test::WindowObjects {
public:
    void FitWindowContentSize(RWindow*, ShortPoint* size) override {
        // Integer division drops the units, so 194 becomes 190. The height is left alone.
        if (fitToTens) size->h = static_cast<int16_t>(size->h / 10 * 10);
    }
    // Off by default, so that sizes are exact to the pixel unless a case asks for fitting.
    bool fitToTens = false;
};

// A COLORREF keeps red in its lowest byte, while window surfaces hold 0x00RRGGBB. Expected colours
// must be swapped before they are compared with pixels.
uint32_t Rgb(COLORREF color) {
    return static_cast<uint32_t>(GetRValue(color)) << 16 | GetGValue(color) << 8 | GetBValue(color);
}

class PaletteTest : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        // Saved before the next line overwrites it, so that TearDown can put it back.
        savedVersion_ = gWindowsVersion;
        gWindowsVersion.version = 400;
        SetToolboxClient(&objects_);
        SetApplicationActive(true);
        // Forgets a menu shown by an earlier test, so that a first press on the menu box is not
        // taken for a second one.
        SetFloatMenuCloseTime(0);
    }
    void TearDown() override {
        ReleaseCapture();
        // Windows go before their owners, because each was created with a raw pointer to its
        // owner.
        palettes_.clear();
        owners_.clear();
        gWindowsVersion = savedVersion_;
        SetApplicationActive(false);
        EventTest::TearDown();
    }

    // The owner of the palette made last. At least one MakePalette call must come first.
    FakeOwner& LastOwner() { return *owners_.back(); }
    // Creates and shows a palette with bounds 200 wide and 150 high. Kind, floating state and
    // bounds overwrite what the caller's spec holds; other settings, such as resizable or
    // borderless, pass through. The fixture owns the window, so callers must not delete the
    // result.
    RWinFloatingWindow* MakePalette(int16_t left, int16_t top, NativeWindowSpec spec = {}) {
        spec.kind = NativeWindowSpec::kFloating;
        spec.floating = true;
        spec.bounds =
            ShortRect{top, left, static_cast<int16_t>(top + 150), static_cast<int16_t>(left + 200)};
        if (spec.title.GetByteLength() == 0) spec.title.AssignNulTerminated("Tools");
        owners_.push_back(std::make_unique<FakeOwner>());
        palettes_.emplace_back(NewNativeWindow(spec, owners_.back().get()));
        // The floating kind set above is what makes this cast succeed.
        auto* palette = dynamic_cast<RWinFloatingWindow*>(palettes_.back().get());
        objects_.handles.push_back(palette->GetHandle());
        objects_.targets.push_back(std::make_unique<REventHandler>());
        palette->SetVisible(true, true);
        // Paints at once, so that a test can read the surface without pumping messages first.
        UpdateWindow(palette->GetHandle());
        return palette;
    }
    static RECT RectOf(const RWinFloatingWindow* palette) {
        RECT rect{};
        GetWindowRect(palette->GetHandle(), &rect);
        return rect;
    }
    // A screen point at an offset from the window's top-left corner.
    static POINT At(const RWinFloatingWindow* palette, int x, int y) {
        const RECT rect = RectOf(palette);
        return {rect.left + x, rect.top + y};
    }
    // Asks the window directly which part lies at an offset. WM_NCHITTEST takes screen
    // coordinates, hence the conversion through At, and the mouse itself does not move.
    static LRESULT HitAt(const RWinFloatingWindow* palette, int x, int y) {
        const POINT point = At(palette, x, y);
        return SendMessageA(palette->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
    }
    // Each press comes a while after the last, so that none counts as a second press.
    static void Drag(POINT from, POINT to) {
        // 2000 is well beyond 960, the gap at which the menu box test no longer sees a double
        // press.
        AdvanceClock(2000);
        InjectMouseMove(from.x, from.y);
        InjectMouseButton(MouseButton::Left, true);
        // The press must be handled before the mouse moves on, or the drag would not start from
        // this point.
        Pump();
        InjectMouseMove(to.x, to.y);
        Pump();
        InjectMouseButton(MouseButton::Left, false);
        Pump();
    }
    // Unlike Drag, this leaves the clock alone, so the caller decides how far apart two clicks
    // are.
    static void ClickAt(POINT point) {
        InjectMouseMove(point.x, point.y);
        InjectMouseButton(MouseButton::Left, true);
        Pump();
        InjectMouseButton(MouseButton::Left, false);
        Pump();
    }
    // Counts close events both among those handled and among those still queued, since a click may
    // leave its event in either place. Counts add up over a test, so callers compare before and
    // after.
    int CloseEvents() const {
        int count = 0;
        for (const auto& event : handled) count += event->kind == kCloseBoxEvent;
        for (const auto& item : application.queued)
            if (const auto* event = dynamic_cast<const REvent*>(item.get()))
                count += event->kind == kCloseBoxEvent;
        return count;
    }
    // Kinds in queue order. Queued items that are not events are passed over.
    std::vector<int32_t> QueuedKinds() const {
        std::vector<int32_t> kinds;
        for (const auto& item : application.queued)
            if (const auto* event = dynamic_cast<const REvent*>(item.get()))
                kinds.push_back(event->kind);
        return kinds;
    }

    FittingObjects objects_;
    // The frame's thickness as the system reports it. The caption begins this far in from the
    // window's edges, so most test points are built from it.
    const int frameX_ = GetSystemMetrics(SM_CXFRAME);
    const int frameY_ = GetSystemMetrics(SM_CYFRAME);

private:
    WindowsVersionRecord savedVersion_;
    // Declared before palettes_ so that, with members destroyed in reverse order, the windows
    // still go first if TearDown has not emptied the lists.
    std::vector<std::unique_ptr<FakeOwner>> owners_;
    std::vector<std::unique_ptr<RNativeWindow>> palettes_;
};

// Caption metric and border are added, cut to 54 percent and rounded down, with 2 more from
// version 4.0. For 25 and 1 that is 26 x 54 / 100 = 14, then 16. Without a caption the height is
// 0, and the extra 2 is not added either.
TEST(FloatingGeometryTest, CaptionHeightsFollowTheSystemVersion) {
    struct Case {
        bool hasCaption;
        int metric;
        int border;
        bool windows4;
        int height;
    };
    for (const Case& c : {Case{true, 19, 1, false, 10}, Case{true, 19, 1, true, 12},
                          Case{true, 25, 1, true, 16}, Case{false, 19, 1, true, 0}})
        EXPECT_EQ(ComputeCaptionHeight(c.hasCaption, c.metric, c.border, c.windows4), c.height)
            << c.metric << (c.windows4 ? " on 4.0" : " before 4.0");
}

// At five pixels a character, "Tools" fills its 25 exactly and stays whole. The long title needs
// 95 of 60, so nine characters and three dots remain. At least one character is kept even when the
// result is wider than the area.
TEST(FloatingGeometryTest, LongTitlesAreCutAndEndInAnEllipsis) {
    const auto fivePerCharacter = [](const std::string& text) {
        return static_cast<int>(text.size()) * 5;
    };
    struct Case {
        const char* title;
        int area;
        const char* fitted;
    };
    for (const Case& c :
         {Case{"Tools", 25, "Tools"}, Case{"Brushes and Pencils", 60, "Brushes a..."},
          Case{"Layers", 1, "L..."}})
        EXPECT_EQ(FitTitle(c.title, c.area, fivePerCharacter), c.fitted) << c.title;
}

TEST(FloatingGeometryTest, AMovedRectangleComesBackIntoTheWorkArea) {
    const RECT screen{0, 0, 1024, 768};
    // The taskbar covers the screen from 740 down, which leaves 0 to 740. Taking 8 off each side
    // makes the work area 8 to 1016 across and 8 to 732 down.
    const RECT area = WorkAreaBesideTaskbar(screen, {0, 740, 1024, 800});
    EXPECT_EQ(area.bottom, 740 - 8) << "8 pixels inside the screen less the taskbar";
    EXPECT_EQ(area.left, 8);
    EXPECT_EQ(WorkAreaBesideTaskbar(screen, {0, 0, 60, 768}).left, 68) << "a taskbar on the left";
    struct Case {
        RECT moved;
        RECT kept;
    };
    // Rectangles keep their size. Past the bottom, left or right they move just far enough to
    // touch the area's edge, while one above comes down completely, so that its top, where the
    // caption sits, is inside.
    const Case cases[] = {
        {{100, 750, 300, 900}, {100, 732, 300, 882}},      // below: its top meets the bottom
        {{100, -200, 300, 2}, {100, 8, 300, 210}},         // above: its top meets the top
        {{1020, 100, 1220, 200}, {1016, 100, 1216, 200}},  // right of it
        {{-300, 100, 5, 200}, {-297, 100, 8, 200}},        // left of it
        {{100, 100, 300, 200}, {100, 100, 300, 200}},      // inside: left alone
    };
    for (const Case& c : cases) {
        // KeepInWorkArea changes the rectangle in place, so a copy is passed and the case stays
        // intact for the message.
        RECT rect = c.moved;
        KeepInWorkArea(area, &rect);
        EXPECT_TRUE(EqualRect(&rect, &c.kept))
            << c.moved.left << "," << c.moved.top << " -> " << rect.left << "," << rect.top;
    }
}

TEST_F(PaletteTest, HitCodesCoverTheFrameItsCornersAndTheBoxes) {
    RWinFloatingWindow* palette = MakePalette(300, 200);
    const RECT rect = RectOf(palette);
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    const int ch = palette->CaptionHeight();
    // Halfway down the caption. The boxes are as wide as the caption is high, so ch / 2 also
    // reaches the middle of a box.
    const int captionY = frameY_ + ch / 2;
    struct Case {
        int x;
        int y;
        LRESULT hit;
    };
    // Corner zones run 20 pixels along the edge beyond the frame's thickness: offset 19 still
    // sizes both ways, offset 20 only one. The close box is at the right end of the caption, the
    // zoom box one box width to its left, and the menu box one pixel in from the left frame.
    const Case cases[] = {
        {w / 2, captionY, HTCAPTION},
        {w - frameX_ - ch / 2, captionY, HTCLOSE},
        {w - frameX_ - ch - ch / 2, captionY, HTMAXBUTTON},
        {frameX_ + 1 + ch / 2, captionY, HTSYSMENU},
        {w / 2, h / 2, HTCLIENT},
        {0, h / 2, HTLEFT},
        {0, frameY_ + 19, HTTOPLEFT},
        {0, frameY_ + 20, HTLEFT},
        {w - 1, h - frameY_ - 19, HTBOTTOMRIGHT},
        {w - 1, h - frameY_ - 20, HTRIGHT},
        {w / 2, 0, HTTOP},
        {frameX_ + 19, 0, HTTOPLEFT},
        {frameX_ + 20, 0, HTTOP},
        {w - frameX_ - 19, 0, HTTOPRIGHT},
        {w / 2, h - 1, HTBOTTOM},
        {2, h - 1, HTBOTTOMLEFT},
    };
    for (const Case& c : cases) EXPECT_EQ(HitAt(palette, c.x, c.y), c.hit) << c.x << "," << c.y;

    NativeWindowSpec fixed;
    fixed.resizable = false;
    RWinFloatingWindow* fixedPalette = MakePalette(600, 200, fixed);
    // The first palette's w and h serve here too, since both windows are made with the same size.
    EXPECT_EQ(HitAt(fixedPalette, 0, h / 2), HTNOWHERE) << "a fixed palette is not sized";
    EXPECT_EQ(HitAt(fixedPalette, w / 2, captionY), HTCAPTION);
}

TEST_F(PaletteTest, TheClientAreaLiesInsideTheFrameAndCaption) {
    RWinFloatingWindow* palette = MakePalette(300, 200);
    EXPECT_EQ(palette->CaptionHeight(),
              (GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYBORDER)) * 54 / 100 + 2);
    POINT origin{0, 0};
    // The client origin in screen coordinates, less the window's corner, gives the thickness of
    // the frame and caption.
    ClientToScreen(palette->GetHandle(), &origin);
    const RECT rect = RectOf(palette);
    EXPECT_EQ(origin.x - rect.left, frameX_);
    EXPECT_EQ(origin.y - rect.top, frameY_ + palette->CaptionHeight());

    NativeWindowSpec borderless;
    borderless.borderless = true;
    RWinFloatingWindow* bare = MakePalette(600, 200, borderless);
    EXPECT_EQ(bare->CaptionHeight(), 0);
    origin = {0, 0};
    ClientToScreen(bare->GetHandle(), &origin);
    // Without a border, client and window share their top-left corner.
    EXPECT_EQ(origin.x, RectOf(bare).left);
    EXPECT_EQ(origin.y, RectOf(bare).top);
    EXPECT_EQ(HitAt(bare, 0, 0), HTCLIENT) << "no hit codes of its own";
}

TEST_F(PaletteTest, TheCaptionIsPaintedInTheApplicationsActiveState) {
    RWinFloatingWindow* palette = MakePalette(300, 200);
    const WindowSurface* surface = GetWindowSurface(palette->GetHandle());
    ASSERT_NE(surface, nullptr);
    const RECT rect = RectOf(palette);
    const int w = rect.right - rect.left;
    const int ch = palette->CaptionHeight();
    // Surface coordinates start at the window's outer corner, frame included, with the top row
    // first.
    const auto pixel = [&](int x, int y) {
        return surface->pixels[size_t(y) * surface->width + x];
    };
    // Right of the short title, left of the zoom box.
    const int emptyX = w - frameX_ - 3 * ch;
    EXPECT_EQ(pixel(emptyX, frameY_ + 1), Rgb(GetSysColor(COLOR_ACTIVECAPTION)));
    EXPECT_EQ(pixel(w - frameX_ - 1, frameY_ + ch / 2), 0u) << "the close box's black edge";

    SetApplicationActive(false);
    // Repaints the frame before returning. Without it the surface could still show the active
    // caption.
    RedrawWindow(palette->GetHandle(), nullptr, nullptr,
                 RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(pixel(emptyX, frameY_ + 1), Rgb(GetSysColor(COLOR_INACTIVECAPTION)));
}

// A tick is taken as 16 milliseconds here. 59 ticks, or 944 ms, still make a double press that
// closes the window; 60 ticks, or 960 ms, do not.
TEST_F(PaletteTest, AQuickSecondPressOnTheMenuBoxCloses) {
    struct Case {
        uint32_t ticksApart;
        int closes;
    };
    for (const Case& c : {Case{59, 1}, Case{60, 0}}) {
        RWinFloatingWindow* palette = MakePalette(300, 200);
        const int ch = palette->CaptionHeight();
        const POINT box = At(palette, frameX_ + 1 + ch / 2, frameY_ + ch / 2);
        // Events from the previous case are still counted, so only the difference matters.
        const int closesBefore = CloseEvents();
        // An open menu keeps control until it is dismissed, so the Escape key has to be arranged
        // before the click that opens it.
        ScriptInput([] { PressKey(VK_ESCAPE); });
        ClickAt(box);
        const uint32_t firstMenu = GetFloatMenuCloseTime();
        EXPECT_EQ(firstMenu, ReadTickCount()) << "the first press shows the menu";
        AdvanceClock(c.ticksApart * 16);
        // A quick second press closes the window instead of showing a menu, so an Escape scripted
        // for it would be left over.
        if (c.closes == 0) ScriptInput([] { PressKey(VK_ESCAPE); });
        ClickAt(box);
        EXPECT_EQ(CloseEvents() - closesBefore, c.closes) << c.ticksApart << " ticks apart";
        EXPECT_EQ(GetFloatMenuCloseTime() != firstMenu, c.closes == 0)
            << "a slower press opens the menu again";
        // Keeps this case's presses from pairing with the first press of the next one.
        AdvanceClock(2000);
    }
}

TEST_F(PaletteTest, ACaptionDragDrawsTheOutlineOnTheScreenAndLeavesNothingBehind) {
    RWinFloatingWindow* palette = MakePalette(300, 200);
    const WindowSurface* screen = ScreenSurface();
    // A full copy, since the surface itself changes during the drag.
    const std::vector<uint32_t> before = screen->pixels;
    const RECT start = RectOf(palette);
    const auto screenPixel = [&](int x, int y) {
        return screen->pixels[size_t(y) * screen->width + x];
    };
    // Two pixels below the frame is inside the caption, and 100 across is clear of the boxes at
    // both ends.
    const POINT grip = At(palette, 100, frameY_ + 2);

    // The steps are written out instead of calling Drag, so that the screen can be examined while
    // the button is still down.
    InjectMouseMove(grip.x, grip.y);
    InjectMouseButton(MouseButton::Left, true);
    Pump();
    EXPECT_TRUE(palette->IsDragging());
    EXPECT_EQ(GetCapture(), palette->GetHandle());
    EXPECT_NE(screenPixel(start.left, start.top),
              before[size_t(start.top) * screen->width + start.left])
        << "the outline is inverted onto the screen";

    // Inverting the same pixels twice restores them, which is how the outline leaves its old place
    // before it appears at the new one.
    InjectMouseMove(grip.x + 30, grip.y + 20);
    Pump();
    EXPECT_EQ(screenPixel(start.left, start.top),
              before[size_t(start.top) * screen->width + start.left])
        << "the old outline is gone";
    EXPECT_NE(screenPixel(start.left + 30, start.top + 20),
              before[size_t(start.top + 20) * screen->width + start.left + 30]);
    EXPECT_EQ(RectOf(palette).left, start.left) << "the window waits for the release";

    InjectMouseButton(MouseButton::Left, false);
    Pump();
    EXPECT_FALSE(palette->IsDragging());
    EXPECT_EQ(GetCapture(), nullptr);
    // The window has moved by now, yet the screen surface matches the copy: windows paint into
    // surfaces of their own, and this one carried just the outline.
    EXPECT_TRUE(screen->pixels == before) << "no outline pixels are left behind";
    EXPECT_EQ(RectOf(palette).left, start.left + 30);
    EXPECT_EQ(RectOf(palette).top, start.top + 20);
}

TEST_F(PaletteTest, AMovedPaletteSnapsToOtherPalettesAndTheScreen) {
    RWinFloatingWindow* anchor = MakePalette(700, 80);
    RWinFloatingWindow* moving = MakePalette(300, 560);
    const RECT fixed = RectOf(anchor);
    const RECT start = RectOf(moving);
    const POINT grip = At(moving, 100, frameY_ + 2);
    // Ten pixels right of the other palette's right edge, its tops level.
    const int dx = fixed.right + 10 - start.left;
    // Unsnapped, the left edge would stop ten pixels beyond the other palette. The distance is
    // short enough to be pulled in.
    Drag(grip, {grip.x + dx, grip.y + fixed.top - start.top});
    EXPECT_EQ(RectOf(moving).left, fixed.right) << "flush against the other palette";
    EXPECT_EQ(RectOf(moving).top, fixed.top);

    // The first drag moved the window, so both its rectangle and the grip point have to be taken
    // again.
    const RECT placed = RectOf(moving);
    const POINT again = At(moving, 100, frameY_ + 2);
    const int screenRight = GetSystemMetrics(SM_CXSCREEN);
    const int screenBottom = GetSystemMetrics(SM_CYSCREEN);
    // Ten pixels inside the screen's bottom-right corner.
    Drag(again,
         {again.x + screenRight - 10 - placed.right, again.y + screenBottom - 10 - placed.bottom});
    EXPECT_EQ(RectOf(moving).right, screenRight) << "into the screen's corner";
    EXPECT_EQ(RectOf(moving).bottom, screenBottom);
}

// From 4.0 the frame between the raised edges is the system's own; only older systems fill it
// with the button face.
TEST_F(PaletteTest, TheFrameBandsTakeTheButtonFaceOnlyBeforeVersion4) {
    const int index = COLOR_BTNFACE;
    const COLORREF savedFace = GetSysColor(index);
    // An unusual colour, so that a match with a frame pixel cannot come about by chance.
    const COLORREF face = RGB(10, 200, 30);
    SetSysColors(1, &index, &face);
    struct Case {
        int version;
        bool faced;
    };
    for (const Case& c : {Case{400, false}, Case{310, true}}) {
        // Set before the palette is made, because MakePalette already paints the frame.
        gWindowsVersion.version = c.version;
        RWinFloatingWindow* palette = MakePalette(300, 200);
        const WindowSurface* surface = GetWindowSurface(palette->GetHandle());
        ASSERT_NE(surface, nullptr);
        // Between the outer rings and the inner line, halfway down the left band.
        const int y = (RectOf(palette).bottom - RectOf(palette).top) / 2;
        EXPECT_EQ(surface->pixels[size_t(y) * surface->width + frameX_ - 2] == Rgb(face), c.faced)
            << c.version;
    }
    // System colours outlive the test, so the old face is put back by hand.
    SetSysColors(1, &index, &savedFace);
}

// A palette docked in the frame is no edge to snap to.
TEST_F(PaletteTest, AMovedPaletteDoesNotSnapToADockedOne) {
    RWinFloatingWindow* docked = MakePalette(700, 80);
    // SetFloating(true) docks: it makes the palette a child of the frame window, and
    // SetFloating(false) lets it float again.
    docked->SetFloating(true);
    RWinFloatingWindow* moving = MakePalette(300, 560);
    const RECT fixed = RectOf(docked);
    const RECT start = RectOf(moving);
    const POINT grip = At(moving, 100, frameY_ + 2);
    const int dx = fixed.right + 10 - start.left;
    // Ten pixels to the right and five down, both close enough to snap to a floating palette, so
    // an unchanged offset shows that the docked one was ignored.
    Drag(grip, {grip.x + dx, grip.y + fixed.top + 5 - start.top});
    EXPECT_EQ(RectOf(moving).left, fixed.right + 10);
    EXPECT_EQ(RectOf(moving).top, fixed.top + 5);
}

TEST_F(PaletteTest, ASizeDragIsBoundedByTheTrackingSizesAndTheContentsFit) {
    // The limits set below apply to the client area, not to the outer window.
    RWinFloatingWindow* palette = MakePalette(300, 200);
    objects_.sizeLimits.left = 80;     // smallest width
    objects_.sizeLimits.top = 60;      // smallest height
    objects_.sizeLimits.right = 320;   // largest width
    objects_.sizeLimits.bottom = 240;  // largest height
    const int ch = palette->CaptionHeight();
    const auto content = [&] {
        RECT client{};
        GetClientRect(palette->GetHandle(), &client);
        return SIZE{client.right, client.bottom};
    };
    struct Case {
        int dx;
        int dy;
        bool fit;
        LONG width;
        LONG height;
    };
    // Each case starts from the size the last one left. 80 + 57 = 137 and 60 + 33 = 93 lie within
    // the limits and stand as they are; then 137 + 57 = 194 is fitted down to 190, and the height
    // stays 93.
    for (const Case& c : {Case{400, 400, false, 320, 240}, Case{-400, -400, false, 80, 60},
                          Case{57, 33, false, 137, 93}, Case{57, 0, true, 190, 93}}) {
        objects_.fitToTens = c.fit;
        const RECT rect = RectOf(palette);
        // Two pixels inside the bottom-right corner, where a drag sizes in both directions.
        const POINT corner{rect.right - 2, rect.bottom - 2};
        Drag(corner, {corner.x + c.dx, corner.y + c.dy});
        EXPECT_EQ(content().cx, c.width) << c.dx << "," << c.dy;
        EXPECT_EQ(content().cy, c.height) << c.dx << "," << c.dy;
        EXPECT_EQ(RectOf(palette).left, rect.left) << "the top-left corner stays";
        EXPECT_EQ(RectOf(palette).top, rect.top);
    }
    // The left edge keeps the right one.
    const RECT rect = RectOf(palette);
    // Forty pixels below the caption is past the corner zone, so this drag changes the width
    // alone.
    const POINT edge{rect.left + 1, rect.top + frameY_ + ch + 40};
    Drag(edge, {edge.x - 400, edge.y});
    EXPECT_EQ(RectOf(palette).right, rect.right);
    // 190 + 400 is cut to the largest width, 320, which is also a multiple of ten.
    EXPECT_EQ(content().cx, 320);
}

TEST_F(PaletteTest, TheZoomBoxPostsItsEvents) {
    RWinFloatingWindow* palette = MakePalette(300, 200);
    const RECT rect = RectOf(palette);
    const int ch = palette->CaptionHeight();
    const POINT zoom =
        At(palette, rect.right - rect.left - frameX_ - ch - ch / 2, frameY_ + ch / 2);
    // Creating the window may have queued events, and the comparison below expects nothing but
    // those of the two clicks.
    application.queued.clear();
    ClickAt(zoom);
    EXPECT_TRUE(palette->IsZoomed());
    AdvanceClock(2000);
    ClickAt(zoom);
    EXPECT_FALSE(palette->IsZoomed());
    // The first click zooms and posts 9, the second goes back and posts 8.
    EXPECT_EQ(QueuedKinds(), (std::vector<int32_t>{9, 8}));

    // The press lands on the box but the release does not, so neither the state nor the queue
    // changes.
    Drag(zoom, {zoom.x - 60, zoom.y + 40});
    EXPECT_FALSE(palette->IsZoomed()) << "a release off the box does nothing";
    EXPECT_EQ(QueuedKinds().size(), 2u);
}

TEST_F(PaletteTest, TheSystemMenuIsThePopUpThatFitsTheWindow) {
    struct Case {
        bool floatable;
        std::vector<UINT> commands;
    };
    // A floatable palette offers 0xE000 ahead of the close command; one that cannot be docked
    // offers close alone.
    for (const Case& c : {Case{true, {0xE000, 0, SC_CLOSE}}, Case{false, {SC_CLOSE}}}) {
        NativeWindowSpec spec;
        spec.floatable = c.floatable;
        RWinFloatingWindow* palette = MakePalette(300, 200, spec);
        HMENU menu = palette->GetSystemMenu();
        ASSERT_NE(menu, nullptr);
        std::vector<UINT> commands;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) commands.push_back(GetMenuItemID(menu, i));
        EXPECT_EQ(commands, c.commands) << (c.floatable ? "floatable" : "fixed");
        // The menu goes back to the palette that supplied it.
        palette->ReleaseSystemMenu(menu);
    }
}

TEST_F(PaletteTest, ADockedPaletteIsAChildWithoutFrameOrCaption) {
    RWinFloatingWindow* palette = MakePalette(300, 200);
    palette->SetFloating(true);
    HWND window = palette->GetHandle();
    EXPECT_EQ(GetParent(window), frame);
    EXPECT_NE(GetWindowLongA(window, GWL_STYLE) & WS_CHILD, 0);
    // Docking takes the caption height to 0, which is why the hit test below finds client area
    // even at the corner.
    EXPECT_EQ(palette->CaptionHeight(), 0);
    RECT client{};
    GetClientRect(window, &client);
    const RECT outer = RectOf(palette);
    EXPECT_EQ(client.right, outer.right - outer.left) << "no non-client area when docked";
    EXPECT_EQ(HitAt(palette, 0, 0), HTCLIENT);

    palette->SetFloating(false);
    EXPECT_FALSE(IsChild(frame, window));
    EXPECT_NE(GetWindowLongA(window, GWL_STYLE) & WS_POPUP, 0);
    EXPECT_GT(palette->CaptionHeight(), 0);
    // Forty pixels down is below the top corner zone, so the left edge answers and the sizing
    // frame is back.
    EXPECT_EQ(HitAt(palette, 0, 40), HTLEFT);
}

// A window that drags itself from its caption gets the press as a client press, even while
// the program is in the background.
TEST_F(PaletteTest, ACaptionPressGoesToAWindowThatDragsItselfWhileTheProgramIsInactive) {
    RWinFloatingWindow* palette = MakePalette(300, 200);
    // Set after MakePalette, because the owner does not exist before it.
    LastOwner().takesCaptionPresses = true;
    SetApplicationActive(false);
    // Drops events left by creating the window, so that exactly one should follow.
    handled.clear();
    const POINT grip = At(palette, 100, frameY_ + 2);
    // Sent straight to the window, so that the press does not depend on where the mouse is or
    // which window is active.
    SendMessageA(palette->GetHandle(), WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(grip.x, grip.y));
    Pump();
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled.front()->kind, kMouseDownEvent);
    // The owner takes over the drag, so the palette must not start its outline as well.
    EXPECT_FALSE(palette->IsDragging());
}

}  // namespace
}  // namespace palettes_test
