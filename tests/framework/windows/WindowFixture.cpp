/*
 * Sets up a frame window with an MDI client for each test and makes the framework windows that
 * live in them. SetUp registers both handles with the shell before a test opens a window.
 * MakeNative and FromTemplate record what they create, and TearDown deletes whatever is still
 * recorded.
 */
#include "tests/framework/windows/WindowFixture.h"

#include <algorithm>

#include "foundation/resources/ResourceChain.h"
#include "winsys/control/WindowHost.h"
#include "winsys/control/WinsysControl.h"

namespace framework_test {

namespace {

// An MDI frame must pass unhandled messages to DefFrameProcA together with its client window, not
// to DefWindowProcA.
LRESULT FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefFrameProcA(window, GetMDIClientWindow(), message, wParam, lParam);
}

}  // namespace

void WindowTest::SetUp() {
    FrameworkTest::SetUp();
    WNDCLASSA frameClass{};
    frameClass.lpfnWndProc = FrameProc;
    frameClass.lpszClassName = "TestFrame";
    RegisterClassA(&frameClass);
    frame = CreateWindowExA(0, "TestFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800,
                            600, nullptr, nullptr, nullptr, nullptr);
    CLIENTCREATESTRUCT create{nullptr, 100};
    client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 780, 540, frame,
                             nullptr, nullptr, &create);
    SetShellWindows(frame, client);
    windowResources = OpenResourceFile(ResourcePath("windows.rsrc").c_str());
    ASSERT_NE(windowResources, nullptr);
}

// Windows are deleted first, while the resource file and the shell windows they may refer to still
// exist.
void WindowTest::TearDown() {
    for (RWindow* window : windows) delete window;
    windows.clear();
    CloseResourceFile(windowResources);
    SetShellWindows(nullptr, nullptr);
    UnregisterWindowClasses();
    FrameworkTest::TearDown();
}

// Names the file directly, so the template is found whichever resource file is current.
RWindow* WindowTest::FromTemplate(int16_t id) {
    RWindow* window = GetViewServer().CreateViewsByIDFromFile(windowResources, id, nullptr);
    windows.push_back(window);
    return window;
}

// Returns the window unopened, so a test can still change its spec. Location {30, 40} with size
// {100, 150} gives the frame 30, 40, 130, 190 as top, left, bottom, right.
RWindow* WindowTest::MakeNative(int16_t kind, LongPoint location, LongPoint size) {
    auto* window = new RWindow;
    NativeWindowSpec spec = window->GetSpec();
    spec.kind = kind;
    spec.floating = kind == NativeWindowSpec::kFloating;
    window->SetSpec(spec);
    window->SetNextHandler(&application);
    window->SetFrame({location.v, location.h, location.v + size.v, location.h + size.h}, false);
    AddToWindowList(window);
    window->FinishCreate(nullptr);
    windows.push_back(window);
    return window;
}

// Must be called for a window freed during the test, or TearDown would delete it a second time.
void WindowTest::Forget(RWindow* window) {
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
}

// Gives null while the window has no native window, as before Open or after a failed one.
HWND WindowTest::HandleOf(RWindow* window) {
    auto* native = dynamic_cast<RWinNativeWindow*>(window->GetNativeWindow());
    return native != nullptr ? native->GetHandle() : nullptr;
}

uint32_t WindowTest::PixelAt(RWindow* window, int x, int y) {
    HWND handle = HandleOf(window);
    // For a document window the root is the frame, whose surface holds the pixels, so the point is
    // made relative to the frame's corner.
    HWND top = GetAncestor(handle, GA_ROOT);
    POINT point{x, y};
    ClientToScreen(handle, &point);
    RECT topRect;
    GetWindowRect(top, &topRect);
    const WindowSurface* surface = GetWindowSurface(top);
    return surface->pixels[static_cast<size_t>((point.y - topRect.top) * surface->width +
                                               (point.x - topRect.left))] &
           0xFFFFFF;
}

}  // namespace framework_test
