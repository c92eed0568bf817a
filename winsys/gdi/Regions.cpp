// Region objects over the banded regions, clipping of DCs and painting of regions.

#include "winsys/gdi/Raster.h"
#include "winsys/gdi/ShapeSpans.h"

namespace {

HRGN NewRegion(RECT rect) {
    auto object = std::make_unique<RegionObject>();
    // The corners may come in any order, so they are sorted before the rectangle is clamped to the
    // region's coordinates.
    NormalizeRect(rect);
    object->region->SetRect(ClampRect(rect));
    return AsHandle<HRGN>(RegisterGdiObject(std::move(object)));
}

void Offset(const RectRegion& from, int32_t dx, int32_t dy, RectRegion* to) {
    // The target is emptied before the source is read, so from and to must be different regions.
    // OffsetRgn goes through a temporary for this reason.
    to->SetEmpty();
    RectRegionIterator it(&from);
    while (const ShortRect* r = it.Next()) {
        to->AddRect(ClampRect(RECT{r->left + dx, r->top + dy, r->right + dx, r->bottom + dy}));
    }
}

void Copy(const RectRegion& from, RectRegion* to) {
    // As in Offset, copying a region onto itself would lose its contents.
    to->SetEmpty();
    to->Union(from);
}

// The whole device plane, for clip operations on a DC without a clip region.
std::unique_ptr<RectRegion> Everything() {
    auto region = std::make_unique<RectRegion>();
    region->SetRect(ShortRect{INT16_MIN, INT16_MIN, INT16_MAX, INT16_MAX});
    return region;
}

int Combine(RectRegion* result, const RectRegion& a, const RectRegion* b, int mode) {
    // The result is built apart and copied at the end, so that result may be the same region as a
    // or b, and an error leaves it unchanged.
    RectRegion out;
    switch (mode) {
        case RGN_COPY:
            Copy(a, &out);
            break;
        case RGN_AND:
            Copy(a, &out), out.Intersect(*b);
            break;
        case RGN_OR:
            Copy(a, &out), out.Union(*b);
            break;
        case RGN_DIFF:
            Copy(a, &out), out.Subtract(*b);
            break;
        case RGN_XOR: {
            RectRegion both;
            // Exclusive or is the union less the intersection: for [0, 10) and [5, 15) on a row,
            // [0, 15) less [5, 10) leaves [0, 5) and [10, 15).
            Copy(a, &out), out.Union(*b);
            Copy(a, &both), both.Intersect(*b);
            out.Subtract(both);
            break;
        }
        default:
            return ERROR;
    }
    if (out.IsBroken()) return ERROR;
    Copy(out, result);
    return RegionType(*result);
}

int ClipType(HDC dc) {
    // The target is made anew here, after a caller such as SetClip has stored its change, so the
    // type describes the new clip.
    DrawTarget target(dc);
    if (!target.Valid()) return ERROR;
    if (target.Clip().empty()) return NULLREGION;
    return target.Clip().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int SetClip(HDC dc, std::unique_ptr<RectRegion> region) {
    DeviceContext* context = FindDC(dc);
    if (!context) return ERROR;
    // The DC takes over the region and its old clip is freed. A null pointer means that the DC has
    // no clip region.
    context->state.clip = std::move(region);
    return ClipType(dc);
}

int ChangeClip(HDC dc, const RectRegion& with, int mode) {
    DeviceContext* context = FindDC(dc);
    if (!context) return ERROR;
    // Without a clip region the whole plane is the starting point: RGN_AND then gives the new
    // region itself, and RGN_DIFF the plane with a hole in it.
    std::unique_ptr<RectRegion> current = Everything();
    if (context->state.clip) Copy(*context->state.clip, current.get());
    auto result = std::make_unique<RectRegion>();
    if (mode == RGN_COPY) {
        Copy(with, result.get());
    } else if (Combine(result.get(), *current, &with, mode) == ERROR) {
        // The new clip exists only in a local so far, so the DC keeps its old one.
        return ERROR;
    }
    return SetClip(dc, std::move(result));
}

void LogicalRectOnDevice(HDC dc, int left, int top, int right, int bottom, RectRegion* region) {
    POINT points[2] = {{left, top}, {right, bottom}};
    LPtoDP(dc, points, 2);
    RECT r{points[0].x, points[0].y, points[1].x, points[1].y};
    // A mapping with a flipped axis can swap the edges, so they are sorted after the conversion
    // and not before.
    NormalizeRect(r);
    region->SetRect(ClampRect(r));
}

BOOL PaintRegion(HDC dc, HRGN handle, const Paint* paint, uint8_t rop) {
    DrawTarget target(dc);
    RegionObject* region = FindRegion(handle);
    if (!target.Valid() || !region) return FALSE;
    Paint brush;
    if (!paint) {
        // A DC brush that paints nothing is not a failure: the region is left as it is and the
        // call succeeds.
        if (!Paint::FromBrush(target, target.State().brush, &brush)) return TRUE;
        paint = &brush;
    }
    // The region is moved by where logical (0, 0) falls on the device: with a shift of (10, 20),
    // columns [0, 5) become [10, 15).
    POINT shift = target.ToDevice(0, 0);
    RectRegionIterator it(region->region.get());
    while (const ShortRect* r = it.Next()) {
        FillDeviceRect(
            target,
            RECT{r->left + shift.x, r->top + shift.y, r->right + shift.x, r->bottom + shift.y},
            *paint, rop);
    }
    return TRUE;
}

BOOL FillRegion(HDC dc, HRGN region, HBRUSH brush) {
    DrawTarget target(dc);
    if (!target.Valid()) return FALSE;
    Paint paint;
    // FromBrush is false for a null brush too, so a second lookup decides: a real brush object
    // means that there was nothing to paint, anything else is an error.
    if (!Paint::FromBrush(target, brush, &paint)) return FindBrush(brush) ? TRUE : FALSE;
    return PaintRegion(dc, region, &paint, Rop3Index(PATCOPY));
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return NewRegion(RECT{left, top, right, bottom});
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    if ((count > 0 && !points) || (fillMode != ALTERNATE && fillMode != WINDING)) return nullptr;
    HRGN handle = CreateRectRgn(0, 0, 0, 0);
    // Too few points enclose nothing, and the caller gets a valid empty region, not a null handle.
    if (count < 2) return handle;
    PixelSet spans;
    const INT counts[1] = {count};
    AddPolygons(points, counts, 1, fillMode, &spans);
    RectRegion* region = FindRegion(handle)->region.get();
    // The polygon reaches the region as strips one pixel high. ForEach hands them over merged and
    // from top to bottom.
    spans.ForEach([&](int32_t y, int32_t x0, int32_t x1) {
        region->AddRect(ClampRect(RECT{x0, y, x1, y + 1}));
    });
    return handle;
}

BOOL SetRectRgn(HRGN handle, int left, int top, int right, int bottom) {
    RegionObject* region = FindRegion(handle);
    if (!region) return FALSE;
    RECT rect{left, top, right, bottom};
    NormalizeRect(rect);
    region->region->SetRect(ClampRect(rect));
    return TRUE;
}

int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode) {
    RegionObject* out = FindRegion(dst);
    RegionObject* a = FindRegion(src1);
    RegionObject* b = FindRegion(src2);
    // RGN_COPY is the one mode that does without a second source; for the others Combine
    // dereferences b.
    if (!out || !a || (mode != RGN_COPY && !b)) return ERROR;
    return Combine(out->region.get(), *a->region, b ? b->region.get() : nullptr, mode);
}

int OffsetRgn(HRGN handle, int dx, int dy) {
    RegionObject* region = FindRegion(handle);
    if (!region) return ERROR;
    RectRegion moved;
    Offset(*region->region, dx, dy, &moved);
    Copy(moved, region->region.get());
    return RegionType(*region->region);
}

BOOL PtInRegion(HRGN handle, int x, int y) {
    RegionObject* region = FindRegion(handle);
    if (!region) return FALSE;
    // A point is tested as the rectangle of one pixel to its lower right.
    return RegionDataTestRect(region->region->Data(), x, y, 1, 1) != 0 ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN handle, const RECT* rect) {
    RegionObject* region = FindRegion(handle);
    if (!region || !rect) return FALSE;
    RECT r = *rect;
    NormalizeRect(r);
    // The subtraction is done in 64 bits, as edges far apart on both sides of zero would overflow
    // an int. Sizes that do not fit back into 32 bits are refused below.
    int64_t width = int64_t{r.right} - r.left, height = int64_t{r.bottom} - r.top;
    // An empty rectangle has no part inside any region.
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) return FALSE;
    return RegionDataTestRect(region->region->Data(), r.left, r.top, int32_t(width),
                              int32_t(height)) != 0;
}

