/*
 * Common ground for window controls: it ties a control object to its window, answers the messages
 * controls share and draws the edges and arrows they are made of. RunControl takes each window
 * message, finds the object in the window's extra bytes and passes the message to Handle, whose
 * base version deals with font, enabling, erasing and border and leaves the rest to
 * DefWindowProcA. The drawing helpers keep no state; the edge functions return the area left
 * inside, so that callers can go on drawing there.
 */
#include "winsys/controls/Control.h"

#include <algorithm>

// The extra character makes room for the terminator. The reported length may exceed what is
// copied, so the string is cut to the count GetWindowTextA returns.
std::string Control::Text() const {
    const int length = GetWindowTextLengthA(window_);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(window_, text.data(), length + 1)));
    return text;
}

void Control::Notify(WORD code) const {
    HWND parent = Parent();
    if (parent == nullptr) return;
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(Id()), code),
                 reinterpret_cast<LPARAM>(window_));
}

// The parent may set text colours in the DC and return a brush; an answer of 0, or no parent,
// falls back to the system's default for that message.
HBRUSH Control::AskColours(HDC dc, UINT message) const {
    HWND parent = Parent();
    LRESULT answer = parent != nullptr ? SendMessageA(parent, message, reinterpret_cast<WPARAM>(dc),
                                                      reinterpret_cast<LPARAM>(window_))
                                       : 0;
    if (answer == 0)
        answer = DefWindowProcA(window_, message, reinterpret_cast<WPARAM>(dc),
                                reinterpret_cast<LPARAM>(window_));
    return reinterpret_cast<HBRUSH>(answer);
}

// Returns the previously selected object, which the caller must select back before giving up the
// DC.
HGDIOBJ Control::SelectFont(HDC dc) const {
    return SelectObject(dc,
                        font_ != nullptr ? ToGdiObject(font_) : GetStockObject(DEFAULT_GUI_FONT));
}

// winsys draws no frames; a control's border is part of its look.
void Control::PaintBorder() const {
    RECT rect;
    GetWindowRect(window_, &rect);
    // A window DC has its origin at the window's own corner, so the screen rectangle is moved to
    // 0,0.
    OffsetRect(&rect, -rect.left, -rect.top);
    HDC dc = GetWindowDC(window_);
    if ((GetWindowLongA(window_, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0)
        rect = DrawSunkenEdge(dc, rect);
    if ((Style() & WS_BORDER) != 0) FrameRect(dc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
    ReleaseDC(window_, dc);
}

void Control::Redraw() const {
    InvalidateRect(window_, nullptr, TRUE);
}

LRESULT Control::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETFONT:
            // Only the handle is kept; the font still belongs to the sender and must outlive its
            // use here.
            font_ = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam) != 0) Redraw();
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font_);
        case WM_ENABLE:
            Redraw();
            return 0;
        case WM_ERASEBKGND:
            return 1;  // each control paints its whole area
        case WM_NCPAINT:
            PaintBorder();
            return 0;
        default:
            return DefWindowProcA(window_, message, wParam, lParam);
    }
}

// The window must reserve pointer-sized extra bytes at offset 0. Messages that come before
// WM_NCCREATE find no object and get default handling. WM_NCDESTROY never reaches Handle, so a
// control can't do its cleanup there.
LRESULT RunControl(Control* (*make)(HWND), HWND window, UINT message, WPARAM wParam,
                   LPARAM lParam) {
    if (message == WM_NCCREATE && GetWindowLongPtrA(window, 0) == 0)
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(make(window)));
    auto* control = reinterpret_cast<Control*>(GetWindowLongPtrA(window, 0));
    if (control == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Cleared first, so that any later message finds no object instead of a deleted one.
        SetWindowLongPtrA(window, 0, 0);
        control->gone_ = true;
        const LRESULT answer = DefWindowProcA(window, message, wParam, lParam);
        if (control->depth_ == 0) delete control;
        return answer;
    }
    // Counts nested calls, since a handler may destroy its own window. WM_NCDESTROY then arrives
    // with depth 1 and only sets gone_; the object is deleted here once the outermost Handle has
    // returned and depth is back to 0.
    ++control->depth_;
    const LRESULT answer = control->Handle(message, wParam, lParam);
    if (--control->depth_ == 0 && control->gone_) delete control;
    return answer;
}

