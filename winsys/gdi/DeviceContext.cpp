/*
 * Gives new DCs their stock objects, keeps count of selected objects, and turns a DC into a
 * DrawTarget for the length of one drawing operation. The target's constructor picks the pixels
 * and origin by the kind of DC, then narrows the visible area by other windows, the update area
 * and the clip region. Callers check Valid() first and keep their drawing within the clip
 * themselves, since the pixel methods only add the origin and record what they touched. The
 * destructor merges that record into the surface's damage, so a target must end before its damage
 * can be seen.
 */
#include "winsys/gdi/DeviceContext.h"

#include <algorithm>

#include "winsys/gdi/SystemPalette.h"
#include "winsys/gdi/WindowDC.h"

namespace {

int16_t ClampShort(int32_t value) {
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

// A handle that finds no object is skipped, so states with unset members can be passed as they
// are.
void AddSelection(const void* handle, int delta) {
    if (GdiObject* object = FindGdiObject(reinterpret_cast<uintptr_t>(handle))) {
        object->selections += delta;
    }
}

// Surface rectangles of the window core, moved to the DC's own coordinates.
void ClipToOtherWindows(HWND window, POINT origin, RectRegion& visible) {
    RECT bounds;
    std::vector<RECT> excluded;
    GetWindowDrawingClip(window, &bounds, &excluded);
    // Subtracting the origin turns surface positions into device ones: with the window at (200,
    // 100), a surface point (250, 120) becomes (50, 20).
    const auto local = [&](const RECT& rect) {
        return ClampRect(RECT{rect.left - origin.x, rect.top - origin.y, rect.right - origin.x,
                              rect.bottom - origin.y});
    };
    visible.IntersectRect(local(bounds));
    if (excluded.empty()) return;
    // The covering rectangles are first joined into one region, so the visible area is cut just
    // once.
    RectRegion cut;
    for (const RECT& rect : excluded) cut.AddRect(local(rect));
    visible.Subtract(cut);
}

}  // namespace

// ShortRect lists top before left, unlike RECT, hence the order of the initializers. The emptiness
// test follows the clamping because that can collapse a rectangle: 40000 to 50000 becomes 32767 to
// 32767.
ShortRect ClampRect(const RECT& rect) {
    ShortRect r{ClampShort(rect.top), ClampShort(rect.left), ClampShort(rect.bottom),
                ClampShort(rect.right)};
    if (r.left >= r.right || r.top >= r.bottom) return ShortRect{};
    return r;
}

RECT ToRect(const ShortRect& rect) {
    return RECT{rect.left, rect.top, rect.right, rect.bottom};
}

int RegionType(const RectRegion& region) {
    if (region.IsEmpty()) return NULLREGION;
    return region.Data()->count == 1 ? SIMPLEREGION : COMPLEXREGION;
}

DeviceContext* FindDC(HDC dc) {
    return FindGdi<DeviceContext>(dc, GdiKind::DC);
}

void AddSelections(const DcState& state, int delta) {
    AddSelection(state.pen, delta);
    AddSelection(state.brush, delta);
    AddSelection(state.font, delta);
    AddSelection(state.bitmap, delta);
    AddSelection(state.palette, delta);
}

// The caller must have set dcKind already, because only a memory DC starts with a bitmap. The
// counts added here are the ones DeleteDC later takes back, and ownership of the context passes to
// the object table.
HDC NewDC(std::unique_ptr<DeviceContext> dc) {
    DcState& state = dc->state;
    state.pen = reinterpret_cast<HPEN>(GetStockObject(BLACK_PEN));
    state.brush = reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    state.font = reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    state.palette = DefaultPalette();
    if (dc->dcKind == DcKind::Memory) state.bitmap = DefaultBitmap();
    AddSelections(state, 1);
    return AsHandle<HDC>(RegisterGdiObject(std::move(dc)));
}

// dc_ is assigned only after every check has passed, so each early return leaves the target
// invalid with an empty clip. State() and the mapping methods must not be used on such a target.
DrawTarget::DrawTarget(HDC handle) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return;
    RECT base{0, 0, 0, 0};
    switch (dc->dcKind) {
        case DcKind::Window:
        case DcKind::Screen: {
            RECT area;
            if (dc->dcKind == DcKind::Window) {
                surface_ = GetWindowSurface(dc->window);
                if (!surface_ || !GetWindowSurfaceArea(dc->window, dc->wholeWindow, &area)) return;
            } else {
                surface_ = ScreenSurface();
                area = RECT{0, 0, surface_->width, surface_->height};
            }
            // A surface whose pixel store is smaller than its stated size is refused, as the map
            // would address rows beyond the vector.
            if (surface_->pixels.size() < size_t(surface_->width) * size_t(surface_->height)) {
                return;
            }
            map_.width = surface_->width;
            map_.height = surface_->height;
            // The map points straight into the surface's pixel vector at four bytes a pixel, so
            // that vector must not be reallocated while the target lives.
            map_.top = reinterpret_cast<uint8_t*>(surface_->pixels.data());
            map_.stride = ptrdiff_t{surface_->width} * 4;
            map_.systemPalette = ScreenHasSystemColors();
            origin_ = POINT{area.left, area.top};
            // The area is cut to the surface, since a window may hang over its edge. If area.left
            // is -20, base.left is 0 and the first drawable device column is 0 - (-20) = 20.
            base = RECT{std::max(0, area.left), std::max(0, area.top),
                        std::min(surface_->width, area.right),
                        std::min(surface_->height, area.bottom)};
            break;
        }
        case DcKind::Memory: {
            BitmapObject* bitmap = FindBitmap(dc->state.bitmap);
            if (!bitmap) return;
            map_ = bitmap->pixels.map;
            base = RECT{0, 0, map_.width, map_.height};
            break;
        }
        case DcKind::Dib:
            map_ = dc->dibMap;
            base = RECT{0, 0, map_.width, map_.height};
            break;
    }
    dc_ = dc;
    RectRegion visible;
    visible.SetRect(ClampRect(RECT{base.left - origin_.x, base.top - origin_.y,
                                   base.right - origin_.x, base.bottom - origin_.y}));
    if (dc->dcKind == DcKind::Window) ClipToOtherWindows(dc->window, origin_, visible);
    // Each step can only shrink the visible area. The DC's own regions are just read, which
    // matters for the clip because saved states may share it.
    if (dc->paintArea) visible.Intersect(*dc->paintArea);
    if (dc->state.clip) visible.Intersect(*dc->state.clip);
    RectRegionIterator it(&visible);
    while (const ShortRect* r = it.Next()) clip_.push_back(*r);
    ShortRect bounds;
    visible.GetBounds(&bounds);
    clipBounds_ = ToRect(bounds);
}

