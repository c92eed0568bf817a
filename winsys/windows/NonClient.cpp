/*
 * Works out, hit-tests and paints the standard window frame: border, caption, menu row and scroll
 * bar strips. BorderThickness feeds StandardFrame, whose insets StandardClientRect takes off the
 * window rectangle to get the client area. StandardHitTest and PaintFrame then start from the
 * rectangles stored in the window's record, so they depend on that layout having been done. Sizes
 * come from GetSystemMetrics at each call, and layout, hit test and painting have to use the same
 * ones to agree.
 */
#include "winsys/windows/NonClient.h"

#include "winsys/menus/MenuLayout.h"
#include "winsys/menus/MenuPainting.h"

namespace {

bool HasCaption(DWORD style) {
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set; a test for
    // nonzero would give a caption to a window with a plain border.
    return (style & WS_CAPTION) == WS_CAPTION;
}

bool HasMenuBar(const Window& window) {
    // For a child window Win32 uses the menu argument as a control identifier, so WS_CHILD rules
    // out a menu bar.
    return (window.style & WS_CHILD) == 0 && window.menu != nullptr;
}

int CaptionHeight(DWORD exStyle) {
    return GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) != 0 ? SM_CYSMCAPTION : SM_CYCAPTION);
}

}  // namespace

SIZE BorderThickness(DWORD style, DWORD exStyle) {
    // Only the first matching frame style counts, then the edge styles add to it. With SM_CXFRAME
    // at 4 and SM_CXEDGE at 2, a sizable window with a client edge gets 6 on each side.
    int edge = 0;
    if ((style & WS_THICKFRAME) != 0)
        edge = GetSystemMetrics(SM_CXFRAME);
    else if ((style & WS_DLGFRAME) != 0 || (exStyle & WS_EX_DLGMODALFRAME) != 0)
        edge = GetSystemMetrics(SM_CXDLGFRAME);
    else if ((style & WS_BORDER) != 0)
        edge = GetSystemMetrics(SM_CXBORDER);
    if ((exStyle & WS_EX_CLIENTEDGE) != 0) edge += GetSystemMetrics(SM_CXEDGE);
    if ((exStyle & WS_EX_STATICEDGE) != 0) edge += GetSystemMetrics(SM_CXBORDER);
    return {edge, edge};
}

FrameInsets StandardFrame(DWORD style, DWORD exStyle, bool hasMenu) {
    SIZE border = BorderThickness(style, exStyle);
    // The border goes on all four sides; the other parts add to one side each. A border of 4, a
    // caption of 18 and a menu of 19 make a top inset of 41.
    FrameInsets insets{border.cx, border.cy, border.cx, border.cy};
    if (HasCaption(style)) insets.top += CaptionHeight(exStyle);
    if (hasMenu) insets.top += GetSystemMetrics(SM_CYMENU);
    if ((style & WS_VSCROLL) != 0) insets.right += GetSystemMetrics(SM_CXVSCROLL);
    if ((style & WS_HSCROLL) != 0) insets.bottom += GetSystemMetrics(SM_CYHSCROLL);
    return insets;
}

// A minimised window is all frame.
RECT StandardClientRect(const Window& window, const RECT& windowRect) {
    if ((window.style & WS_MINIMIZE) != 0)
        return {windowRect.left, windowRect.top, windowRect.left, windowRect.top};
    FrameInsets insets = StandardFrame(window.style, window.exStyle, HasMenuBar(window));
    RECT client{windowRect.left + insets.left, windowRect.top + insets.top,
                windowRect.right - insets.right, windowRect.bottom - insets.bottom};
    // A window smaller than its frame gets an empty client area, not an inverted one: from 100 to
    // 106 with insets of 4, left is 104 and right goes from 102 to 104.
    if (client.right < client.left) client.right = client.left;
    if (client.bottom < client.top) client.bottom = client.top;
    return client;
}

