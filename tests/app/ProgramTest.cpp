#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/winsys/x11/XvfbServer.h"

// Xlib's macros would break the test framework's headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace {

constexpr auto kPatience = std::chrono::seconds(20);

// The program's frame: the one top-level window mapped on the display.
Window FindMappedTopLevel(Display* display) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable)
            found = children[i];
    }
    if (children != nullptr) XFree(children);
    return found;
}

// Starts the program as the README says, with the display of the server.
pid_t StartProgram(const std::string& displayName) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (std::string(*entry).rfind("DISPLAY=", 0) != 0) environment.push_back(*entry);
    environment.push_back("DISPLAY=" + displayName);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const char* argv[] = {VELMORA_PROGRAM, nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, VELMORA_PROGRAM, nullptr, nullptr, const_cast<char**>(argv),
                    envp.data()) != 0)
        return 0;
    return pid;
}

bool WaitForExit(pid_t pid, int& status) {
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
}

void CloseAsTheWindowManager(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

TEST(Program, MapsItsFrameOnTheDisplayAndEndsCleanlyOnClose) {
    XvfbServer server;
    std::string error;
    if (!server.Start(error)) {
        if (std::getenv("CI") != nullptr) FAIL() << error;
        GTEST_SKIP() << error;
    }
    Display* display = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(display, nullptr);
    pid_t pid = StartProgram(server.Name());
    ASSERT_NE(pid, 0);

    Window frame = 0;
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (frame == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        frame = FindMappedTopLevel(display);
    }
    ASSERT_NE(frame, 0u) << "the frame never showed";
    // The frame paints its client area in the button-face colour, which the empty document
    // area leaves showing.
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, frame, &attributes);
    unsigned long centre = 0;
    deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        XImage* image = XGetImage(display, frame, attributes.width / 2, attributes.height / 2, 1, 1,
                                  AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        centre = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        if (centre == 0xC0C0C0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(centre, 0xC0C0C0u);

    CloseAsTheWindowManager(display, frame);
    int status = 0;
    ASSERT_TRUE(WaitForExit(pid, status)) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    XCloseDisplay(display);
}

}  // namespace