DrawTarget::~DrawTarget() {
    // touched_ starts inverted, so this also catches an operation that drew nothing. Memory and
    // DIB targets have no surface and record no damage.
    if (!surface_ || touched_.left > touched_.right) return;
    // Touched edges are inclusive and damage edges exclusive, hence the added 1. A single pixel at
    // (5, 5) with origin (100, 50) gives 105, 55, 106, 56.
    RECT touched{touched_.left + origin_.x, touched_.top + origin_.y,
                 touched_.right + origin_.x + 1, touched_.bottom + origin_.y + 1};
    RECT& damage = surface_->damage;
    // Empty damage is replaced, not joined; a union with an all-zero rectangle would stretch the
    // damage to the surface's corner.
    if (damage.left >= damage.right || damage.top >= damage.bottom) {
        damage = touched;
        return;
    }
    damage = RECT{std::min(damage.left, touched.left), std::min(damage.top, touched.top),
                  std::max(damage.right, touched.right), std::max(damage.bottom, touched.bottom)};
}

// The exact inverse of ToLogical. Unsigned arithmetic makes extreme coordinates wrap, so the round
// trip holds even for them.
POINT DrawTarget::ToDevice(int32_t x, int32_t y) const {
    const DcState& s = dc_->state;
    return POINT{
        static_cast<LONG>(uint32_t(x) - uint32_t(s.windowOrg.x) + uint32_t(s.viewportOrg.x)),
        static_cast<LONG>(uint32_t(y) - uint32_t(s.windowOrg.y) + uint32_t(s.viewportOrg.y))};
}

POINT DrawTarget::ToLogical(int32_t x, int32_t y) const {
    const DcState& s = dc_->state;
    return POINT{
        static_cast<LONG>(uint32_t(x) + uint32_t(s.windowOrg.x) - uint32_t(s.viewportOrg.x)),
        static_cast<LONG>(uint32_t(y) + uint32_t(s.windowOrg.y) - uint32_t(s.viewportOrg.y))};
}

