/*
 * Runs Xvfb, and on request openbox, as child processes that last as long as the object. Start
 * learns the display number through a pipe and builds name_ from it, so it has to succeed before
 * StartWindowManager, which points openbox at that name and then watches the root window as a
 * client. A process id of 0 means there is no child to stop, and the destructor relies on that.
 */
#include "tests/winsys/x11/XvfbServer.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr int kStartTimeoutMs = 10000;

// Xvfb writes its display number and a newline to the descriptor once it is ready.
bool ReadDisplayNumber(int fd, std::string& number) {
    // Reads a byte at a time up to the newline, so "9", "9", newline gives "99". The time limit
    // applies to each byte anew. If the writer exits early, poll wakes and read returns 0, which
    // ends the wait with false.
    char c = 0;
    while (true) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, kStartTimeoutMs) <= 0) return false;
        if (read(fd, &c, 1) != 1) return false;
        if (c == '\n') return !number.empty();
        number += c;
    }
}

// A manager that runs shows it on the root window.
bool ManagerRuns(Display* display) {
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType,
                       &type, &format, &count, &after, &data);
    if (data != nullptr) XFree(data);
    // An absent property leaves the count at 0; a manager's check window is a single item.
    return count == 1;
}

}  // namespace

bool XvfbServer::Start(std::string& error) {
    int fds[2];
    if (pipe(fds) != 0) {
        error = std::strerror(errno);
        return false;
    }
    // The child inherits the write end under the same number, so the number can be passed as an
    // argument.
    std::string writeFd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb",        "-displayfd", writeFd.c_str(), "-screen",  "0",
                          "1024x768x24", "-nolisten",  "tcp",           "-noreset", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy has to go before the read: while it is open, the pipe never reports its
    // end, and a server that died would be noticed only by the time-out.
    close(fds[1]);
    std::string number;
    bool ready = spawned == 0 && ReadDisplayNumber(fds[0], number);
    close(fds[0]);
    // posix_spawnp returns the error number itself, so the message is made from that and not from
    // errno. Clearing pid_ keeps the destructor from signalling a process that was never started.
    if (spawned != 0) {
        pid_ = 0;
        error = std::string("Xvfb could not be run: ") + std::strerror(spawned);
        return false;
    }
    // Here pid_ stays set, so the destructor still stops the silent server.
    if (!ready) {
        error = "Xvfb did not report a display";
        return false;
    }
    name_ = ":" + number;
    return true;
}

bool XvfbServer::StartWindowManager(std::string& error) {
    const std::string display = "DISPLAY=" + name_;
    // Copies this process's variables except DISPLAY, then adds the private one, so openbox cannot
    // join the user's own display. The entries are borrowed pointers, and display has to outlive
    // the spawn call.
    std::vector<char*> environment;
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (std::strncmp(*variable, "DISPLAY=", 8) != 0) environment.push_back(*variable);
    environment.push_back(const_cast<char*>(display.c_str()));
    environment.push_back(nullptr);
    const char* argv[] = {"openbox", "--sm-disable", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&managerPid_, "openbox", &actions, nullptr,
                                     const_cast<char**>(argv), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        managerPid_ = 0;
        error = std::string("openbox could not be run: ") + std::strerror(spawned);
        return false;
    }
    Display* client = XOpenDisplay(name_.c_str());
    if (client == nullptr) {
        error = "the server refused a client";
        return false;
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    bool runs = false;
    // A successful spawn says nothing about readiness, so the root window is asked every 20 ms
    // until the manager shows itself or the deadline passes.
    while (!(runs = ManagerRuns(client)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    XCloseDisplay(client);
    if (!runs) error = "openbox did not start managing windows";
    return runs;
}

XvfbServer::~XvfbServer() {
    // The manager goes first, while its display still exists. Each waitpid reaps its child, so
    // none is left as a zombie.
    if (managerPid_ != 0) {
        kill(managerPid_, SIGTERM);
        waitpid(managerPid_, nullptr, 0);
    }
    if (pid_ == 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}