void FillWithColour(HDC dc, const RECT& rect, int colour) {
    FillRect(dc, &rect, GetSysColorBrush(colour));
}

namespace {

// Top and left in one colour, bottom and right in the other, one pixel wide.
void DrawBevel(HDC dc, const RECT& rect, int topLeft, int bottomRight) {
    if (rect.right - rect.left < 1 || rect.bottom - rect.top < 1) return;
    FillWithColour(dc, {rect.left, rect.top, rect.right, rect.top + 1}, topLeft);
    FillWithColour(dc, {rect.left, rect.top, rect.left + 1, rect.bottom}, topLeft);
    // Drawn last, so the top right and bottom left corner pixels take the second colour.
    FillWithColour(dc, {rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottomRight);
    FillWithColour(dc, {rect.right - 1, rect.top, rect.right, rect.bottom}, bottomRight);
}

RECT Inside(RECT rect, int by) {
    InflateRect(&rect, -by, -by);
    return rect;
}

}  // namespace

RECT DrawRaisedEdge(HDC dc, const RECT& rect) {
    DrawBevel(dc, rect, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
    DrawBevel(dc, Inside(rect, 1), COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
    return Inside(rect, 2);
}

RECT DrawSunkenEdge(HDC dc, const RECT& rect) {
    DrawBevel(dc, rect, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    DrawBevel(dc, Inside(rect, 1), COLOR_3DDKSHADOW, COLOR_3DLIGHT);
    return Inside(rect, 2);
}

// A highlight frame one pixel down and right of a shadow frame.
void DrawEtchedFrame(HDC dc, const RECT& rect) {
    DrawBevel(dc, {rect.left + 1, rect.top + 1, rect.right, rect.bottom}, COLOR_BTNHIGHLIGHT,
              COLOR_BTNHIGHLIGHT);
    // Drawn second, so shadow wins where the frames cross.
    DrawBevel(dc, {rect.left, rect.top, rect.right - 1, rect.bottom - 1}, COLOR_BTNSHADOW,
              COLOR_BTNSHADOW);
}

// Direction 0 points up, 1 down, 2 left, anything else right. In a 16 by 16 rectangle at 0,0 size
// is 4 and the centre 8,8: the up arrow fills rows 6 to 9 with widths 1, 3, 5 and 7.
void DrawArrow(HDC dc, const RECT& rect, int direction, int colour) {
    const int size = std::max<int>(2, std::min(rect.right - rect.left, rect.bottom - rect.top) / 4);
    const int centreX = (rect.left + rect.right) / 2;
    const int centreY = (rect.top + rect.bottom) / 2;
    for (int i = 0; i < size; ++i) {
        // Row i of the triangle, counted from its point.
        const int half = i;
        RECT line{};
        switch (direction) {
            case 0:
                line = {centreX - half, centreY - size / 2 + i, centreX + half + 1,
                        centreY - size / 2 + i + 1};
                break;
            case 1:
                line = {centreX - half, centreY + size / 2 - i, centreX + half + 1,
                        centreY + size / 2 - i + 1};
                break;
            case 2:
                line = {centreX - size / 2 + i, centreY - half, centreX - size / 2 + i + 1,
                        centreY + half + 1};
                break;
            default:
                line = {centreX + size / 2 - i, centreY - half, centreX + size / 2 - i + 1,
                        centreY + half + 1};
                break;
        }
        FillWithColour(dc, line, colour);
    }
}

int LineHeight(HDC dc) {
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    return metrics.tmHeight + metrics.tmExternalLeading;
}

int FontLineHeight(HWND window, HFONT font) {
    HDC dc = GetDC(window);
    HGDIOBJ previous =
        SelectObject(dc, font != nullptr ? ToGdiObject(font) : GetStockObject(DEFAULT_GUI_FONT));
    const int height = LineHeight(dc);
    // The font must be out of the DC before release, as the caller may delete it later.
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return height;
}