int GetRgnBox(HRGN handle, LPRECT box) {
    RegionObject* region = FindRegion(handle);
    if (!region || !box) return ERROR;
    ShortRect bounds;
    region->region->GetBounds(&bounds);
    *box = ToRect(bounds);
    return RegionType(*region->region);
}

int SelectClipRgn(HDC dc, HRGN handle) {
    return ExtSelectClipRgn(dc, handle, RGN_COPY);
}

int ExtSelectClipRgn(HDC dc, HRGN handle, int mode) {
    RegionObject* region = FindRegion(handle);
    if (!region) {
        // A null handle with RGN_COPY removes the clip region. Other modes need a region to
        // combine, and a handle that is not null but names no region is an error.
        if (mode != RGN_COPY || handle) return ERROR;
        return SetClip(dc, nullptr);
    }
    // ChangeClip copies the region, so the caller keeps its handle and may change or delete it
    // later.
    return ChangeClip(dc, *region->region, mode);
}

int GetClipRgn(HDC dc, HRGN handle) {
    DeviceContext* context = FindDC(dc);
    RegionObject* region = FindRegion(handle);
    if (!context || !region) return -1;
    // Zero tells the caller that there is no clip region, and its own region is left untouched.
    if (!context->state.clip) return 0;
    Copy(*context->state.clip, region->region.get());
    return 1;
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    RectRegion rect;
    LogicalRectOnDevice(dc, left, top, right, bottom, &rect);
    // The rectangle has been taken through the DC's mapping first, whereas ExtSelectClipRgn uses a
    // region's coordinates as they stand.
    return ChangeClip(dc, rect, RGN_AND);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
    RectRegion rect;
    LogicalRectOnDevice(dc, left, top, right, bottom, &rect);
    return ChangeClip(dc, rect, RGN_DIFF);
}

