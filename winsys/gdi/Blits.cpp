// Blits between DCs, pattern blits and scrolling.

#include <algorithm>

#include "winsys/gdi/Blit.h"
#include "winsys/gdi/DeviceContext.h"
#include "winsys/painting/HostAccess.h"

namespace {

// The result only borrows the map, so the DrawTarget has to outlive it.
BlitSource SourceOf(const DrawTarget& source) {
    BlitSource blit;
    blit.map = &source.Map();
    blit.origin = source.Origin();
    // Keeps the three colour bytes and drops the top byte of the COLORREF, which is not part of
    // the colour.
    blit.background = source.State().bkColor & 0xFFFFFF;
    return blit;
}

void RegionOfClip(const DrawTarget& target, RectRegion* region) {
    for (const ShortRect& r : target.Clip()) region->AddRect(r);
}

}  // namespace

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int srcWidth, int srcHeight, DWORD rop) {
    uint8_t index = Rop3Index(rop);
    DrawTarget target(dst);
    if (!target.Valid()) return FALSE;
    POINT d = target.ToDevice(x, y);
    // Operations without a source are settled here, before src is looked at. PatBlt depends on
    // this, as it passes a null source DC and zero source lengths.
    if (!RopUsesSource(index)) {
        RECT rect{d.x, d.y, d.x + width, d.y + height};
        // A negative width or height has put the corners in reverse order.
        NormalizeRect(rect);
        Paint pattern = Paint::Solid(0);
        if (RopUsesPattern(index) && !Paint::FromBrush(target, target.State().brush, &pattern)) {
            pattern = Paint::Solid(0);
        }
        FillDeviceRect(target, rect, pattern, index);
        return TRUE;
    }
    // Within one DC the same DrawTarget serves as both sides. Overlap is handled further down, by
    // the row order in CopyRows or by the snapshot.
    if (src == dst) {
        POINT s = target.ToDevice(xSrc, ySrc);
        return StretchPixels(target, d.x, d.y, width, height, SourceOf(target), s.x, s.y, srcWidth,
                             srcHeight, rop);
    }
    DrawTarget source(src);
    if (!source.Valid()) return FALSE;
    POINT s = source.ToDevice(xSrc, ySrc);
    return StretchPixels(target, d.x, d.y, width, height, SourceOf(source), s.x, s.y, srcWidth,
                         srcHeight, rop)
               ? TRUE
               : FALSE;
}

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
    // StretchBlt would accept negative sizes and draw to the left of or above the point, so they
    // are refused here. PatBlt lets them through.
    if (width < 0 || height < 0) return FALSE;
    return StretchBlt(dst, x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    if (RopUsesSource(Rop3Index(rop))) return FALSE;
    if (!StretchBlt(dc, x, y, width, height, nullptr, 0, 0, 0, 0, rop)) return FALSE;
    const DeviceContext* context = FindDC(dc);
    // On a screen DC the host is also told of the two inverting operations, after the pixels were
    // changed. The corners are sorted because a negative size or the DC's mapping can swap them: x
    // = 10 with width -4 gives left 6 and right 10 when the mapping is one to one.
    if (context != nullptr && context->dcKind == DcKind::Screen &&
        (rop == PATINVERT || rop == DSTINVERT)) {
        POINT corners[2] = {{x, y}, {x + width, y + height}};
        LPtoDP(dc, corners, 2);
        CurrentHost().InvertScreenRect(
            RECT{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                 std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)});
    }
    return TRUE;
}

