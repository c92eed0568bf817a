// Closed shapes outlined with the pen and filled with the brush, under the DC's binary
// raster operation, and the rectangle helpers that use a brush directly.

#include <cmath>
#include <functional>
#include <numbers>

#include "winsys/api/WinUser.h"
#include "winsys/gdi/Lines.h"
#include "winsys/gdi/ShapeSpans.h"

namespace {

using ShapeFn = std::function<void(const RECT&, PixelSet*)>;

// Normalising comes after the mapping because the span code needs left < right and top < bottom in
// device space, whatever order the corners had in logical units.
RECT DeviceBox(const DrawTarget& target, int left, int top, int right, int bottom) {
    POINT a = target.ToDevice(left, top), b = target.ToDevice(right, bottom);
    RECT box{a.x, a.y, b.x, b.y};
    NormalizeRect(box);
    return box;
}

// Negative amounts shrink the rectangle, which is how the pen's inner edge is made from its outer
// one.
RECT Inflate(const RECT& r, int32_t before, int32_t after) {
    return RECT{r.left - before, r.top - before, r.right + after, r.bottom + after};
}

// The pen's ring and the inside it encloses; with a null pen only the inside, one pixel
// smaller on the right and bottom.
void ShapeParts(const RECT& box, const PenPaint& pen, int penStyle, const ShapeFn& shape,
                PixelSet* ring, PixelSet* inside) {
    if (!pen.visible) {
        shape(RECT{box.left, box.top, box.right - 1, box.bottom - 1}, inside);
        return;
    }
    // The pen straddles the box's edge pixels, with the odd pixel of an even width going right and
    // down: width 4 grows the box by 1 on the left and top and by 2 on the right and bottom.
    // PS_INSIDEFRAME keeps the outer edge on the box, so all the width goes inwards.
    int32_t w = pen.width;
    RECT outer = penStyle == PS_INSIDEFRAME ? box : Inflate(box, (w - 1) / 2, w - 1 - (w - 1) / 2);
    RECT inner = Inflate(outer, -w, -w);
    shape(outer, ring);
    shape(inner, inside);
    // Both shapes were filled solid, so taking the inner one away leaves the rim and makes the two
    // sets disjoint. A raster operation that depends on the destination then acts once on each
    // pixel.
    ring->Subtract(*inside);
}

// A pen handle that finds no object counts as PS_NULL.
int PenStyle(const DrawTarget& target) {
    PenObject* pen = FindPen(target.State().pen);
    return pen ? pen->style : PS_NULL;
}

// The inside uses the DC's raster operation and the ring the one realized with the pen. When no
// paint can be made from the brush, the inside is left as it was and the ring is still drawn.
void PaintParts(DrawTarget& target, const PixelSet& ring, const PixelSet& inside,
                const PenPaint& pen) {
    Paint brush;
    uint8_t rop = Rop2Index(target.State().rop2);
    if (Paint::FromBrush(target, target.State().brush, &brush)) inside.Fill(target, brush, rop);
    if (pen.visible) ring.Fill(target, Paint::Solid(pen.value), pen.rop);
}

// Common path of the closed shapes: map the box, realize the pen, split the shape into ring and
// inside, then paint. Callers set dashedPath only if their outline is the box itself, because the
// dashed branch walks its four sides.
BOOL DrawShape(HDC dc, int left, int top, int right, int bottom, const ShapeFn& shape,
               bool dashedPath) {
    DrawTarget target(dc);
    if (!target.Valid()) return FALSE;
    RECT box = DeviceBox(target, left, top, right, bottom);
    PenPaint pen = RealizePen(target);
    PixelSet ring, inside;
    bool dashed = pen.visible && pen.width == 1 && pen.style != PS_SOLID &&
                  pen.style != PS_INSIDEFRAME && dashedPath;
    ShapeParts(box, pen, PenStyle(target), shape, &ring, &inside);
    if (!dashed) {
        PaintParts(target, ring, inside, pen);
        return TRUE;
    }
    // The empty ring keeps the solid outline off the surface, since the painter draws the border
    // itself. The inside was still cut for a one-pixel pen, so the brush stays clear of the border
    // pixels.
    PaintParts(target, PixelSet(), inside, pen);
    LinePainter painter(target, pen);
    // The box is half-open but segments run through pixels, hence the - 1: a box [0, 10) has its
    // right side at x = 9.
    POINT corners[5] = {{box.left, box.top},
                        {box.right - 1, box.top},
                        {box.right - 1, box.bottom - 1},
                        {box.left, box.bottom - 1},
                        {box.left, box.top}};
    for (int i = 0; i < 4; i++) painter.Segment(corners[i], corners[i + 1]);
    return TRUE;
}

enum class ArcKind { Arc, Pie, Chord };

// Device y grows downwards, so it is negated to make angles grow counter-clockwise as seen on the
// surface; a point straight above the centre gives pi / 2.
double AngleOf(double x, double y, double cx, double cy) {
    return std::atan2(-(y - cy), x - cx);
}

// Brings an angle into [0, 2 pi). The remainder from fmod keeps the sign of its argument, so -pi /
// 2 has to be lifted to 3 pi / 2.
double Turn(double angle) {
    double t = std::fmod(angle, 2 * std::numbers::pi);
    return t < 0 ? t + 2 * std::numbers::pi : t;
}

// Builds the full ellipse first and then cuts it down: the ring to the pixels between the two
// radial directions, the inside according to kind. The points s and e give directions only and
// need not lie on the ellipse.
BOOL DrawArc(HDC dc, ArcKind kind, int left, int top, int right, int bottom, int xs, int ys, int xe,
             int ye) {
    DrawTarget target(dc);
    if (!target.Valid()) return FALSE;
    RECT box = DeviceBox(target, left, top, right, bottom);
    POINT s = target.ToDevice(xs, ys), e = target.ToDevice(xe, ye);
    PenPaint pen = RealizePen(target);
    PixelSet ring, inside;
    ShapeParts(box, pen, PenStyle(target), AddEllipse, &ring, &inside);
    double cx = (double(box.left) + box.right) / 2, cy = (double(box.top) + box.bottom) / 2;
    double a = (double(box.right) - box.left) / 2, b = (double(box.bottom) - box.top) / 2;
    double start = AngleOf(s.x + 0.5, s.y + 0.5, cx, cy),
           end = AngleOf(e.x + 0.5, e.y + 0.5, cx, cy);
    // The arc runs counter-clockwise from start to end: start 0 and end -pi / 2 sweep three
    // quarters of a turn. Equal directions give 0, which is taken as the whole ellipse.
    double sweep = Turn(end - start);
    if (sweep == 0) sweep = 2 * std::numbers::pi;
    // Measuring from start turns the test into a single comparison that also holds when the arc
    // crosses the angle where atan2 jumps from pi to -pi.
    auto onArc = [&](int32_t x, int32_t y) {
        return Turn(AngleOf(x + 0.5, y + 0.5, cx, cy) - start) <= sweep;
    };
    // Finds the pixel where the ray at this angle meets the ellipse. The factor 0.999 pulls the
    // point slightly inwards so that floor stays in the half-open box: with cx = 5 and a = 5,
    // angle 0 would give pixel 10, but 9.995 gives 9.
    auto rim = [&](double angle) {
        double c = std::cos(angle), sn = std::sin(angle);
        double t = 1 / std::sqrt((c / a) * (c / a) + (sn / b) * (sn / b));
        return POINT{static_cast<LONG>(std::floor(cx + t * c * 0.999)),
                     static_cast<LONG>(std::floor(cy - t * sn * 0.999))};
    };
    POINT ps = rim(start), pe = rim(start + sweep);
    POINT centre{static_cast<LONG>(std::floor(cx)), static_cast<LONG>(std::floor(cy))};
    // The pixels that pass go into a separate set, so the one being walked does not change until
    // the walk is done.
    auto keep = [&](PixelSet& set, const std::function<bool(int32_t, int32_t)>& test) {
        PixelSet kept;
        set.ForEach([&](int32_t y, int32_t x0, int32_t x1) {
            for (int32_t x = x0; x < x1; x++) {
                if (test(x, y)) kept.AddPixel(x, y);
            }
        });
        set = std::move(kept);
    };
    // Must come before any addLine call, because the straight sides go into the same ring and
    // would be cut by the angle test too.
    keep(ring, onArc);
    auto addLine = [&](POINT from, POINT to) {
        if (!pen.visible) return;
        auto visit = [&](int32_t x, int32_t y) { LinePainter::AddStamp(&ring, x, y, pen.width); };
        WalkLine(from.x, from.y, to.x, to.y, visit);
        // Stamps the end point explicitly, so the line reaches its last pixel whether or not
        // WalkLine visits it.
        visit(to.x, to.y);
    };
    if (kind == ArcKind::Arc) {
        PaintParts(target, ring, PixelSet(), pen);
        return TRUE;
    }
    if (kind == ArcKind::Pie) {
        keep(inside, onArc);
        addLine(centre, ps);
        addLine(centre, pe);
    } else {
        // Keep what lies on the arc's side of the chord, judged against the arc's middle.
        double ma = start + sweep / 2, mx = cx + a * std::cos(ma), my = cy - b * std::sin(ma);
        // Cross product with the line from ps to pe: zero on the line and of opposite sign on its
        // two sides. With ps (0, 0) and pe (4, 0), y = 2.5 gives 8 and y = -1.5 gives -8.
        auto sideOf = [&](double x, double y) {
            return double(pe.x - ps.x) * (y - (ps.y + 0.5)) -
                   double(pe.y - ps.y) * (x - (ps.x + 0.5));
        };
        double side = sideOf(mx, my);
        keep(inside, [&](int32_t x, int32_t y) { return sideOf(x + 0.5, y + 0.5) * side > 0; });
        addLine(ps, pe);
    }
    // ShapeParts separated only the curved rim; the straight sides were stamped across the inside
    // afterwards, so they are taken out here to keep the brush from painting under the pen.
    inside.Subtract(ring);
    PaintParts(target, ring, inside, pen);
    return TRUE;
}

BOOL BrushRect(HDC dc, const RECT* rect, HBRUSH brush, uint8_t rop) {
    DrawTarget target(dc);
    if (!target.Valid() || !rect) return FALSE;
    // This paint stays in use when brush is null, which suits raster operations that ignore the
    // pattern, as InvertRect's does.
    Paint paint = Paint::Solid(0);
    if (brush && !Paint::FromBrush(target, brush, &paint)) return FALSE;
    POINT a = target.ToDevice(rect->left, rect->top),
          b = target.ToDevice(rect->right, rect->bottom);
    FillDeviceRect(target, RECT{a.x, a.y, b.x, b.y}, paint, rop);
    return TRUE;
}

}  // namespace

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    auto shape = [](const RECT& box, PixelSet* set) {
        for (int32_t y = box.top; y < box.bottom; y++) set->Add(y, box.left, box.right);
    };
    return DrawShape(dc, left, top, right, bottom, shape, true);
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height) {
    // The pen's inner edge has corners smaller by the pen's width on each side; the
    // one-pixel trim of a null pen keeps the corner size.
    int32_t full = right > left ? right - left : left - right;
    auto shape = [width, height, full](const RECT& box, PixelSet* set) {
        int32_t shrink = full - (box.right - box.left);
        if (shrink == 1) shrink = 0;
        AddRoundRect(box, width - shrink, height - shrink, set);
    };
    return DrawShape(dc, left, top, right, bottom, shape, false);
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    return DrawShape(dc, left, top, right, bottom, AddEllipse, false);
}

BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
    return DrawArc(dc, ArcKind::Arc, left, top, right, bottom, xs, ys, xe, ye);
}

BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
    return DrawArc(dc, ArcKind::Pie, left, top, right, bottom, xs, ys, xe, ye);
}

BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
    return DrawArc(dc, ArcKind::Chord, left, top, right, bottom, xs, ys, xe, ye);
}

// All counts are checked while the points are mapped, so a polygon with fewer than two points
// fails the call before anything is painted. The mapped points stay in one flat array, which the
// later loops split again by counts.
BOOL PolyPolygon(HDC dc, const POINT* points, const INT* counts, int polygons) {
    DrawTarget target(dc);
    if (!target.Valid() || !points || !counts || polygons <= 0) return FALSE;
    std::vector<POINT> device;
    for (int p = 0, k = 0; p < polygons; p++) {
        if (counts[p] < 2) return FALSE;
        for (int i = 0; i < counts[p]; i++, k++)
            device.push_back(target.ToDevice(points[k].x, points[k].y));
    }
    PenPaint pen = RealizePen(target);
    PixelSet inside, outline;
    AddPolygons(device.data(), counts, polygons, target.State().polyFillMode, &inside);
    bool dashed =
        pen.visible && pen.width == 1 && pen.style != PS_SOLID && pen.style != PS_INSIDEFRAME;
    const POINT* run = device.data();
    // A dashed pen leaves outline empty, so the brush covers the full inside and the dashes are
    // drawn over it at the end.
    for (int p = 0; p < polygons && pen.visible && !dashed; p++) {
        for (int i = 0; i < counts[p]; i++) {
            POINT a = run[i], b = run[(i + 1) % counts[p]];
            auto visit = [&](int32_t x, int32_t y) {
                LinePainter::AddStamp(&outline, x, y, pen.width);
            };
            WalkLine(a.x, a.y, b.x, b.y, visit);
            // A thin outline can leave this point to the next edge, which starts there; the modulo
            // above closes the polygon, so the last edge ends at the first point.
            if (pen.width > 1) visit(b.x, b.y);
        }
        run += counts[p];
    }
    inside.Subtract(outline);
    PaintParts(target, outline, inside, pen);
    if (!dashed) return TRUE;
    LinePainter painter(target, pen);
    run = device.data();
    for (int p = 0; p < polygons; p++) {
        for (int i = 0; i < counts[p]; i++) painter.Segment(run[i], run[(i + 1) % counts[p]]);
        run += counts[p];
    }
    return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
    INT counts[1] = {count};
    return PolyPolygon(dc, points, counts, 1);
}

