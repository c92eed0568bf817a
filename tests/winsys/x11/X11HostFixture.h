#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/winsys/WinsysFixture.h"
#include "tests/winsys/x11/XvfbServer.h"

// Xlib's macros (None, Bool) would break the test framework's headers above.
#include <X11/Xlib.h>

// Every test gets winsys shown on a private X server, and a connection of its own to
// that server to look at the windows and to act as the user or the window manager. The
// tests fail when the server cannot start on CI (CI set) and are skipped elsewhere.
class X11HostTest : public WinsysTest {
public:
    // What windows of class "Recorder" received, in order.
    struct Received {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    static std::vector<Received> received;
    static const Received* FindReceived(UINT message);

protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Runs winsys's message loop until the condition holds, at most two seconds.
    static bool RunUntil(const std::function<bool()>& done);
    static Window XWindowOf(HWND window);
    bool Viewable(Window xwindow);
    // A recorder window shown on the display, ready for the user's input.
    HWND ShowRecorder(int x, int y, int width, int height);

    static std::unique_ptr<XvfbServer> server_;
    static std::string failure_;
    Display* user_ = nullptr;
};
