/*
 * Runs one private X server for the whole suite and, for each test, shows winsys on it and opens a
 * second connection, user_. Windows of class "Recorder" store each message in the static list that
 * FindReceived searches. Tests do something through user_ and pump messages with RunUntil until
 * the effect shows.
 */
#include "tests/winsys/x11/X11HostFixture.h"

#include <cstdlib>

#include "winsys/control/DisplayHost.h"
#include "winsys/x11/X11Host.h"

// Static because RecorderProc is a plain function with no fixture object at hand.
std::vector<X11HostTest::Received> X11HostTest::received;
std::unique_ptr<XvfbServer> X11HostTest::server_;
std::string X11HostTest::failure_;

namespace {

LRESULT RecorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    X11HostTest::received.push_back({message, wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

// Gives the first match as a pointer into the vector, which the next recorded message or a clear
// may invalidate.
const X11HostTest::Received* X11HostTest::FindReceived(UINT message) {
    for (const Received& entry : received)
        if (entry.message == message) return &entry;
    return nullptr;
}

void X11HostTest::SetUpTestSuite() {
    server_ = std::make_unique<XvfbServer>();
    // A null server_ marks the failed start for SetUp and TearDown, while failure_ keeps the
    // reason.
    if (!server_->Start(failure_)) server_.reset();
}

void X11HostTest::TearDownTestSuite() {
    server_.reset();
}

void X11HostTest::SetUp() {
    if (!server_) {
        if (std::getenv("CI") != nullptr) FAIL() << failure_;
        GTEST_SKIP() << "no X server for the display tests: " << failure_;
    }
    WinsysTest::SetUp();
    UseRealClock();
    received.clear();
    WNDCLASSA recorder{0,       RecorderProc, 0,       0,       nullptr,
                       nullptr, nullptr,      nullptr, nullptr, "Recorder"};
    ASSERT_NE(RegisterClassA(&recorder), 0);
    setenv("DISPLAY", server_->Name().c_str(), 1);
    ASSERT_TRUE(UseX11DisplayIfAvailable());
    user_ = XOpenDisplay(server_->Name().c_str());
    ASSERT_NE(user_, nullptr);
}

void X11HostTest::TearDown() {
    // The framework calls TearDown even after SetUp skipped or failed; without a server the base
    // was never set up.
    if (!server_) return;
    WinsysTest::TearDown();
    UseHeadlessDisplay();
    if (user_ != nullptr) XCloseDisplay(user_);
}

// A short timer keeps the loop looking while the other connection's answers are on
// their way.
bool X11HostTest::RunUntil(const std::function<bool()>& done) {
    UINT_PTR tick = SetTimer(nullptr, 0, 10, nullptr);
    DWORD start = GetTickCount();
    MSG message;
    bool met = done();
    // The unsigned difference stays right when the tick count wraps. WM_QUIT or an error from
    // GetMessageA also ends the loop.
    while (!met && GetTickCount() - start < 2000 && GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
        met = done();
    }
    KillTimer(nullptr, tick);
    return met;
}

Window X11HostTest::XWindowOf(HWND window) {
    return CurrentX11Host()->XWindowOf(window);
}

bool X11HostTest::Viewable(Window xwindow) {
    XWindowAttributes attributes;
    // Zero means the query failed and attributes was not filled, so it is tested first.
    return XGetWindowAttributes(user_, xwindow, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

HWND X11HostTest::ShowRecorder(int x, int y, int width, int height) {
    HWND window = MakeWindow(WS_POPUP | WS_VISIBLE, x, y, width, height, nullptr, 0, "Recorder");
    Window xwindow = XWindowOf(window);
    EXPECT_TRUE(RunUntil([&] { return Viewable(xwindow); }));
    // Drops the messages of creation and showing, so a test finds only what its own actions cause.
    received.clear();
    return window;
}
