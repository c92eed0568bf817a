/*
 * Paints a raised frame over the border of a window, using the window's own device context.
 * PaintThreeDFrame first fills the four border strips with the button face colour, then draws
 * three nested outlines on them: black outside, a raised bevel one pixel further in and a sunken
 * one around the caption. The fill has to come first, since it would cover the lines.
 */
#include "platform/windowprocs/WindowProcedures.h"
#include "winsys/api/WinGDI.h"
#include "winsys/api/WinStyles.h"
#include "winsys/api/WinUser.h"

namespace {

// One line in a system colour, from (x1, y1) to (x2, y2) without the last point.
void DrawLine(HDC dc, COLORREF color, int x1, int y1, int x2, int y2) {
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HPEN previous = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    // A pen cannot be deleted while it is selected, so the previous one goes back first.
    SelectObject(dc, previous);
    DeleteObject(ToGdiObject(pen));
}

// Light along the top and left edges, dark along the bottom and right ones.
void DrawBevel(HDC dc, const RECT& rect, COLORREF light, COLORREF dark) {
    // Each line starts at the corner pixel that the line before it leaves out. For a rectangle
    // 0..10 the left line covers y 9 to 1, the top x 0 to 8, the right y 0 to 8 and the bottom x 9
    // to 1.
    DrawLine(dc, light, rect.left, rect.bottom - 1, rect.left, rect.top);
    DrawLine(dc, light, rect.left, rect.top, rect.right - 1, rect.top);
    DrawLine(dc, dark, rect.right - 1, rect.top, rect.right - 1, rect.bottom - 1);
    DrawLine(dc, dark, rect.right - 1, rect.bottom - 1, rect.left, rect.bottom - 1);
}

void FillBorderStrips(HDC dc, const RECT& outer, int side, int topBottom) {
    // A system brush belongs to Windows and is not deleted here.
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    const RECT strips[] = {{0, 0, side, outer.bottom},
                           {outer.right - side, 0, outer.right, outer.bottom},
                           {0, 0, outer.right, topBottom},
                           {0, outer.bottom - topBottom, outer.right, outer.bottom}};
    for (const RECT& strip : strips) FillRect(dc, &strip, face);
}

}  // namespace

void PaintThreeDFrame(HWND window) {
    RECT bounds;
    if (!GetWindowRect(window, &bounds)) return;
    HDC dc = GetWindowDC(window);
    if (dc == nullptr) return;
    // The window device context has its origin at the window's top left corner, so the screen
    // rectangle is reduced to its size.
    const RECT outer{0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top};
    const bool sizing = (GetWindowLongA(window, GWL_STYLE) & WS_THICKFRAME) != 0;
    const bool maximised = IsZoomed(window) != FALSE;
    const int side = sizing ? GetSystemMetrics(SM_CXFRAME) : 6;
    const int topBottom = GetSystemMetrics(SM_CYFRAME) + 1;
    FillBorderStrips(dc, outer, side, topBottom);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    DrawBevel(dc, outer, 0, 0);
    DrawBevel(dc, {1, 1, outer.right - 1, outer.bottom - 1}, highlight, shadow);
    // The caption sits inside the border, or inside the frame unless the window is maximised.
    const int edgeX = maximised ? GetSystemMetrics(SM_CXBORDER) : GetSystemMetrics(SM_CXFRAME);
    const int edgeY = maximised ? GetSystemMetrics(SM_CYBORDER) : GetSystemMetrics(SM_CYFRAME);
    const RECT caption{edgeX - 1, edgeY - 1, outer.right - edgeX + 1,
                       edgeY + GetSystemMetrics(SM_CYCAPTION)};
    // Shadow and highlight change places here, which makes the caption look sunken.
    DrawBevel(dc, caption, shadow, highlight);
    ReleaseDC(window, dc);
}
