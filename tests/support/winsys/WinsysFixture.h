#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "winsys/api/Windows.h"
#include "winsys/control/WinsysControl.h"

// Each test starts from an empty desktop on a virtual clock, with one class "Probe"
// whose windows log the messages they get (by name where the test cares) into `log`.
class WinsysTest : public ::testing::Test {
public:
    static std::vector<std::string>* log;
    static std::vector<UINT>* logged;  // the messages to log; empty: every named one

protected:
    void SetUp() override;
    void TearDown() override;

    // A window of class "Probe"; the default procedure answers what the log does not.
    HWND MakeWindow(DWORD style, int x, int y, int width, int height, HWND parent = nullptr,
                    DWORD exStyle = 0, LPCSTR className = "Probe");
    // Messages logged since the last call, as names (or hexadecimal numbers), with the
    // window's text before a colon when it has one.
    std::vector<std::string> TakeLog();
    // From now on only these messages are logged; the log starts empty.
    static void LogOnly(std::vector<UINT> messages);
    static void Click(int x, int y, MouseButton button = MouseButton::Left);
    static void PressKey(int virtualKey);
    // Runs the queue until it is empty: dispatches everything, then answers.
    static void Pump();
};
