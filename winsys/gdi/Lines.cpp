/*
 * Draws lines with a device context's pen, and sets, reads or walks single pixels. LineTo and
 * Polyline share one route: the pen is realized once, points are turned into device coordinates,
 * and a LinePainter takes the segments in order, carrying the dash phase from one to the next.
 * One-pixel pens paint at once, while wide pens gather their coverage and paint it when the
 * painter is destroyed.
 */
#include "winsys/gdi/Lines.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// On and off runs of the dashed styles, in pixels.
const std::vector<int>& DashRuns(int style) {
    static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6},
        dashDotDot{9, 3, 3, 3, 3, 3}, none{};
    switch (style) {
        case PS_DASH:
            return dash;
        case PS_DOT:
            return dot;
        case PS_DASHDOT:
            return dashDot;
        case PS_DASHDOTDOT:
            return dashDotDot;
        default:
            return none;
    }
}

// Even runs are drawn and odd ones are gaps. With {18, 6}, phase 20 lies 2 pixels into the gap and
// phase 24 starts over. The list must not be empty, as the total divides the phase.
bool DashOn(const std::vector<int>& runs, int phase) {
    int total = 0;
    for (int run : runs) total += run;
    int position = phase % total;
    for (size_t i = 0; i < runs.size(); i++) {
        if (position < runs[i]) return i % 2 == 0;
        position -= runs[i];
    }
    return true;
}

BOOL DrawPolyline(HDC dc, const POINT* points, int count, bool fromPosition) {
    DrawTarget target(dc);
    if (!target.Valid() || count < (fromPosition ? 1 : 2) || !points) return FALSE;
    // Declared after the target, so it is destroyed first and its last Flush still has a target to
    // paint on.
    LinePainter painter(target, RealizePen(target));
    POINT last = fromPosition ? target.DC()->state.position : points[0];
    for (int i = fromPosition ? 0 : 1; i < count; i++) {
        painter.Segment(target.ToDevice(last.x, last.y), target.ToDevice(points[i].x, points[i].y));
        last = points[i];
    }
    return TRUE;
}

}  // namespace

PenPaint RealizePen(const DrawTarget& target) {
    PenPaint pen;
    const DcState& state = target.State();
    PenObject* object = FindPen(state.pen);
    // The pen stays invisible: segments then paint nothing, yet the call succeeds and LineTo still
    // moves the position.
    if (!object || object->style == PS_NULL) return pen;
    pen.visible = true;
    pen.style = object->width > 1 ? PS_SOLID : object->style;
    pen.width = object->width;
    pen.value = target.ValueOf(object->color);
    pen.gap = target.ValueOf(state.bkColor);
    pen.gapOpaque = state.bkMode == OPAQUE;
    pen.rop = Rop2Index(state.rop2);
    return pen;
}

void LinePainter::AddStamp(PixelSet* set, int32_t x, int32_t y, int width) {
    // An even width has no middle pixel, so its disc is centred half a pixel on. Width 2 skips row
    // -1 and covers columns 0 to 1 in rows 0 and 1, a 2 x 2 square. The 1e-9 below keeps rounding
    // errors from dropping an edge pixel that lies exactly on the circle.
    double centre = width % 2 == 0 ? 0.5 : 0.0;
    double radius = width / 2.0;
    for (int32_t j = -(width / 2); j <= width / 2; j++) {
        double dy = j - centre;
        double half = radius * radius - dy * dy;
        if (half < 0) continue;
        int32_t reach = static_cast<int32_t>(std::floor(std::sqrt(half) + centre + 1e-9));
        int32_t from = static_cast<int32_t>(std::ceil(centre - std::sqrt(half) - 1e-9));
        set->Add(y + j, x + from, x + reach + 1);
    }
}