// A brush value of a system colour index + 1 fills with that colour.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    const auto value = reinterpret_cast<uintptr_t>(brush);
    // Index + 1 keeps colour 0 apart from a null handle: COLOR_WINDOW is 5, so the value 6 asks
    // for it. The temporary brush made here is owned by this call and deleted after the nested
    // fill.
    if (value >= 1 && value <= COLOR_INFOBK + 1) {
        HBRUSH colour = CreateSolidBrush(GetSysColor(static_cast<int>(value - 1)));
        int filled = FillRect(dc, rect, colour);
        DeleteObject(colour);
        return filled;
    }
    if (!FindBrush(brush)) return FALSE;
    BrushObject* object = FindBrush(brush);
    // A null brush paints nothing and counts as success, before dc or rect is looked at.
    if (object->style == BS_NULL) return TRUE;
    return BrushRect(dc, rect, brush, Rop3Index(PATCOPY));
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    if (!rect || !FindBrush(brush)) return FALSE;
    if (rect->right <= rect->left || rect->bottom <= rect->top) return TRUE;
    // The top and bottom strips take the corners and the side strips leave out those two rows. A
    // rectangle two units high has no rows left for its sides, and the loop skips such empty
    // strips.
    RECT sides[4] = {{rect->left, rect->top, rect->right, rect->top + 1},
                     {rect->left, rect->bottom - 1, rect->right, rect->bottom},
                     {rect->left, rect->top + 1, rect->left + 1, rect->bottom - 1},
                     {rect->right - 1, rect->top + 1, rect->right, rect->bottom - 1}};
    for (const RECT& side : sides) {
        if (side.right > side.left && side.bottom > side.top && !FillRect(dc, &side, brush))
            return FALSE;
    }
    return TRUE;
}

