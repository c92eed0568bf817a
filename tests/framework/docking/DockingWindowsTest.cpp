#include <algorithm>
#include <deque>
#include <functional>
#include <string>

#include "foundation/events/REvent.h"
#include "foundation/hooks/FoundationHooks.h"
#include "framework/docking/DockManager.h"
#include "framework/docking/RDockableWindow.h"
#include "framework/windows/WindowList.h"
#include "platform/events/RWinEvent.h"
#include "platform/ports/RGDPort.h"
#include "platform/ports/RWinGDPort.h"
#include "platform/windowprocs/CommonMessages.h"
#include "platform/windows/RWinNativeWindow.h"
#include "tests/framework/windows/WindowFixture.h"
#include "winsys/control/WindowHost.h"
#include "winsys/control/WinsysControl.h"
#include "winsys/gdi/PngWriter.h"
#include "winsys/gdi/SystemPalette.h"

namespace framework_test {
namespace {

// A palette of one colour that keeps its size for every layout.
class ColourPalette : public RDockableWindow {
public:
    ColourPalette(const char* title, int16_t width, int16_t height, uint32_t colour)
        : width_(width), height_(height), colour_(colour) {
        spec_.kind = NativeWindowSpec::kFloating;
        spec_.floating = true;
        SetTitle(RString63(title));
        SetDeterminers(kStoredLength, kStoredLength);
        SetNormalBounds({0, 0, height, width});
        dockSide_ = kDockFloating;
        RView::SetFrame({60, 60, 60 + height, 60 + width}, false);
    }
    void GetPreferredSize(int32_t, ShortPoint* size, bool) override { *size = {width_, height_}; }
    void Draw(const LongRect&) override {
        LongRect extent;
        GetExtent(&extent);
        ShortRect area;
        LocalToWindowRect(extent, &area);
        GetPort()->FillRectWithColor(area, static_cast<uint16_t>((colour_ >> 16 & 0xFF) * 257),
                                     static_cast<uint16_t>((colour_ >> 8 & 0xFF) * 257),
                                     static_cast<uint16_t>((colour_ & 0xFF) * 257));
    }

private:
    int16_t width_;
    int16_t height_;
    uint32_t colour_;
};

// The application over the test's frame window: its rectangle, and the margins the docks
// leave for the document area.
class FrameApplication : public TestApplication {
public:
    void GetFrameRect(ShortRect* rect) override { *rect = frameRect; }
    int16_t GetFrameShowState() override { return NativeWindowSpec::kNormal; }
    // The test's document area moves inside the frame by the margins, as the shell's does.
    void SetDocumentAreaMargins(const ShortRect& margins) override {
        documentMargins = margins;
        RECT inside{};
        GetClientRect(frame, &inside);
        MoveWindow(document, margins.left, margins.top, inside.right - margins.right - margins.left,
                   inside.bottom - margins.bottom - margins.top, TRUE);
    }

