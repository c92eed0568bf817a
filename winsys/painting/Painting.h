#pragma once
#include "winsys/windows/WindowRecords.h"

// Internal to winsys: update regions and surfaces.

// Adds a client-area rectangle (null: the whole client area) to the window's update
// region; windows without WS_CLIPCHILDREN pass the part over their children on to them.
void InvalidateClientArea(HWND window, const RECT* rect, bool erase);
// The area a child window covered (or now covers) must be painted again by its parent.
void InvalidateUnderChild(const Window& child, const RECT& rectInParent);
// The window's frame is painted again at once (WM_NCPAINT).
void RedrawFrame(HWND window);
// The frame waits to be painted in turn with the update areas, parents before children,
// so that a parent's painting does not cover it again.
void InvalidateFrame(HWND window);
// The first window within the filter (null: any) that waits for WM_PAINT. The frames that
// wait before it on the way are painted.
HWND FindWindowToPaint(HWND filter);

// Shows what was drawn on any top-level surface since its last present. Drawing outside
// WM_PAINT (frames, a window's device context) reaches the display here: the message loop
// calls it whenever it finds nothing to do.
void PresentDrawnSurfaces();

void CreateSurface(Window& window);
void DestroySurface(Window& window);
void SurfaceGeometryChanged(Window& window);