// DSTINVERT reads only the destination, so no brush is needed and a second call on the same
// rectangle restores the pixels.
BOOL InvertRect(HDC dc, const RECT* rect) {
    return BrushRect(dc, rect, nullptr, Rop3Index(DSTINVERT));
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
    DrawTarget target(dc);
    if (!target.Valid() || !rect) return FALSE;
    POINT a = target.ToDevice(rect->left, rect->top),
          b = target.ToDevice(rect->right, rect->bottom);
    if (b.x <= a.x || b.y <= a.y) return TRUE;
    PixelSet frame;
    // Parity is taken from device coordinates, so the dots keep their phase wherever the rectangle
    // starts. Corners (0, 0) and (4, 3) give x = 0 and 2 on rows 0 and 2, and only x = 3 on row 1.
    auto dot = [&](int32_t x, int32_t y) {
        if (((x + y) & 1) == 0) frame.AddPixel(x, y);
    };
    for (int32_t x = a.x; x < b.x; x++) dot(x, a.y), dot(x, b.y - 1);
    for (int32_t y = a.y + 1; y < b.y - 1; y++) dot(a.x, y), dot(b.x - 1, y);
    // PATINVERT is an exclusive or, so drawing the same frame again removes it.
    frame.Fill(target, Paint::Solid(target.Map().ValueMask()), Rop3Index(PATINVERT));
    return TRUE;
}

