#pragma once
#include "winsys/api/WinDef.h"

// The windows of the platform shell that the toolbox works with: the multiple-document
// frame window and its client window. The shell names them once it has made them; both
// are null before.
void SetShellWindows(HWND frame, HWND mdiClient);
HWND GetFrameWindow();
HWND GetMDIClientWindow();

// The program's own instance.
HINSTANCE GetProgramInstance();
