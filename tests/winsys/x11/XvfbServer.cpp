#include "tests/winsys/x11/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace {

constexpr int kStartTimeoutMs = 10000;

// Xvfb writes its display number and a newline to the descriptor once it is ready.
bool ReadDisplayNumber(int fd, std::string& number) {
    char c = 0;
    while (true) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, kStartTimeoutMs) <= 0) return false;
        if (read(fd, &c, 1) != 1) return false;
        if (c == '\n') return !number.empty();
        number += c;
    }
}

}  // namespace

bool XvfbServer::Start(std::string& error) {
    int fds[2];
    if (pipe(fds) != 0) {
        error = std::strerror(errno);
        return false;
    }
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
    close(fds[1]);
    std::string number;
    bool ready = spawned == 0 && ReadDisplayNumber(fds[0], number);
    close(fds[0]);
    if (spawned != 0) {
        pid_ = 0;
        error = std::string("Xvfb could not be run: ") + std::strerror(spawned);
        return false;
    }
    if (!ready) {
        error = "Xvfb did not report a display";
        return false;
    }
    name_ = ":" + number;
    return true;
}

XvfbServer::~XvfbServer() {
    if (pid_ == 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}