namespace {

// A scroll whose destination is one rectangle of whole-byte pixels moves row by row in
// place: rows are taken in the order that reads each source row before it is written.
bool ScrollOneRect(DrawTarget& target, RectRegion& moved, const ShortRect& bounds, int dx, int dy) {
    // Below 8 bits, pixels share bytes and a row cannot be moved as whole bytes.
    if (target.Map().bitsPerPixel < 8) return false;
    RectRegionIterator rects(&moved);
    int count = 0;
    while (rects.Next() != nullptr) ++count;
    // Only with a single rectangle is bounds the same as the moved area; with more, a row copy
    // would also write the gaps between them.
    if (count != 1) return false;
    const POINT origin = target.Origin();
    const int32_t width = bounds.right - bounds.left;
    const PixelMap& map = target.Map();
    // bounds is where the pixels arrive, so subtracting the scroll distance gives where they come
    // from, and the origin turns that into map coordinates.
    const int32_t left = bounds.left - dx + origin.x;
    const int32_t top = bounds.top - dy + origin.y;
    const int32_t height = bounds.bottom - bounds.top;
    const auto inside = [&](int32_t x, int32_t y) {
        return x >= 0 && y >= 0 && x + width <= map.width && y + height <= map.height;
    };
    // Pixels beyond the map are left to the slow path, which reads and writes them checked.
    if (!inside(left, top) || !inside(bounds.left + origin.x, bounds.top + origin.y)) return false;
    for (int32_t i = 0; i < height; i++) {
        // Scrolling down by 2 into rows 2 to 9 starts with row 9, read from row 7. From the top,
        // row 4 would be written before row 6 reads it.
        const int32_t y = dy > 0 ? bounds.bottom - 1 - i : bounds.top + i;
        // The source position is in map coordinates and includes the origin; the destination is in
        // the DC's device coordinates.
        target.CopyRow(map, left, y - dy + origin.y, bounds.left, y, width);
    }
    return true;
}

}  // namespace

// Works on regions in device coordinates. The visible part of the scroll rectangle is shifted and
// cut to the affected area, which gives the pixels that can be moved; what remains of the affected
// area is reported for repainting.
BOOL ScrollDC(HDC dc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
              LPRECT updateRect) {
    DrawTarget target(dc);
    if (!target.Valid()) return FALSE;
    auto device = [&](const RECT& r) {
        POINT a = target.ToDevice(r.left, r.top), b = target.ToDevice(r.right, r.bottom);
        return ClampRect(RECT{a.x, a.y, b.x, b.y});
    };
    RectRegion visible;
    RegionOfClip(target, &visible);
    RectRegion affected, source, moved;
    affected.Union(visible);
    // A clip rectangle takes the place of the scroll rectangle as the limit, so pixels may then
    // arrive outside the latter.
    if (clip)
        affected.IntersectRect(device(*clip));
    else if (scroll)
        affected.IntersectRect(device(*scroll));
    source.Union(visible);
    if (scroll) source.IntersectRect(device(*scroll));
    RectRegionIterator it(&source);
    while (const ShortRect* r = it.Next()) {
        moved.AddRect(ShortRect{WrapShort(r->top + dy), WrapShort(r->left + dx),
                                WrapShort(r->bottom + dy), WrapShort(r->right + dx)});
    }
    moved.Intersect(affected);
    ShortRect bounds;
    moved.GetBounds(&bounds);
    if (!moved.IsEmpty() && !ScrollOneRect(target, moved, bounds, dx, dy)) {
        int32_t width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
        // All values are read before the first is written, so overlap does no harm. The buffer
        // spans the whole bounding box, but only the rectangles of moved are written back.
        std::vector<uint32_t> values(static_cast<size_t>(width) * height);
        for (int32_t y = 0; y < height; y++) {
            for (int32_t x = 0; x < width; x++) {
                values[static_cast<size_t>(y) * width + x] =
                    target.Read(bounds.left + x - dx, bounds.top + y - dy);
            }
        }
        RectRegionIterator copy(&moved);
        while (const ShortRect* r = copy.Next()) {
            for (int32_t y = r->top; y < r->bottom; y++) {
                for (int32_t x = r->left; x < r->right; x++) {
                    target.Write(
                        x, y,
                        values[static_cast<size_t>(y - bounds.top) * width + (x - bounds.left)]);
                }
            }
        }
    }
    // Scrolling 100 visible rows by dy = -10 moves pixels into rows 0 to 89, which leaves 90 to 99
    // to repaint.
    affected.Subtract(moved);
    if (RegionObject* region = FindRegion(update)) {
        // The caller's region is replaced, not added to.
        region->region->SetEmpty();
        region->region->Union(affected);
    }
    if (updateRect) {
        ShortRect box;
        affected.GetBounds(&box);
        POINT a = target.ToLogical(box.left, box.top), b = target.ToLogical(box.right, box.bottom);
        *updateRect = affected.IsEmpty() ? RECT{0, 0, 0, 0} : RECT{a.x, a.y, b.x, b.y};
    }
    return TRUE;
}
