#pragma once
#include "winsys/control/WindowHost.h"

// Internal to winsys: the installed host, or the headless one.
WindowHost& CurrentHost();
// Whether a display host is installed (else winsys runs headless).
bool IsHostInstalled();
// Runs the next scripted input step; false when none is left.
bool RunNextScriptStep();
