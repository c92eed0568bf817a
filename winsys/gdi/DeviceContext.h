#pragma once
#include <climits>
#include <memory>
#include <vector>

#include "winsys/control/WindowHost.h"
#include "winsys/gdi/GdiObjects.h"

// A device context: where drawing goes and the state it draws with. Window DCs draw into
// the window's surface at the window's place in it and are looked up again for every
// operation, so a window that moved, was resized or destroyed is followed (drawing on a
// destroyed window fails). Memory DCs draw into their selected bitmap; DCs of the "DIB"
// driver into a caller's packed bitmap; the screen DC into the screen surface.

enum class DcKind { Window, Screen, Memory, Dib };

class PrintJob;

struct DcState {
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HBITMAP bitmap = nullptr;
    HPALETTE palette = nullptr;
    // Selected as a background palette: realizing it takes only free system entries.
    bool paletteBackground = false;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    UINT textAlign = TA_LEFT | TA_TOP;
    POINT position{0, 0};
    POINT viewportOrg{0, 0};
    POINT windowOrg{0, 0};
    // Application clip region in device coordinates, shared between saved states and
    // replaced (never changed in place) when the clip changes; null when none.
    std::shared_ptr<const RectRegion> clip;
};

struct DeviceContext : GdiObject {
    DeviceContext() : GdiObject(GdiKind::DC) {}
    DcKind dcKind = DcKind::Memory;
    HWND window = nullptr;
    bool wholeWindow = false;
    // Painting DCs: the update area in client coordinates.
    std::unique_ptr<RectRegion> paintArea;
    // "DIB" driver DCs: the caller's packed bitmap.
    PixelMap dibMap;
    // Printer DCs are "DIB" DCs over the open page (none between pages) with their job.
    std::shared_ptr<PrintJob> printer;
    // Made on a screen in the palette or 16-colour mode: colours snap to system colours.
    bool systemColors = false;
    DcState state;
    std::vector<DcState> saved;
};

DeviceContext* FindDC(HDC dc);
HDC NewDC(std::unique_ptr<DeviceContext> dc);
// Takes the objects of a state into account (or out of it) for deletion checks.
void AddSelections(const DcState& state, int delta);

// One drawing operation's view of a DC: the pixels, the place of device (0, 0) in them
// and the effective clip (visible area, update area and clip region) as banded
// rectangles in device coordinates. What was drawn is added to the window's damage when
// the operation ends.
class DrawTarget {
public:
    explicit DrawTarget(HDC dc);
    ~DrawTarget();
    DrawTarget(const DrawTarget&) = delete;
    DrawTarget& operator=(const DrawTarget&) = delete;

    bool Valid() const { return dc_ != nullptr; }
    DeviceContext* DC() const { return dc_; }
    const DcState& State() const { return dc_->state; }
    const PixelMap& Map() const { return map_; }
    const std::vector<ShortRect>& Clip() const { return clip_; }
    const RECT& ClipBounds() const { return clipBounds_; }
    // Where device (0, 0) lies in the map.
    POINT Origin() const { return origin_; }

    POINT ToDevice(int32_t x, int32_t y) const;
    POINT ToLogical(int32_t x, int32_t y) const;
    bool Visible(int32_t x, int32_t y) const;
    uint32_t Read(int32_t x, int32_t y) const;
    void Write(int32_t x, int32_t y, uint32_t value);
    // Pixels [x0, x1) of row y, inside the map.
    void FillRow(int32_t y, int32_t x0, int32_t x1, uint32_t value);
    // count pixels from (fromX, fromY) of a map of the same format to (x, y).
    void CopyRow(const PixelMap& from, int32_t fromX, int32_t fromY, int32_t x, int32_t y,
                 int32_t count);
    // The value this DC draws for a colour (palette-relative forms included).
    uint32_t ValueOf(COLORREF color) const;
    COLORREF ColorOf(uint32_t value) const { return map_.ValueToColor(value); }
    // Limits the clip further, for one operation (device coordinates).
    void IntersectClip(const RECT& rect);

private:
    // Adds [x0, x1] x [y0, y1] to what was drawn.
    void Touch(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

    DeviceContext* dc_ = nullptr;
    PixelMap map_;
    POINT origin_{0, 0};
    std::vector<ShortRect> clip_;
    RECT clipBounds_{0, 0, 0, 0};
    WindowSurface* surface_ = nullptr;
    RECT touched_{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
};

// A 16-bit rectangle from a 32-bit one, clamped; empty when inverted.
ShortRect ClampRect(const RECT& rect);
RECT ToRect(const ShortRect& rect);
int RegionType(const RectRegion& region);