    HWND frame = nullptr;
    HWND document = nullptr;
    ShortRect frameRect;
    ShortRect documentMargins;
};

std::deque<POINT> gPath;
POINT gMouse{};
bool gDown = false;
// Runs when the tracking loop reads the mouse, the feedback of the last turn drawn.
std::function<void()> gOnRead;

// The mouse of a drag: each turn of the tracking loop takes the next point; the button
// comes up after the last.
void NextPoint(int32_t) {
    if (gPath.empty()) {
        gDown = false;
        return;
    }
    gMouse = gPath.front();
    gPath.pop_front();
}

class DockingWindowsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        SetApplication(&frameApplication);
        frameApplication.frame = frame;
        frameApplication.document = client;
        manager = InitDockingUnit();
        RECT client{};
        GetClientRect(frame, &client);
        RECT outer{};
        GetWindowRect(frame, &outer);
        frameApplication.frameRect = {
            static_cast<int16_t>(outer.top), static_cast<int16_t>(outer.left),
            static_cast<int16_t>(outer.bottom), static_cast<int16_t>(outer.right)};
        frameApplication.SetFrameClientSize(static_cast<int16_t>(client.right),
                                            static_cast<int16_t>(client.bottom));
        InputHooks& input = GetFoundationHooks().input;
        input.yieldToThreads = NextPoint;
        input.getScreenPort = [] { return static_cast<RGDPort*>(GetScreenPort()); };
        input.getMouseLocation = [](ShortPoint* point) {
            if (gOnRead) gOnRead();
            *point = {static_cast<int16_t>(gMouse.x), static_cast<int16_t>(gMouse.y)};
        };
        input.isMouseButtonDown = [] { return gDown; };
    }
    void TearDown() override {
        for (ColourPalette* palette : palettes) delete palette;
        FreeDockManager();
        gPath.clear();
        gOnRead = nullptr;
        frameApplication.RemoveQueuedItemsFor(nullptr);
        SetApplication(&application);
        WindowTest::TearDown();
    }
    ColourPalette* AddPalette(const char* title, int16_t width, int16_t height, uint32_t colour) {
        palettes.push_back(new ColourPalette(title, width, height, colour));
        palettes.back()->SetNextHandler(&frameApplication);
        // Listed, so that the palette's own messages find it.
        AddToWindowList(palettes.back());
        palettes.back()->Show(true, true);
        return palettes.back();
    }
    // The client area of the frame, where docked windows sit, on the screen.
    POINT ClientOrigin() const {
        POINT origin{0, 0};
        ClientToScreen(frame, &origin);
        return origin;
    }
    static POINT ScreenOf(ColourPalette* palette, int x, int y) {
        POINT point{x, y};
        ClientToScreen(HandleOf(palette), &point);
        return point;
    }
    // Presses on the palette at a point of its content and drags along the screen points.
    void Drag(ColourPalette* palette, POINT from, std::vector<POINT> path) {
        gMouse = ScreenOf(palette, from.x, from.y);
        gDown = true;
        gPath.assign(path.begin(), path.end());
        REvent event(nullptr);
        event.kind = kMouseDownEvent;
        event.clickCount = 1;
        palette->MouseDown({from.y, from.x}, &event, nullptr);
        frameApplication.RunQueue();
    }
    // A point of the palette's caption on the screen.
    static POINT CaptionPoint(ColourPalette* palette) {
        RECT outer{};
        GetWindowRect(HandleOf(palette), &outer);
        const POINT point{outer.left + 30, outer.top + 4};
        EXPECT_EQ(SendMessageA(HandleOf(palette), WM_NCHITTEST, 0,
                               MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y))),
                  HTCAPTION);
        return point;
    }
    // A real press on the caption, delivered by the message loop, then the drag along the
    // screen points.
    void DragByCaption(ColourPalette* palette, std::vector<POINT> path) {
        gMouse = CaptionPoint(palette);
        gDown = true;
        gPath.assign(path.begin(), path.end());
        // Palettes track presses only while the program is the active one.
        SetApplicationActive(true);
        InjectMouseMove(gMouse.x, gMouse.y);
        InjectMouseButton(MouseButton::Left, true);
        PumpMessages();
        frameApplication.RunQueue();
        InjectMouseButton(MouseButton::Left, false);
        PumpMessages();
        SetApplicationActive(false);
    }
    // Button messages become events as the program's loop makes them; the rest are
    // dispatched.
    static void PumpMessages() {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message < WM_LBUTTONDOWN || message.message > WM_MBUTTONDBLCLK) {
                DispatchMessageA(&message);
            } else if (REvent* event = NewEventFromMessage(message, true)) {
                event->Process();
            }
        }
    }
    int16_t TopMargin() const { return frameApplication.documentMargins.top; }
    // Paints what is waiting, then saves the frame with its children.
    void SaveFrame(const char* name) const {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        // The test frame's own sizing filled the frame with the document area again.
        manager->Relayout();
        // The test frame paints nothing of its own: the palettes draw themselves now.
        for (ColourPalette* palette : palettes) {
            LongRect extent;
            palette->GetExtent(&extent);
            if (palette->Focus(true)) palette->DrawAll(extent);
        }
        const WindowSurface* surface = GetWindowSurface(frame);
        ASSERT_NE(surface, nullptr);
        EXPECT_TRUE(WriteSurfacePng((::testing::TempDir() + name).c_str(), *surface));
    }

    FrameApplication frameApplication;
    DockManager* manager = nullptr;
    std::vector<ColourPalette*> palettes;
};

