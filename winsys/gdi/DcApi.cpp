// Creating and deleting DCs, their saved states, capabilities, attributes and origins.

#include <strings.h>

#include "winsys/gdi/DeviceContext.h"
#include "winsys/gdi/DibFormat.h"
#include "winsys/gdi/SystemPalette.h"
#include "winsys/printing/PrintJob.h"
#include "winsys/printing/PrinterDC.h"

namespace {

constexpr int kDpi = 96;

// Hands back the old value while storing the new one, which is the result the attribute setters
// below owe their callers.
template <typename T>
T Swap(T& field, T value) {
    T previous = field;
    field = value;
    return previous;
}

// Shared by the viewport origin, the window origin and the current position; the member pointer
// picks which POINT of the state is changed. A null previous is allowed and simply not filled.
BOOL MoveOrigin(HDC dc, POINT DcState::*field, int x, int y, bool relative, LPPOINT previous) {
    DeviceContext* context = FindDC(dc);
    if (!context) return FALSE;
    POINT& origin = context->state.*field;
    // Must come before the assignment, since origin refers to the live state and would otherwise
    // already hold the new point.
    if (previous) *previous = origin;
    // The sum is done in unsigned arithmetic so that an offset past the 32-bit range wraps instead
    // of being undefined: 2147483647 moved by 1 becomes -2147483648.
    origin = relative ? POINT{static_cast<LONG>(uint32_t(origin.x) + uint32_t(x)),
                              static_cast<LONG>(uint32_t(origin.y) + uint32_t(y))}
                      : POINT{x, y};
    return TRUE;
}

// Maps points in place by translation alone; there is no scaling between logical and device units.
// A count of zero or less succeeds without touching points, which may then be null.
BOOL MapPoints(HDC dc, LPPOINT points, int count, bool toDevice) {
    DeviceContext* context = FindDC(dc);
    if (!context || (count > 0 && !points)) return FALSE;
    const DcState& s = context->state;
    // With a window origin of 100 and a viewport origin of 10, dx is -90, so logical 100 lands on
    // device 10. The opposite direction negates the same offset, so the two mappings undo each
    // other.
    int32_t dx = s.viewportOrg.x - s.windowOrg.x, dy = s.viewportOrg.y - s.windowOrg.y;
    if (!toDevice) dx = -dx, dy = -dy;
    for (int i = 0; i < count; i++) {
        points[i].x = static_cast<LONG>(uint32_t(points[i].x) + uint32_t(dx));
        points[i].y = static_cast<LONG>(uint32_t(points[i].y) + uint32_t(dy));
    }
    return TRUE;
}

// Window, screen and memory DCs report the screen's depth. For a memory DC the depth of the bitmap
// selected into it plays no part.
int DeviceDepth(const DeviceContext* dc) {
    return dc->dcKind == DcKind::Dib ? dc->dibMap.bitsPerPixel : ScreenBitsPerPixel();
}

}  // namespace

// A null dc is accepted, but any other value must name an existing DC. It is only checked: no
// attribute or selected object is carried over, and NewDC gives the result its defaults.
HDC CreateCompatibleDC(HDC dc) {
    if (dc && !FindDC(dc)) return nullptr;
    auto context = std::make_unique<DeviceContext>();
    context->dcKind = DcKind::Memory;
    context->systemColors = ScreenHasSystemColors();
    return NewDC(std::move(context));
}

// The driver name decides the kind of DC, with printer drivers tested first. Names are compared
// without regard to case, and a null or unknown driver yields null.
HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* mode) {
    if (!driver) return nullptr;
    if (IsPrinterDriver(driver)) return CreatePrinterDC(driver, device, port, mode);
    auto context = std::make_unique<DeviceContext>();
    if (strcasecmp(driver, "DISPLAY") == 0) {
        context->dcKind = DcKind::Screen;
        context->systemColors = ScreenHasSystemColors();
        return NewDC(std::move(context));
    }
    if (strcasecmp(driver, "DIB") != 0 || !mode) return nullptr;
    // For the "DIB" driver the mode argument is not a DEVMODE but points to a packed bitmap:
    // header, colour table and pixels in one block.
    auto header = reinterpret_cast<const BITMAPINFOHEADER*>(mode);
    DibLayout layout;
    if (!ReadDibLayout(header, DIB_RGB_COLORS, &layout)) return nullptr;
    auto info = reinterpret_cast<const BITMAPINFO*>(header);
    // The pixels follow the table directly. An 8-bit bitmap with a 40-byte header and a full table
    // of 256 four-byte entries has them at offset 40 + 1024 = 1064.
    const uint8_t* bits =
        reinterpret_cast<const uint8_t*>(header) + header->biSize + layout.tableBytes;
    context->dcKind = DcKind::Dib;
    // The colour table is copied here, but the map keeps pointing at the caller's pixels, so that
    // block must outlive all drawing through the DC.
    context->dibMap = DibMap(layout, ReadDibColors(info, layout, DIB_RGB_COLORS, nullptr), bits);
    return NewDC(std::move(context));
}

