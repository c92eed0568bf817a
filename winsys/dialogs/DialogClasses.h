#pragma once
#include <vector>

#include "winsys/api/WinUser.h"

// Internal to winsys: the system classes of the dialog manager (the dialog class and the
// track-bar and up-down controls), registered with the system's own classes.
struct SystemClassDescription {
    const char* name;
    ATOM atom;  // 0 for one given at registration
    WNDPROC procedure;
    int windowExtra;
    int backgroundColour;  // a COLOR_ index, or -1 for none
};

const std::vector<SystemClassDescription>& DialogSystemClasses();

LRESULT TrackbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT UpDownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
