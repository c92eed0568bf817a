#pragma once
#include <vector>

#include "winsys/api/WinGDI.h"

// Device contexts of windows. The window core answers where a window lies in its
// surface; GDI draws there and clips to it.

// Implemented by the window core: the window's client area (or, with wholeWindow, its
// whole window area, frame included) in the coordinates of the surface that
// GetWindowSurface gives for it. False for a window without a surface.
bool GetWindowSurfaceArea(HWND window, bool wholeWindow, RECT* area);
// Implemented by the window core: what other windows take from the window's drawing, in
// the same surface coordinates. Drawing stays inside every ancestor's client area (bounds)
// and outside the shown children of a WS_CLIPCHILDREN window and the shown siblings in
// front of each WS_CLIPSIBLINGS window on the way up (excluded). A window hidden below its
// top-level window, or one whose redraw is off on the way up, draws nothing (empty bounds).
void GetWindowDrawingClip(HWND window, RECT* bounds, std::vector<RECT>* excluded);

// A DC of the window's client area limited to the update area (client coordinates), for
// BeginPaint. Released with ReleaseDC.
HDC CreatePaintDC(HWND window, const RECT& updateBounds);
// The same for an update area given as a region (client coordinates); the region is
// copied.
HDC CreatePaintDCForRegion(HWND window, HRGN update);