namespace {

// Expects a point already known to lie on the border. The corners reach along the sides: with a
// corner of 22, a point on the left border 10 below the top gives HTTOPLEFT, and one 30 below
// gives HTLEFT if the window is tall enough.
LRESULT SizingEdge(const RECT& rect, POINT point, int corner) {
    bool left = point.x < rect.left + corner, right = point.x >= rect.right - corner;
    bool top = point.y < rect.top + corner, bottom = point.y >= rect.bottom - corner;
    if (top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    return left ? HTLEFT : HTRIGHT;
}

LRESULT CaptionPart(const Window& window, const RECT& caption, POINT point) {
    int button = GetSystemMetrics(SM_CXSIZE);
    if ((window.style & WS_SYSMENU) == 0) return HTCAPTION;
    if (point.x < caption.left + button) return HTSYSMENU;
    // Buttons are counted from the right edge, one button width each. With a width of 18,
    // distances 1 to 18 are close, 19 to 36 maximise and 37 to 54 minimise. A missing box keeps
    // its slot, which then answers as caption.
    int fromRight = caption.right - point.x;
    if (fromRight <= button) return HTCLOSE;
    if (fromRight <= 2 * button)
        return (window.style & WS_MAXIMIZEBOX) != 0 ? HTMAXBUTTON : HTCAPTION;
    if (fromRight <= 3 * button)
        return (window.style & WS_MINIMIZEBOX) != 0 ? HTMINBUTTON : HTCAPTION;
    return HTCAPTION;
}

}  // namespace

LRESULT StandardHitTest(const Window& window, POINT point) {
    RECT rect = ScreenRect(window);
    if (!PtInRect(&rect, point)) return HTNOWHERE;
    if ((window.style & WS_MINIMIZE) != 0) return HTCAPTION;
    POINT origin = ClientOriginOnScreen(window);
    // Only the size is taken from the record's client rectangle; its position is replaced by the
    // screen origin to match the point.
    RECT client{origin.x, origin.y, origin.x + (window.client.right - window.client.left),
                origin.y + (window.client.bottom - window.client.top)};
    if (PtInRect(&client, point)) return HTCLIENT;
    // The client and static edges are left out, because they lie inside the sizing border and must
    // not answer as part of it.
    SIZE border =
        BorderThickness(window.style, window.exStyle & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
    RECT inner = rect;
    InflateRect(&inner, -border.cx, -border.cy);
    if (!PtInRect(&inner, point)) {
        if ((window.style & WS_THICKFRAME) == 0) return HTBORDER;
        return SizingEdge(rect, point, GetSystemMetrics(SM_CYCAPTION) + border.cy);
    }
    if (HasCaption(window.style) && point.y < inner.top + CaptionHeight(window.exStyle)) {
        RECT caption{inner.left, inner.top, inner.right, inner.top + CaptionHeight(window.exStyle)};
        return CaptionPart(window, caption, point);
    }
    if (HasMenuBar(window) && point.y < client.top && point.x >= client.left &&
        point.x < client.right && point.y >= client.top - GetSystemMetrics(SM_CYMENU))
        return HTMENU;
    if ((window.style & WS_VSCROLL) != 0 && point.x >= client.right && point.y >= client.top &&
        point.y < client.bottom)
        return HTVSCROLL;
    if ((window.style & WS_HSCROLL) != 0 && point.y >= client.bottom && point.x >= client.left &&
        point.x < client.right)
        return HTHSCROLL;
    // What no test claimed, such as the corner where two scroll bars meet, counts as border.
    return HTBORDER;
}

namespace {

void FillWithSystemColour(HDC dc, const RECT& rect, int colour) {
    if (!IsRectEmpty(&rect)) FillRect(dc, &rect, GetSysColorBrush(colour));
}

// The border in the frame colour with a dark outer line, and the caption bar in the active
// or inactive caption colour with the window's title.
void PaintFrame(HWND window) {
    const Window* record = LookupWindowRecord(window);
    if (record == nullptr) return;
    const SIZE border = BorderThickness(record->style, record->exStyle);
    const bool caption = HasCaption(record->style);
    if (border.cx == 0 && !caption) return;
    const RECT whole{0, 0, record->rect.right - record->rect.left,
                     record->rect.bottom - record->rect.top};
    // A window DC has its origin at the window's top left corner, so the stored rectangles are
    // shifted by it. A window at (100, 50) whose client area starts at (104, 72) gets a client
    // corner of (4, 22).
    const RECT client{
        record->client.left - record->rect.left, record->client.top - record->rect.top,
        record->client.right - record->rect.left, record->client.bottom - record->rect.top};
    HDC dc = GetWindowDC(window);
    const int frameColour = record->captionActive ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER;
    // Four strips surround the client area without touching it: top and bottom run the full width,
    // and the sides fill the height between them.
    FillWithSystemColour(dc, {whole.left, whole.top, whole.right, client.top}, frameColour);
    FillWithSystemColour(dc, {whole.left, client.bottom, whole.right, whole.bottom}, frameColour);
    FillWithSystemColour(dc, {whole.left, client.top, client.left, client.bottom}, frameColour);
    FillWithSystemColour(dc, {client.right, client.top, whole.right, client.bottom}, frameColour);
    FrameRect(dc, &whole, GetSysColorBrush(COLOR_WINDOWFRAME));
    if (caption) {
        RECT bar{border.cx, border.cy, whole.right - border.cx,
                 border.cy + CaptionHeight(record->exStyle)};
        FillWithSystemColour(dc, bar,
                             record->captionActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(
            dc, GetSysColor(record->captionActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        HGDIOBJ font = SelectMenuFont(dc);
        bar.left += GetSystemMetrics(SM_CXEDGE) * 2;
        // DT_NOPREFIX shows an ampersand in the title as it is, and a title too long for the bar
        // ends in an ellipsis.
        DrawTextA(dc, record->text.c_str(), static_cast<int>(record->text.size()), &bar,
                  DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
        // The earlier font goes back into the DC before it is released.
        SelectObject(dc, font);
    }
    ReleaseDC(window, dc);
}

}  // namespace

void PaintNonClientArea(HWND window) {
    // The frame comes first, because its top strip reaches down to the client area and would paint
    // over the menu bar.
    PaintFrame(window);
    PaintMenuBar(window);
}