void LinePainter::Segment(POINT from, POINT to) {
    if (!pen_.visible) return;
    if (pen_.width > 1) {
        WalkLine(from.x, from.y, to.x, to.y,
                 [&](int32_t x, int32_t y) { AddStamp(&wide_, x, y, pen_.width); });
        // WalkLine leaves out the end point, so it gets its own disc; a line of no length still
        // paints one.
        AddStamp(&wide_, to.x, to.y, pen_.width);
        return;
    }
    const std::vector<int>& runs = DashRuns(pen_.style);
    Paint line = Paint::Solid(pen_.value), gap = Paint::Solid(pen_.gap);
    const auto paint = [&](int32_t x, int32_t y) {
        bool on = runs.empty() || DashOn(runs, phase_++);
        if (on || pen_.gapOpaque) FillSpan(target_, y, x, x + 1, on ? line : gap, pen_.rop);
    };
    if (from.x != to.x && from.y != to.y) return WalkLine(from.x, from.y, to.x, to.y, paint);
    // A level or upright line is walked only across the clip: the pixels beyond it cannot
    // show, and lines may run for tens of thousands of them. The dash still counts them.
    const bool upright = from.x == to.x;
    const RECT& clip = target_.ClipBounds();
    const int64_t start = upright ? from.y : from.x;
    const int64_t end = upright ? to.y : to.x;
    const int64_t low = upright ? clip.top : clip.left;
    const int64_t high = upright ? clip.bottom : clip.right;
    const int64_t length = end > start ? end - start : start - end;
    const int64_t step = end > start ? 1 : -1;
    // Pixel k of the walk lies at start + k * step.
    const int64_t first = std::clamp(step > 0 ? low - start : start - high + 1, int64_t{0}, length);
    // Together they bound the steps inside the clip. Going from 100 down to 0 with a clip of 20 to
    // 50, first is 51 (pixel 49) and last is 81, so the final pixel is 20. Never below first, so a
    // line outside the clip paints nothing.
    const int64_t last = std::clamp(step > 0 ? high - start : start - low + 1, first, length);
    // Kept within one period of the dash, so that it never overflows.
    const auto skip = [&](int64_t pixels) {
        if (runs.empty()) return;
        const int64_t period = std::accumulate(runs.begin(), runs.end(), int64_t{0});
        phase_ = static_cast<int>((phase_ % period + pixels % period) % period);
    };
    skip(first);
    for (int64_t k = first; k < last; ++k) {
        const auto at = static_cast<int32_t>(start + k * step);
        paint(upright ? from.x : at, upright ? at : from.y);
    }
    // Counts the undrawn rest, so the next segment's dash goes on as if the whole line had been
    // walked.
    skip(length - last);
}

void LinePainter::Flush() {
    wide_.Fill(target_, Paint::Solid(pen_.value), pen_.rop);
    // Emptied so that the destructor's Flush does not paint the same pixels again, which would
    // undo an inverting pen.
    wide_ = PixelSet();
}

BOOL LineTo(HDC dc, int x, int y) {
    POINT to{x, y};
    if (!DrawPolyline(dc, &to, 1, true)) return FALSE;
    // Moves only after a successful draw, and in logical coordinates, as DrawPolyline reads it.
    FindDC(dc)->state.position = to;
    return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
    return DrawPolyline(dc, points, count, false);
}

BOOL LineDDA(int x1, int y1, int x2, int y2, LINEDDAPROC proc, LPARAM data) {
    if (!proc) return FALSE;
    WalkLine(x1, y1, x2, y2, [&](int32_t x, int32_t y) { proc(x, y, data); });
    return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
    DrawTarget target(dc);
    if (!target.Valid()) return CLR_INVALID;
    POINT p = target.ToDevice(x, y);
    if (!target.Visible(p.x, p.y)) return CLR_INVALID;
    uint32_t value = target.ValueOf(color);
    target.Write(p.x, p.y, value);
    // The colour as the target can hold it, which may differ from the one asked for.
    return target.ColorOf(value);
}

COLORREF GetPixel(HDC dc, int x, int y) {
    DrawTarget target(dc);
    if (!target.Valid()) return CLR_INVALID;
    POINT p = target.ToDevice(x, y);
    if (!target.Visible(p.x, p.y)) return CLR_INVALID;
    return target.ColorOf(target.Read(p.x, p.y));
}
