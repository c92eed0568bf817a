#pragma once
#include <vector>

#include "winsys/api/WinUser.h"

// Internal to winsys: the system's control classes, registered with "MDICLIENT" and, like
// it, kept when the program's classes are reset.
struct SystemClass {
    const char* name;
    WNDPROC procedure;
    UINT style;
    int windowExtra;
    LPCSTR cursor;  // a standard cursor
};

const std::vector<SystemClass>& ControlClasses();