TEST_F(DockingWindowsTest, DraggingOntoTheTopBandDocksAndAwayFloatsAtTheDrop) {
    ColourPalette* red = AddPalette("Red", 200, 30, 0xFF0000);
    ColourPalette* blue = AddPalette("Blue", 160, 30, 0x0000FF);
    ASSERT_EQ(red->GetDockSide(), kDockFloating);
    EXPECT_EQ(GetAncestor(HandleOf(red), GA_PARENT), GetDesktopWindow());

    const POINT top = ClientOrigin();
    Drag(red, {20, 10},
         {{top.x + 300, top.y + 200}, {top.x + 100, top.y + 5}, {top.x + 100, top.y + 5}});
    EXPECT_EQ(red->GetDockSide(), kDockTop);
    EXPECT_EQ(GetAncestor(HandleOf(red), GA_PARENT), frame) << "docked windows are children";
    EXPECT_EQ(red->GetLocation(), (LongPoint{0, 0}));
    EXPECT_EQ(TopMargin(), 30 + 1) << "the document area moves below the band";
    SaveFrame("dock-top.png");
    EXPECT_EQ(PixelAt(red, 100, 15), 0xFF0000u) << "the docked palette shows in the frame";

    // Ctrl held proposes no side: the blue palette only moves.
    InjectKey(VK_CONTROL, true);
    Drag(blue, {20, 10}, {{top.x + 300, top.y + 8}, {top.x + 300, top.y + 8}});
    InjectKey(VK_CONTROL, false);
    EXPECT_EQ(blue->GetDockSide(), kDockFloating);

    // Away from the bands the docked window floats where it is dropped.
    Drag(red, {20, 10}, {{top.x + 400, top.y + 300}, {top.x + 400, top.y + 300}});
    EXPECT_EQ(red->GetDockSide(), kDockFloating);
    EXPECT_EQ(TopMargin(), 0) << "the band closes";
    EXPECT_EQ(GetAncestor(HandleOf(red), GA_PARENT), GetDesktopWindow());
    LongRect frameNow;
    red->GetFrame(&frameNow);
    EXPECT_NEAR(frameNow.left, top.x + 400 - 20, 2);

    // A release where it was pressed does nothing.
    const LongRect before = frameNow;
    Drag(red, {20, 10}, {});
    red->GetFrame(&frameNow);
    EXPECT_EQ(frameNow, before);
}

TEST_F(DockingWindowsTest, ACaptionDragRunsTheDockTrackerInsteadOfMovingThePalette) {
    ColourPalette* red = AddPalette("Red", 200, 30, 0xFF0000);
    RECT before{};
    GetWindowRect(HandleOf(red), &before);
    const POINT top = ClientOrigin();
    // The outline is inverted onto the screen while the drag lasts and gone after it.
    const WindowSurface* screen = ScreenSurface();
    const std::vector<uint32_t> screenBefore = screen->pixels;
    size_t mostChanged = 0;
    gOnRead = [&] {
        size_t changed = 0;
        for (size_t i = 0; i < screenBefore.size(); ++i)
            changed += screen->pixels[i] != screenBefore[i] ? 1 : 0;
        mostChanged = std::max(mostChanged, changed);
    };
    DragByCaption(red,
                  {{top.x + 300, top.y + 200}, {top.x + 100, top.y + 5}, {top.x + 100, top.y + 5}});
    gOnRead = nullptr;
    EXPECT_GT(mostChanged, 0u);
    EXPECT_EQ(screen->pixels, screenBefore) << "no outline pixels are left";
    EXPECT_EQ(red->GetDockSide(), kDockTop);
    EXPECT_EQ(GetAncestor(HandleOf(red), GA_PARENT), frame);
    EXPECT_EQ(TopMargin(), 30 + 1);
    SaveFrame("caption-dock-top.png");
    EXPECT_EQ(PixelAt(red, 100, 15), 0xFF0000u);

    // Floating again, a caption press that does not move leaves it where it is.
    DockWindowAt(red, kDockFloating, true);
    GetWindowRect(HandleOf(red), &before);
    // Long after the first press, so this one starts a new series.
    AdvanceClock(1000);
    DragByCaption(red, {});
    RECT after{};
    GetWindowRect(HandleOf(red), &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(red->GetDockSide(), kDockFloating);

    // A second press there at once is a double click on the caption: the palette docks.
    DragByCaption(red, {});
    EXPECT_EQ(red->GetDockSide(), kDockTop);
}

TEST_F(DockingWindowsTest, DoubleClicksRowsAndHidingDrivenThroughTheManager) {
    ColourPalette* red = AddPalette("Red", 500, 30, 0xFF0000);
    ColourPalette* green = AddPalette("Green", 500, 30, 0x00FF00);
    REvent event(nullptr);
    event.kind = kMouseDownEvent;
    event.clickCount = 2;
    red->MouseDown({5, 5}, &event, nullptr);
    green->MouseDown({5, 5}, &event, nullptr);
    EXPECT_EQ(red->GetDockSide(), kDockTop) << "never docked: the top";
    EXPECT_EQ(green->GetLocation(), (LongPoint{30, 0})) << "too wide for one row";
    EXPECT_EQ(TopMargin(), 61);
    SaveFrame("dock-two-rows.png");

    red->Show(false, true);
    EXPECT_EQ(green->GetLocation(), (LongPoint{0, 0})) << "the gap closes";
    EXPECT_EQ(TopMargin(), 31);
    red->Show(true, true);
    EXPECT_EQ(red->GetDockSide(), kDockTop);
    EXPECT_EQ(red->GetLocation(), (LongPoint{0, 0}));
    EXPECT_EQ(green->GetLocation(), (LongPoint{30, 0}));

    green->MouseDown({5, 5}, &event, nullptr);
    EXPECT_EQ(green->GetDockSide(), kDockFloating);
    EXPECT_EQ(TopMargin(), 31);
}

}  // namespace
}  // namespace framework_test
