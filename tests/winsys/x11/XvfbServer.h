#pragma once
#include <sys/types.h>

#include <string>

// A private X server for tests: Xvfb on a display number it finds free itself, gone when
// the object goes. It keeps running between clients (a reset would refuse the next test's
// connection for a moment).
class XvfbServer {
public:
    XvfbServer() = default;
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    ~XvfbServer();

    // Starts the server and waits until it takes clients; false with the reason otherwise.
    bool Start(std::string& error);
    // The display name, ":N", once started.
    const std::string& Name() const { return name_; }
    // Runs openbox on the started server and waits until it manages windows; false with
    // the reason otherwise. It goes with the server.
    bool StartWindowManager(std::string& error);

private:
    pid_t pid_ = 0;
    pid_t managerPid_ = 0;
    std::string name_;
};