bool DrawTarget::Visible(int32_t x, int32_t y) const {
    if (x < clipBounds_.left || x >= clipBounds_.right || y < clipBounds_.top ||
        y >= clipBounds_.bottom) {
        return false;
    }
    for (const ShortRect& r : clip_) {
        // The rectangles are ordered by top edge, so once one starts below y no later one can
        // contain the point.
        if (r.top > y) break;
        if (y < r.bottom && x >= r.left && x < r.right) return true;
    }
    return false;
}

uint32_t DrawTarget::Read(int32_t x, int32_t y) const {
    return map_.Read(x + origin_.x, y + origin_.y);
}

void DrawTarget::Write(int32_t x, int32_t y, uint32_t value) {
    map_.Write(x + origin_.x, y + origin_.y, value);
    Touch(x, y, x, y);
}

void DrawTarget::FillRow(int32_t y, int32_t x0, int32_t x1, uint32_t value) {
    // An empty span has to stop here, because Touch would otherwise still widen the damage by its
    // ends.
    if (x0 >= x1) return;
    map_.FillRow(y + origin_.y, x0 + origin_.x, x1 + origin_.x, value);
    Touch(x0, y, x1 - 1, y);
}

void DrawTarget::CopyRow(const PixelMap& from, int32_t fromX, int32_t fromY, int32_t x, int32_t y,
                         int32_t count) {
    if (count <= 0) return;
    CopyRowPixels(from, fromX, fromY, map_, x + origin_.x, y + origin_.y, count);
    Touch(x, y, x + count - 1, y);
}

void DrawTarget::Touch(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    touched_.left = std::min<LONG>(touched_.left, x0);
    touched_.top = std::min<LONG>(touched_.top, y0);
    touched_.right = std::max<LONG>(touched_.right, x1);
    touched_.bottom = std::max<LONG>(touched_.bottom, y1);
}

uint32_t DrawTarget::ValueOf(COLORREF color) const {
    COLORREF rgb = color & 0xFFFFFF;
    BYTE kind = static_cast<BYTE>(color >> 24);
    bool fromPalette = false;
    // The high byte selects the form: 1 carries a palette index, 2 an RGB value to match against
    // the palette. The second form is looked up only on a system-palette map; elsewhere it is
    // drawn as plain RGB.
    if (kind == 1 || (kind == 2 && map_.systemPalette)) {
        PaletteObject* palette = FindPalette(dc_->state.palette);
        if (palette && !palette->entries.empty()) {
            const auto& entries = palette->entries;
            size_t index =
                kind == 1 ? (color & 0xFFFF) : NearestEntry(entries.data(), entries.size(), rgb);
            // An index past the end falls back to the first entry: with 16 entries, 0x01000020
            // asks for entry 32 and gets entry 0.
            if (index >= entries.size()) index = 0;
            rgb = RGB(entries[index].peRed, entries[index].peGreen, entries[index].peBlue);
            fromPalette = true;
        }
    }
    if (map_.systemPalette) return NearestSystemIndex(rgb, !fromPalette && ScreenUsesPalette());
    return map_.ColorToValue(rgb);
}

// Rebuilds the clip and its bounds from the pieces that survive, in their old order, which the
// early exit in Visible depends on. The DC's clip region is left alone.
void DrawTarget::IntersectClip(const RECT& rect) {
    std::vector<ShortRect> kept;
    RECT bounds{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (ShortRect r : clip_) {
        RECT c{std::max<LONG>(r.left, rect.left), std::max<LONG>(r.top, rect.top),
               std::min<LONG>(r.right, rect.right), std::min<LONG>(r.bottom, rect.bottom)};
        if (c.left >= c.right || c.top >= c.bottom) continue;
        kept.push_back(ClampRect(c));
        bounds = RECT{std::min(bounds.left, c.left), std::min(bounds.top, c.top),
                      std::max(bounds.right, c.right), std::max(bounds.bottom, c.bottom)};
    }
    clip_ = std::move(kept);
    // With nothing kept, bounds is still inverted at the integer limits, so a plain empty
    // rectangle is stored instead.
    clipBounds_ = clip_.empty() ? RECT{0, 0, 0, 0} : bounds;
}