BOOL ExtFloodFill(HDC dc, int x, int y, COLORREF color, UINT type) {
    DrawTarget target(dc);
    if (!target.Valid()) return FALSE;
    POINT start = target.ToDevice(x, y);
    uint32_t key = target.ValueOf(color);
    // FLOODFILLSURFACE spreads over pixels equal to key; any other type spreads until it meets
    // key. Visibility is tested first, so pixels outside the clip are never read.
    auto fillable = [&](int32_t px, int32_t py) {
        if (!target.Visible(px, py)) return false;
        bool same = target.Read(px, py) == key;
        return type == FLOODFILLSURFACE ? same : !same;
    };
    if (!fillable(start.x, start.y)) return FALSE;
    const RECT& bounds = target.ClipBounds();
    int32_t width = bounds.right - bounds.left;
    std::vector<bool> seen(static_cast<size_t>(width) * (bounds.bottom - bounds.top), false);
    // Returns whether the pixel had been visited and marks it in the same step. The index has no
    // range check, so callers must test fillable first.
    auto mark = [&](int32_t px, int32_t py) {
        size_t i = static_cast<size_t>(py - bounds.top) * width + (px - bounds.left);
        bool was = seen[i];
        seen[i] = true;
        return was;
    };
    PixelSet area;
    std::vector<POINT> stack{start};
    while (!stack.empty()) {
        POINT p = stack.back();
        stack.pop_back();
        // The same pixel can be pushed from several runs; the mark drops the repeats, which bounds
        // the work and ends the loop.
        if (!fillable(p.x, p.y) || mark(p.x, p.y)) continue;
        int32_t x0 = p.x, x1 = p.x + 1;
        while (fillable(x0 - 1, p.y) && !mark(x0 - 1, p.y)) x0--;
        while (fillable(x1, p.y) && !mark(x1, p.y)) x1++;
        area.Add(p.y, x0, x1);
        // Neighbours are pushed untested, even beyond the clip, because the test at the top of the
        // loop rejects them when popped.
        for (int32_t px = x0; px < x1; px++) {
            stack.push_back(POINT{px, p.y - 1});
            stack.push_back(POINT{px, p.y + 1});
        }
    }
    // Painting waits until the search is over, so every test reads the surface as it was before
    // the fill.
    Paint brush;
    if (Paint::FromBrush(target, target.State().brush, &brush)) {
        area.Fill(target, brush, Rop3Index(PATCOPY));
    }
    return TRUE;
}

BOOL FloodFill(HDC dc, int x, int y, COLORREF border) {
    return ExtFloodFill(dc, x, y, border, FLOODFILLBORDER);
}
