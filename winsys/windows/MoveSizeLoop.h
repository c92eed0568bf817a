#pragma once
#include "winsys/api/WinUser.h"

// Internal to winsys: the default window procedure's move and size loop.

// The system command a left press at the hit code starts (SC_MOVE with HTCAPTION, SC_SIZE
// with the edge's WMSZ_ code), or 0 for a hit that starts neither.
WPARAM MoveSizeCommandForHit(LRESULT hit);
// SC_MOVE and SC_SIZE: moves or sizes the window with the mouse until the button is released
// (Return keeps the place, Escape goes back to where it started). With no hit in the
// command's low bits, as from the window menu, the arrow keys move it, and for a size the
// first arrow chooses the edge. The window follows at once (full-window drag). A press on a
// top-level window is handed to the display's window manager where it takes it.
void RunMoveSizeLoop(HWND window, WPARAM command);
