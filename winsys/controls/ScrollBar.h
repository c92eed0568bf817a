#pragma once
#include "winsys/controls/Control.h"

// Internal to winsys: the class procedure of "SCROLLBAR", horizontal or vertical (SBS_VERT).
// A press on an arrow or a page area sends its SB_ code to the parent at once and again
// while the button stays down on it (after a delay, then at a steady rate on the clock);
// a press on the thumb drags it, sending SB_THUMBTRACK with each new position and
// SB_THUMBPOSITION at the release. SB_ENDSCROLL ends every press. The bar does not move
// its own position: the parent sets it. With nothing to scroll it shows no thumb and
// ignores presses.
LRESULT SystemScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
