#pragma once
#include "foundation/geometry/ShortRect.h"
#include "winsys/api/WinUser.h"

class RFileSpec;

// The shell's process-wide values: window procedures reach them without a shell object.
// The frame and MDI client handles are kept with the toolbox (ShellWindows.h).
struct ShellState {
    HINSTANCE instance = nullptr;
    int showCommand = 0;
    RFileSpec* programFile = nullptr;
    RFileSpec* programFolder = nullptr;
    ShortRect frameRect;
    ShortRect defaultFrameRect;
    HBRUSH backgroundBrush = nullptr;
    HHOOK messageFilterHook = nullptr;
    // Set when the application moved the document area during a frame resize.
    bool marginsApplied = false;
};

ShellState& GetShellState();
