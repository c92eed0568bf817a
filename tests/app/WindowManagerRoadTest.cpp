// The built program under a real window manager (openbox), as a user of a Linux desktop
// meets it: what the manager learns of its windows, what the screen shows, and the
// manager's close.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/app/ProgramDisplay.h"
#include "tests/app/ProgramRun.h"
#include "tests/winsys/x11/XProperty.h"
#include "tests/winsys/x11/XvfbServer.h"

// After the test framework, whose headers Xlib's macros would break.
#include <X11/Xlib.h>

namespace {

using namespace program_test;

// A row of a title bar: across the window's width (less its ends, where buttons sit) most
// pixels, all but the title's text, have one saturated colour. Menu bars, borders and the
// workspace are grey.
bool IsTitleRow(const Picture& screen, int y, int left, int right) {
    const int from = std::max(left + 40, 0), to = std::min(right - 80, screen.width);
    if (y < 0 || y >= screen.height || to - from < 100) return false;
    std::map<uint32_t, int> counts;
    for (int x = from; x < to; ++x) ++counts[screen.At(x, y)];
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](auto& a, auto& b) { return a.second < b.second; });
    const int r = most->first >> 16, g = most->first >> 8 & 0xFF, b = most->first & 0xFF;
    return std::max({r, g, b}) - std::min({r, g, b}) >= 40 && most->second * 10 >= (to - from) * 6;
}

// Title bars over a window: bands of title rows at least 8 rows tall, from 40 rows above
// its top to 40 below.
int TitleBarsOver(const Picture& screen, int left, int top, int right) {
    int bars = 0, run = 0;
    for (int y = top - 40; y < top + 40; ++y) {
        run = IsTitleRow(screen, y, left, right) ? run + 1 : 0;
        if (run == 8) ++bars;
    }
    return bars;
}

struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class WindowManagerRoad : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!server_.Start(error) || !server_.StartWindowManager(error)) {
            if (std::getenv("CI") != nullptr) FAIL() << error;
            GTEST_SKIP() << error;
        }
        ASSERT_TRUE(display_.Open(server_.Name()));
        x_ = XOpenDisplay(server_.Name().c_str());
        ASSERT_NE(x_, nullptr);
        pid_ = StartProgram(VELMORA_PROGRAM, {}, scratch_, {}, server_.Name());
        ASSERT_NE(pid_, 0);
        ASSERT_TRUE(WaitUntil([&] {
            frame_ = Client("_NET_WM_WINDOW_TYPE_NORMAL");
            return frame_ != 0 && Name(frame_) == "Velmora";
        })) << "no frame";
    }
    void TearDown() override {
        if (x_ != nullptr) XCloseDisplay(x_);
        if (pid_ == 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }

    std::string Name(unsigned long window) const {
        return ReadXProperty(x_, window, "_NET_WM_NAME").bytes;
    }
    std::string Type(unsigned long window) const {
        return ReadXAtomName(x_, window, "_NET_WM_WINDOW_TYPE");
    }
    // The managed window of the type that the manager lists last (the newest); 0 for none.
    unsigned long Client(const char* type) const {
        unsigned long found = 0;
        for (long window : ReadXProperty(x_, DefaultRootWindow(x_), "_NET_CLIENT_LIST").longs)
            if (Type(static_cast<unsigned long>(window)) == type)
                found = static_cast<unsigned long>(window);
        return found;
    }
    // The window's rectangle on the screen.
    Box OnScreen(unsigned long window) const {
        XWindowAttributes attributes{};
        XGetWindowAttributes(x_, window, &attributes);
        int x = 0, y = 0;
        ::Window child = 0;
        XTranslateCoordinates(x_, window, DefaultRootWindow(x_), 0, 0, &x, &y, &child);
        return Box{x, y, x + attributes.width, y + attributes.height};
    }
    void OpenFileMenu() const {
        display_.Focus(frame_);
        display_.PressKeys({"Alt_L", "f"});
    }

    Scratch scratch_;
    XvfbServer server_;
    DisplayDriver display_;
    Display* x_ = nullptr;
    unsigned long frame_ = 0;
    pid_t pid_ = 0;
};

// The manager's list and title name the frame as the program does, its class is the
// program's, and the screen shows the program's own caption over the frame and no other.
TEST_F(WindowManagerRoad, TheFrameIsNamedAndShowsOneTitleBar) {
    EXPECT_EQ(ReadXProperty(x_, frame_, "WM_CLASS").bytes, std::string("velmora\0Velmora\0", 16));
    EXPECT_EQ(ReadXProperty(x_, frame_, "WM_NAME").bytes, "Velmora");
    const Box frame = OnScreen(frame_);
    int bars = -1;
    EXPECT_TRUE(WaitUntil([&] {
        const Picture screen = display_.Grab(DefaultRootWindow(x_));
        bars = TitleBarsOver(screen, frame.left, frame.top, frame.right);
        return bars == 1;
    })) << bars
        << " title bars";
}

// File > Open's dialog is a dialog kept over the frame that owns it; a menu pulled down
// from the bar is a menu.
TEST_F(WindowManagerRoad, DialogsAndMenusSayWhatTheyAre) {
    OpenFileMenu();
    std::string menu;
    EXPECT_TRUE(WaitUntil([&] {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        XQueryTree(x_, DefaultRootWindow(x_), &root, &parent, &children, &count);
        for (unsigned i = 0; i < count && menu.empty(); ++i) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(x_, children[i], &attributes) &&
                attributes.map_state == IsViewable && attributes.override_redirect)
                menu = Type(children[i]);
        }
        if (children != nullptr) XFree(children);
        return !menu.empty();
    })) << "no menu shows";
    EXPECT_TRUE(menu == "_NET_WM_WINDOW_TYPE_POPUP_MENU" ||
                menu == "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU")
        << menu;
    display_.PressKeys({"o"});
    unsigned long dialog = 0;
    ASSERT_TRUE(WaitUntil([&] { return (dialog = Client("_NET_WM_WINDOW_TYPE_DIALOG")) != 0; }))
        << "no dialog";
    ::Window owner = 0;
    XGetTransientForHint(x_, dialog, &owner);
    EXPECT_EQ(owner, frame_);
    display_.Focus(dialog);
    display_.PressKeys({"Escape"});
}

// The manager's close of the frame (WM_DELETE_WINDOW, as the manager sends it) quits the
// program cleanly, as File > Exit does.
TEST_F(WindowManagerRoad, TheManagersCloseQuits) {
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = frame_;
    close.xclient.message_type = XInternAtom(x_, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(x_, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(x_, frame_, False, NoEventMask, &close);
    XFlush(x_);
    int status = 0;
    ASSERT_TRUE(WaitForExit(pid_, status)) << "the program did not end";
    pid_ = 0;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(scratch_.ErrorLog());
    EXPECT_EQ(ReadFile(scratch_.ErrorLog()).find("Sanitizer"), std::string::npos);
}

}  // namespace
