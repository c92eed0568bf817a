/*
 * Shared set-up for tests that drive native controls inside a real program window and read the
 * result back as pixels, recorded events or PNG files. SetUp starts the virtual clock, registers
 * the control classes and makes the window; View then hands out fake owners placed in it. Press
 * and PressAndRelease queue the input first and call TrackClick last, because the queued steps are
 * meant to run while the control tracks. Pixel reads the top-level window's surface, and PixelsOf
 * builds on it.
 */
#include "tests/platform/controls/ControlFixture.h"

#include <filesystem>

#include "platform/controls/ControlWindows.h"
#include "platform/toolbox/ToolboxInput.h"
#include "winsys/control/WindowHost.h"
#include "winsys/control/WinsysControl.h"
#include "winsys/gdi/PngWriter.h"

namespace controls_test {

void ControlTest::SetUp() {
    EventTest::SetUp();
    // Repeat timers of the arrows wait for the test to move the clock.
    UseVirtualClock(1000);
    RegisterControlClasses();
    program = MakeProgramWindow(NativeWindowSpec::kDocument);
    MoveWindow(program, 0, 0, 300, 220, TRUE);
    native = NativeOf(program);
}

void ControlTest::TearDown() {
    UnregisterControlClasses();
    // A test's controls are locals and are destroyed before TearDown, so the views they were given
    // as owners outlive them.
    views.clear();
    UseRealClock();
    EventTest::TearDown();
}

FakeControlView& ControlTest::View(const ShortRect& extent) {
    // Held by pointer, so references returned earlier stay valid when the vector grows.
    views.push_back(std::make_unique<FakeControlView>());
    views.back()->window = native;
    views.back()->extent = extent;
    return *views.back();
}

uint32_t ControlTest::Pixel(int x, int y) {
    HWND top = GetAncestor(program, GA_ROOT);
    POINT point{x, y};
    ClientToScreen(program, &point);
    RECT topRect;
    GetWindowRect(top, &topRect);
    const WindowSurface* surface = GetWindowSurface(top);
    // The surface starts at the window's outer corner, not at the client area, hence the
    // subtraction of the window rectangle. The mask drops the top byte so colours compare by their
    // low 24 bits.
    return surface->pixels[static_cast<size_t>((point.y - topRect.top) * surface->width +
                                               (point.x - topRect.left))] &
           0xFFFFFF;
}

std::vector<uint32_t> ControlTest::PixelsOf(HWND handle) {
    RECT rect{};
    GetClientRect(handle, &rect);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < rect.bottom; ++y)
        for (int x = 0; x < rect.right; ++x) {
            POINT point{x, y};
            MapWindowPoints(handle, program, &point, 1);
            pixels.push_back(Pixel(point.x, point.y));
        }
    return pixels;
}

void ControlTest::Snapshot(const std::string& name) {
    RedrawWindow(program, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "velmora-controls";
    std::filesystem::create_directories(folder);
    const WindowSurface* surface = GetWindowSurface(GetAncestor(program, GA_ROOT));
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(WriteSurfacePng((folder / (name + ".png")).string().c_str(), *surface));
}

void ControlTest::Press(RNativeControl* control, HWND handle, POINT at, POINT releaseAt) {
    POINT release = releaseAt;
    ClientToScreen(handle, &release);
    PressAndRelease(control, handle, at, [release] { return release; }, {});
}

void ControlTest::PressAndRelease(RNativeControl* control, HWND handle, POINT at,
                                  const std::function<POINT()>& releaseOnScreen,
                                  const std::function<void()>& whileHeld) {
    POINT screen = at;
    ClientToScreen(handle, &screen);
    InjectMouseMove(screen.x, screen.y);
    // The test's program windows paint only when the test takes their events; what they have
    // to paint would keep the tracking loops' queue from ever running dry.
    HWND root = GetAncestor(program, GA_ROOT);
    ValidateRect(root, nullptr);
    EnumChildWindows(
        root,
        [](HWND window, LPARAM tracked) {
            // The tracked control keeps its own pending paint; only the other windows are
            // validated.
            if (window != reinterpret_cast<HWND>(tracked)) ValidateRect(window, nullptr);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(handle));
    // The button goes down as the program saw it: its press was taken before the control
    // tracks.
    InjectMouseButton(MouseButton::Left, true);
    MSG press{};
    while (PeekMessageA(&press, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE)) {
    }
    // Queued after the press was taken: an empty queue would run them at once.
    if (whileHeld) ScriptInput(whileHeld);
    // The release point is computed inside the step, so it can depend on what whileHeld found,
    // such as the place of a list that has just opened.
    ScriptInput([releaseOnScreen] {
        const POINT release = releaseOnScreen();
        InjectMouseMove(release.x, release.y);
    });
    ScriptInput([] { InjectMouseButton(MouseButton::Left, false); });
    SetLeftButtonDown(true);
    // TrackClick takes coordinates of the program window, while the press point is relative to the
    // control.
    POINT inWindow = at;
    MapWindowPoints(handle, program, &inWindow, 1);
    control->TrackClick({static_cast<int16_t>(inWindow.x), static_cast<int16_t>(inWindow.y)});
}

}  // namespace controls_test
