#pragma once
#include <functional>
#include <string>
#include <vector>

#include "tests/support/winsys/WinsysFixture.h"

// A borderless top-level "Host" window at the screen's origin (client and screen
// coordinates agree) that records what its controls tell it. Owner-drawn items are
// measured and drawn by the test's functions when set.
class ControlsTest : public WinsysTest {
public:
    struct Heard {
        UINT message;
        WORD code;  // notification or scroll code
        WORD id;    // control ID; the position for scroll messages
        HWND from;
    };
    static std::vector<Heard> heard;
    static std::function<void(MEASUREITEMSTRUCT&)> measure;
    static std::function<void(const DRAWITEMSTRUCT&)> draw;
    static std::function<void(const Heard&)> onCommand;  // after a WM_COMMAND is recorded
    static std::function<void(const Heard&)> onScroll;   // after a scroll message is recorded

protected:
    void SetUp() override;
    void TearDown() override;

    HWND Make(LPCSTR className, LPCSTR text, DWORD style, int x, int y, int width, int height,
              int id, DWORD exStyle = 0);
    // The codes heard with one message, in order.
    static std::vector<WORD> Codes(UINT message);
    static std::vector<std::string> Notifications();  // "id:code" of WM_COMMAND
    static COLORREF Pixel(int x, int y);              // of the host's surface
    // Presses at a point, then runs each step as the next scripted input.
    static void PressAt(int x, int y);
    static void ReleaseAt(int x, int y);
    static void TypeText(const std::string& text);
    static void WithKey(int modifier, int key);
    static std::string TextOf(HWND window);
    static void SavePng(const char* name);

    static HWND host;
};
