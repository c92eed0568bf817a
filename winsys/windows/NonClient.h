#pragma once
#include "winsys/windows/WindowRecords.h"

// Internal to winsys: the standard window frame that the default window procedure
// computes and hit-tests.
struct FrameInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

FrameInsets StandardFrame(DWORD style, DWORD exStyle, bool hasMenu);
// The client rectangle inside a window rectangle, both in the same coordinates.
RECT StandardClientRect(const Window& window, const RECT& windowRect);
// The standard hit-test answer for a screen point.
LRESULT StandardHitTest(const Window& window, POINT screenPoint);
// The thickness of the sizing or fixed border, without caption.
SIZE BorderThickness(DWORD style, DWORD exStyle);
// Paints what the default procedure draws of the frame: border, caption and menu bar.
void PaintNonClientArea(HWND window);
