/*
 * Computes the layout of a floating window's frame without touching a window: style, caption
 * height, caption boxes, hit codes, position and shortened title. The box and hit-test functions
 * share FloatingFrame and measure from the window's top left corner. HitTestFloatingFrame gets its
 * rectangles from ComputeCaptionBoxes, so a change to the boxes also moves the places that react
 * to the mouse. The windows4 flag selects between two caption layouts.
 */
#include "platform/palettes/FloatingGeometry.h"

#include "winsys/api/WinMessages.h"
#include "winsys/api/WinStyles.h"
#include "winsys/api/WinUser.h"

namespace {

constexpr int kCornerLength = 20;
constexpr int kWorkAreaInset = 8;

// The right and bottom edges are outside, so adjoining boxes never both claim a point and an empty
// rectangle contains none.
bool Inside(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

// Expects a point outside inner, which is why the last line can take the right edge for granted.
// Corners reach 20 pixels along each side: with inner.left at 4, a point above inner at x = 23 is
// the top left corner and at x = 24 the top edge.
LRESULT HitFrameEdge(const RECT& inner, POINT point) {
    const bool nearLeft = point.x < inner.left + kCornerLength;
    const bool nearRight = point.x > inner.right - kCornerLength;
    if (point.y < inner.top) return nearLeft ? HTTOPLEFT : nearRight ? HTTOPRIGHT : HTTOP;
    if (point.y >= inner.bottom)
        return nearLeft ? HTBOTTOMLEFT : nearRight ? HTBOTTOMRIGHT : HTBOTTOM;
    const bool nearTop = point.y < inner.top + kCornerLength;
    const bool nearBottom = point.y > inner.bottom - kCornerLength;
    if (point.x < inner.left) return nearTop ? HTTOPLEFT : nearBottom ? HTBOTTOMLEFT : HTLEFT;
    return nearTop ? HTTOPRIGHT : nearBottom ? HTBOTTOMRIGHT : HTRIGHT;
}

}  // namespace

int ComputeCaptionHeight(bool hasCaption, int captionMetric, int borderHeight, bool windows4) {
    if (!hasCaption) return 0;
    // Multiplying before dividing keeps the precision: a metric of 19 and a border of 1 give 1080
    // / 100 = 10, or 12 with windows4.
    return (captionMetric + borderHeight) * 54 / 100 + (windows4 ? 2 : 0);
}

DWORD ComputeFloatingStyle(const NativeWindowSpec& spec, bool hasCaption, bool windows4) {
    DWORD style = WS_POPUP | (hasCaption ? WS_CAPTION : WS_BORDER);
    // With windows4 even a fixed-size window gets the thick frame, so the style alone doesn't mean
    // resizable; the hit test checks that separately.
    if (spec.resizable || windows4) style |= WS_THICKFRAME;
    if (spec.hasZoomBox) style |= WS_MAXIMIZEBOX;
    if (spec.hasCloseBox && !(windows4 && !spec.floatable && !spec.hasZoomBox)) style |= WS_SYSMENU;
    return style;
}

CaptionBoxes ComputeCaptionBoxes(const FloatingFrame& frame, int windowWidth) {
    CaptionBoxes boxes;
    const int height = frame.captionHeight;
    if (height <= 0) return boxes;
    const RECT caption{frame.frameWidth, frame.frameHeight, windowWidth - frame.frameWidth,
                       frame.frameHeight + height};
    boxes.caption = caption;
    if (frame.windows4) {
        boxes.menu = {caption.left + 1, caption.top + 1, caption.left + 1 + height,
                      caption.bottom - 1};
        boxes.close = {caption.right - height, caption.top, caption.right, caption.bottom};
        // The zoom box ends where the close box begins: for a width of 200, a frame of 4 and a
        // height of 12, close spans 184 to 196 and zoom 172 to 184.
        boxes.zoom = {boxes.close.left - height, caption.top, boxes.close.right - height,
                      caption.bottom};
    } else {
        boxes.menu = {caption.left - 1, caption.top - 1, caption.left - 1 + height, caption.bottom};
        boxes.zoom = {caption.right - height, caption.top - 1, caption.right + 1, caption.bottom};
    }
    return boxes;
}

std::optional<LRESULT> HitTestFloatingFrame(const FloatingFrame& frame, SIZE window, POINT point) {
    const RECT inner{frame.frameWidth, frame.frameHeight, window.cx - frame.frameWidth,
                     window.cy - frame.frameHeight};
    if (Inside(inner, point)) {
        const CaptionBoxes boxes = ComputeCaptionBoxes(frame, window.cx);
        // The boxes lie within the caption, so they must be tried before it or HTCAPTION would
        // hide them.
        if ((frame.style & WS_SYSMENU) != 0 && Inside(boxes.menu, point)) return HTSYSMENU;
        if (frame.hasCloseBox && Inside(boxes.close, point)) return HTCLOSE;
        if ((frame.style & WS_MAXIMIZEBOX) != 0 && Inside(boxes.zoom, point)) return HTMAXBUTTON;
        if (Inside(boxes.caption, point)) return HTCAPTION;
        // No value means the point is in the content, leaving the answer to the caller.
        return std::nullopt;
    }
    if (!frame.resizable || frame.docked || (frame.style & WS_THICKFRAME) == 0) return HTNOWHERE;
    return HitFrameEdge(inner, point);
}

RECT WorkAreaBesideTaskbar(const RECT& screen, const RECT& taskbar) {
    RECT area = screen;
    RECT covered{};
    if (IntersectRect(&covered, &screen, &taskbar)) {
        // The side the taskbar leaves free tells where it is docked. On a 1024 x 768 screen, one
        // covering 740 to 768 sets the bottom to 740, and the inset then gives (8, 8, 1016, 732).
        if (covered.top > screen.top)
            area.bottom = covered.top;
        else if (covered.bottom < screen.bottom)
            area.top = covered.bottom;
        else if (covered.left > screen.left)
            area.right = covered.left;
        else
            area.left = covered.right;
    }
    InflateRect(&area, -kWorkAreaInset, -kWorkAreaInset);
    return area;
}

// Moves the rectangle without resizing it. Sideways it acts only when the rectangle is wholly
// outside, and brings it just up to the border: with area.right at 1016, a left edge of 1100
// becomes 1016. Vertically only the top edge counts, so the bottom may hang below the area.
void KeepInWorkArea(const RECT& area, RECT* rect) {
    if (rect->left >= area.right) OffsetRect(rect, area.right - rect->left, 0);
    if (rect->right <= area.left) OffsetRect(rect, area.left - rect->right, 0);
    if (rect->top > area.bottom || rect->top < area.top)
        OffsetRect(rect, 0, (rect->top > area.bottom ? area.bottom : area.top) - rect->top);
}

// Drops bytes from the end until the text and the dots fit. At 6 units a character and a width of
// 60, a title of 12 keeps 7, since 42 + 18 = 60. One byte always stays of a title that had any, so
// the result can still exceed a very narrow area.
std::string FitTitle(const std::string& title, int areaWidth,
                     const std::function<int(const std::string&)>& measure) {
    if (measure(title) <= areaWidth) return title;
    const int ellipsis = measure("...");
    std::string fitted = title;
    while (fitted.size() > 1 && measure(fitted) + ellipsis > areaWidth) fitted.pop_back();
    return fitted + "...";
}
