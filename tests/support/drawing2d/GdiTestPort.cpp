/*
 * Turns recorded paths into GDI polygons and draws them on the canvas. BeginPath notes the style
 * and where the path's calls start, EndPath flattens those calls into points_ and counts_, and
 * Paint draws and empties both. Inside a compound path the painting waits for EndGroup, so its
 * outlines collect first and are drawn with the style of the last path begun.
 */
#include "tests/support/drawing2d/GdiTestPort.h"

#include <cmath>

namespace test_support {

namespace {

COLORREF ColourRef(const ColorValue& colour) {
    uint16_t r, g, b;
    colour.GetRGB16(&r, &g, &b);
    // Keeps the high byte of each 16-bit channel: 0x80FF becomes 0x80.
    return RGB(r >> 8, g >> 8, b >> 8);
}

}  // namespace

void GdiTestPort::BeginGroup(const TShapeAttributes& attributes) {
    groupTypes_.push_back(attributes.type);
    DeviceTestPort::BeginGroup(attributes);
}

void GdiTestPort::EndGroup() {
    if (!groupTypes_.empty() && groupTypes_.back() == TShapeAttributes::kCompoundPath) Paint();
    groupTypes_.pop_back();
    DeviceTestPort::EndGroup();
}

void GdiTestPort::BeginPath(const FixedVector2& start, const TPaintStyle& style) {
    style_ = style;
    // Taken before the base class records BeginPath, so that call is the first of the slice.
    pathStart_ = calls.size();
    DeviceTestPort::BeginPath(start, style);
}

void GdiTestPort::EndPath() {
    // Copied before the base class records EndPath, which DeviceOutline would otherwise handle as
    // a curve.
    std::vector<PortCall> path(calls.begin() + static_cast<std::ptrdiff_t>(pathStart_),
                               calls.end());
    DeviceTestPort::EndPath();
    const auto outline = DeviceOutline(path);
    for (const auto& [x, y] : outline)
        points_.push_back({static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))});
    counts_.push_back(static_cast<INT>(outline.size()));
    // The innermost group decides: a plain group nested in a compound path paints at once.
    if (groupTypes_.empty() || groupTypes_.back() != TShapeAttributes::kCompoundPath) Paint();
}

void GdiTestPort::Paint() {
    HDC dc = canvas_.dc();
    if (style_.hasFill && !points_.empty()) {
        HBRUSH brush = CreateSolidBrush(ColourRef(style_.fillColour));
        HGDIOBJ oldBrush = SelectObject(dc, ToGdiObject(brush));
        // Without the null pen, PolyPolygon would also outline the shape with the pen currently
        // selected.
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
        SetPolyFillMode(dc, ALTERNATE);
        PolyPolygon(dc, points_.data(), counts_.data(), static_cast<int>(counts_.size()));
        // GDI objects must be deselected before they are deleted, so the old ones go back first.
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(ToGdiObject(brush));
    }
    if (style_.hasStroke) {
        HPEN pen = CreatePen(PS_SOLID, 1, ColourRef(style_.strokeColour));
        HGDIOBJ oldPen = SelectObject(dc, ToGdiObject(pen));
        const POINT* start = points_.data();
        for (INT count : counts_) {
            // Polyline does not join the last point to the first, so an open path keeps an open
            // stroke, while its fill is closed.
            Polyline(dc, start, count);
            start += count;
        }
        SelectObject(dc, oldPen);
        DeleteObject(ToGdiObject(pen));
    }
    points_.clear();
    counts_.clear();
}

}  // namespace test_support
