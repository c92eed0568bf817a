#pragma once
#include <X11/Xlib.h>

#include <array>

// Internal to winsys: the pointer and the keyboard of an X display as winsys input,
// through the injection functions, so that it is routed as scripted input is. Pointer
// positions are root coordinates, which are winsys's screen coordinates.
class X11Input {
public:
    explicit X11Input(Display* display);

    // Answers whether the event was pointer or keyboard input, now injected.
    bool Handle(XEvent& event);

private:
    void Key(XKeyEvent& key, bool down);
    void Button(const XButtonEvent& button, bool down);
    bool IsRepeatedPress(const XKeyEvent& release);
    void ReleaseKeysUpOnTheServer();

    Display* display_;
    // The virtual key each X key code went down as (0: none, or typed as a character).
    std::array<int, 256> pressed_{};
};