int OffsetClipRgn(HDC dc, int dx, int dy) {
    DeviceContext* context = FindDC(dc);
    if (!context) return ERROR;
    // With no clip region there is nothing to move, and the type of the present clip is still
    // reported.
    if (!context->state.clip) return ClipType(dc);
    auto moved = std::make_unique<RectRegion>();
    Offset(*context->state.clip, dx, dy, moved.get());
    return SetClip(dc, std::move(moved));
}

int GetClipBox(HDC dc, LPRECT box) {
    DrawTarget target(dc);
    if (!target.Valid() || !box) return ERROR;
    const RECT& b = target.ClipBounds();
    // The bounds are in device units and the caller expects logical ones. They are dropped for a
    // zero rectangle when the clip is empty.
    POINT a = target.ToLogical(b.left, b.top), c = target.ToLogical(b.right, b.bottom);
    *box = target.Clip().empty() ? RECT{0, 0, 0, 0} : RECT{a.x, a.y, c.x, c.y};
    return ClipType(dc);
}

BOOL RectVisible(HDC dc, const RECT* rect) {
    DrawTarget target(dc);
    if (!target.Valid() || !rect) return FALSE;
    POINT a = target.ToDevice(rect->left, rect->top),
          b = target.ToDevice(rect->right, rect->bottom);
    for (const ShortRect& r : target.Clip()) {
        // Edges that just meet do not overlap: with a clip over columns [0, 10), a rectangle
        // starting at column 10 is not visible.
        if (r.left < b.x && a.x < r.right && r.top < b.y && a.y < r.bottom) return TRUE;
    }
    return FALSE;
}

BOOL InvertRgn(HDC dc, HRGN region) {
    // DSTINVERT does not depend on the pattern, so the value of this paint has no influence.
    Paint paint = Paint::Solid(0);
    return PaintRegion(dc, region, &paint, Rop3Index(DSTINVERT));
}

BOOL FrameRgn(HDC dc, HRGN handle, HBRUSH brush, int width, int height) {
    RegionObject* region = FindRegion(handle);
    if (!region || width < 1 || height < 1) return FALSE;
    // inner collects the pixels that stay inside the region when it is shifted up to width
    // sideways and up to height up and down. For a 10 by 10 square at zero with width 2 and height
    // 1, it is columns [2, 8) and rows [1, 9).
    RectRegion inner, moved;
    Copy(*region->region, &inner);
    // Every distance is tried, not just the largest, as a gap narrower than the frame could be
    // jumped over by a single long shift.
    for (int k = 1; k <= width; k++) {
        Offset(*region->region, k, 0, &moved), inner.Intersect(moved);
        Offset(*region->region, -k, 0, &moved), inner.Intersect(moved);
    }
    for (int k = 1; k <= height; k++) {
        Offset(*region->region, 0, k, &moved), inner.Intersect(moved);
        Offset(*region->region, 0, -k, &moved), inner.Intersect(moved);
    }
    // The frame needs a handle of its own because FillRegion takes one. It is deleted below
    // whether or not the painting worked.
    HRGN frame = CreateRectRgn(0, 0, 0, 0);
    RegionObject* object = FindRegion(frame);
    Copy(*region->region, object->region.get());
    object->region->Subtract(inner);
    BOOL done = FillRegion(dc, frame, brush);
    DeleteObject(frame);
    return done;
}