// Each saved state holds its own count on its objects, so the counts of the current state and of
// the whole stack are given back. This has to happen before the destroy call, while context can
// still be read.
BOOL DeleteDC(HDC dc) {
    DeviceContext* context = FindDC(dc);
    if (!context) return FALSE;
    AddSelections(context->state, -1);
    for (const DcState& state : context->saved) AddSelections(state, -1);
    return DestroyGdiObject(reinterpret_cast<uintptr_t>(dc)) ? TRUE : FALSE;
}

// Returns the new stack depth, which is also the level RestoreDC accepts: the first save gives 1,
// and 0 is left to mean failure.
int SaveDC(HDC dc) {
    DeviceContext* context = FindDC(dc);
    if (!context) return 0;
    context->saved.push_back(context->state);
    // The saved copy counts as a second user of its objects, so a pen replaced after the save
    // still has a selection while the stack refers to it.
    AddSelections(context->state, 1);
    return static_cast<int>(context->saved.size());
}

// A positive argument is an absolute level and a negative one counts back from the top. With three
// saves, -1 means level 3 and -3 means level 1, while 0, 4 and -4 are refused with nothing
// changed.
BOOL RestoreDC(HDC dc, int saved) {
    DeviceContext* context = FindDC(dc);
    if (!context) return FALSE;
    int count = static_cast<int>(context->saved.size());
    int level = saved < 0 ? count + 1 + saved : saved;
    if (saved == 0 || level < 1 || level > count) return FALSE;
    // The current state gives up its counts, then the restored one takes over those its saved copy
    // already held, so nothing is added for it. Restoring level 1 of 3 makes saved[0] current and
    // releases saved[1] and saved[2].
    AddSelections(context->state, -1);
    context->state = context->saved[level - 1];
    for (int i = level; i < count; i++) AddSelections(context->saved[i], -1);
    // The restored level leaves the stack together with those above it, so the same level cannot
    // be restored twice without another save.
    context->saved.resize(level - 1);
    return TRUE;
}

int GetDeviceCaps(HDC dc, int index) {
    DeviceContext* context = FindDC(dc);
    if (!context) return 0;
    // Must precede the other cases: a printer DC is also of the Dib kind, and its map has no page
    // behind it between pages.
    if (context->printer) return PrinterDeviceCaps(context->printer->Setup(), index);
    bool dib = context->dcKind == DcKind::Dib;
    int depth = DeviceDepth(context);
    bool palette = !dib && ScreenUsesPalette();
    WindowSurface* screen = ScreenSurface();
    // Window and memory DCs report the size of the whole screen, not of their window or bitmap.
    int width = dib ? context->dibMap.width : screen->width;
    int height = dib ? context->dibMap.height : screen->height;
    switch (index) {
        case TECHNOLOGY:
            return DT_RASDISPLAY;
        case HORZRES:
            return width;
        case VERTRES:
            return height;
        case HORZSIZE:
            // Millimetres from pixels at 25.4 mm per inch, kept in integers by scaling both sides
            // by ten: 640 pixels give 162560 / 960 = 169. Multiplying first keeps the fraction
            // from being lost early.
            return width * 254 / (kDpi * 10);
        case VERTSIZE:
            return height * 254 / (kDpi * 10);
        case BITSPIXEL:
            return depth;
        case PLANES:
            return 1;
        case NUMCOLORS:
            // At 8 bits a DIB counts its 256 table colours and a screen the 20 static ones. Depths
            // 1 and 4 give 2 and 16, and deeper formats give -1.
            return depth == 8 ? (dib ? 256 : 20) : depth <= 4 ? (1 << depth) : -1;
        case NUMBRUSHES:
        case NUMPENS:
            return -1;
        case RASTERCAPS:
            return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT |
                   RC_STRETCHBLT | RC_FLOODFILL | RC_STRETCHDIB | (palette ? RC_PALETTE : 0);
        case CURVECAPS:
        case LINECAPS:
        case POLYGONALCAPS:
            return 0xFF;
        case CLIPCAPS:
            return 1;
        case ASPECTX:
        case ASPECTY:
            return 36;
        case ASPECTXY:
            // The diagonal that goes with the two sides of 36: the square root of 2592 is about
            // 50.9, rounded to 51.
            return 51;
        case LOGPIXELSX:
        case LOGPIXELSY:
            return kDpi;
        case SIZEPALETTE:
            return palette ? 256 : (!dib && depth == 4 ? 16 : 0);
        case NUMRESERVED:
            return palette ? 20 : 0;
        case COLORRES:
            return palette ? 18 : 24;
        default:
            return 0;
    }
}

// The colour is stored unchecked, palette-relative forms included. They are resolved when
// DrawTarget::ValueOf runs, so a palette selected later still affects them.
COLORREF SetTextColor(HDC dc, COLORREF color) {
    DeviceContext* context = FindDC(dc);
    return context ? Swap(context->state.textColor, color) : CLR_INVALID;
}

COLORREF GetTextColor(HDC dc) {
    DeviceContext* context = FindDC(dc);
    return context ? context->state.textColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
    DeviceContext* context = FindDC(dc);
    return context ? Swap(context->state.bkColor, color) : CLR_INVALID;
}

COLORREF GetBkColor(HDC dc) {
    DeviceContext* context = FindDC(dc);
    return context ? context->state.bkColor : CLR_INVALID;
}

// Because only the two valid modes can be stored, a return of 0 is always a failure and never a
// previous mode.
int SetBkMode(HDC dc, int mode) {
    DeviceContext* context = FindDC(dc);
    if (!context || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return Swap(context->state.bkMode, mode);
}

int GetBkMode(HDC dc) {
    DeviceContext* context = FindDC(dc);
    return context ? context->state.bkMode : 0;
}

int SetROP2(HDC dc, int mode) {
    DeviceContext* context = FindDC(dc);
    if (!context || mode < R2_BLACK || mode > R2_WHITE) return 0;
    return Swap(context->state.rop2, mode);
}

int GetROP2(HDC dc) {
    DeviceContext* context = FindDC(dc);
    return context ? context->state.rop2 : 0;
}

int SetPolyFillMode(HDC dc, int mode) {
    DeviceContext* context = FindDC(dc);
    if (!context || (mode != ALTERNATE && mode != WINDING)) return 0;
    return Swap(context->state.polyFillMode, mode);
}

int GetPolyFillMode(HDC dc) {
    DeviceContext* context = FindDC(dc);
    return context ? context->state.polyFillMode : 0;
}

int SetStretchBltMode(HDC dc, int mode) {
    DeviceContext* context = FindDC(dc);
    if (!context || mode < BLACKONWHITE || mode > HALFTONE) return 0;
    return Swap(context->state.stretchMode, mode);
}

int GetStretchBltMode(HDC dc) {
    DeviceContext* context = FindDC(dc);
    return context ? context->state.stretchMode : 0;
}

// The flags are not checked. Failure needs GDI_ERROR because 0 is a legitimate previous value,
// namely left and top alignment.
UINT SetTextAlign(HDC dc, UINT align) {
    DeviceContext* context = FindDC(dc);
    return context ? Swap(context->state.textAlign, align) : GDI_ERROR;
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) {
    return MoveOrigin(dc, &DcState::viewportOrg, x, y, false, previous);
}

BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT previous) {
    return MoveOrigin(dc, &DcState::viewportOrg, dx, dy, true, previous);
}

// Unlike the optional previous argument of the setters, a null origin here is a failure, as the
// point is the whole result.
BOOL GetViewportOrgEx(HDC dc, LPPOINT origin) {
    DeviceContext* context = FindDC(dc);
    if (!context || !origin) return FALSE;
    *origin = context->state.viewportOrg;
    return TRUE;
}

BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous) {
    return MoveOrigin(dc, &DcState::windowOrg, x, y, false, previous);
}

BOOL GetWindowOrgEx(HDC dc, LPPOINT origin) {
    DeviceContext* context = FindDC(dc);
    if (!context || !origin) return FALSE;
    *origin = context->state.windowOrg;
    return TRUE;
}

BOOL LPtoDP(HDC dc, LPPOINT points, int count) {
    return MapPoints(dc, points, count, true);
}

BOOL DPtoLP(HDC dc, LPPOINT points, int count) {
    return MapPoints(dc, points, count, false);
}

// Records the point exactly as given, without mapping it, so later changes of the origins leave
// the stored numbers alone.
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
    return MoveOrigin(dc, &DcState::position, x, y, false, previous);
}

BOOL GetCurrentPositionEx(HDC dc, LPPOINT position) {
    DeviceContext* context = FindDC(dc);
    if (!context || !position) return FALSE;
    *position = context->state.position;
    return TRUE;
}
