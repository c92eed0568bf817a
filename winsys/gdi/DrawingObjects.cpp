// Stock objects, pens, brushes and fonts, and selecting objects into DCs.

#include <cstring>

#include "winsys/gdi/DeviceContext.h"
#include "winsys/gdi/DibFormat.h"
#include "winsys/gdi/SystemPalette.h"

namespace {

constexpr int kStockCount = DEFAULT_GUI_FONT + 1;

// The stock flag has to be set before the move, because the pointer no longer holds the object
// afterwards. DeleteObject relies on it to leave stock objects alone.
template <typename T>
HGDIOBJ Register(std::unique_ptr<T> object, bool stock = false) {
    object->stock = stock;
    return reinterpret_cast<HGDIOBJ>(RegisterGdiObject(std::move(object)));
}

// Leaves the style at the object's default; the null, hatched and pattern brushes start from here
// too and then overwrite the style.
std::unique_ptr<BrushObject> Solid(COLORREF color) {
    auto brush = std::make_unique<BrushObject>();
    brush->color = color;
    return brush;
}

std::unique_ptr<PenObject> Pen(int style, COLORREF color) {
    auto pen = std::make_unique<PenObject>();
    pen->style = style;
    pen->color = color;
    return pen;
}

// strncpy fills up to 31 bytes and pads a shorter name with zeros, so the short names given here
// end properly whatever the array held before.
std::unique_ptr<FontObject> Font(const char* face, LONG height, LONG weight) {
    auto font = std::make_unique<FontObject>();
    font->font.lfHeight = height;
    font->font.lfWeight = weight;
    std::strncpy(font->font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

// Makes a fresh object on every call, so it must be reached through GetStockObject, which keeps
// the handle. An index in range that has no case here gives null.
HGDIOBJ MakeStock(int index) {
    switch (index) {
        case WHITE_BRUSH:
            return Register(Solid(RGB(255, 255, 255)), true);
        case LTGRAY_BRUSH:
            return Register(Solid(RGB(192, 192, 192)), true);
        case GRAY_BRUSH:
            return Register(Solid(RGB(128, 128, 128)), true);
        case DKGRAY_BRUSH:
            return Register(Solid(RGB(64, 64, 64)), true);
        case BLACK_BRUSH:
            return Register(Solid(RGB(0, 0, 0)), true);
        case NULL_BRUSH: {
            auto brush = Solid(0);
            brush->style = BS_NULL;
            return Register(std::move(brush), true);
        }
        case WHITE_PEN:
            return Register(Pen(PS_SOLID, RGB(255, 255, 255)), true);
        case BLACK_PEN:
            return Register(Pen(PS_SOLID, RGB(0, 0, 0)), true);
        case NULL_PEN:
            return Register(Pen(PS_NULL, 0), true);
        case OEM_FIXED_FONT:
        case ANSI_FIXED_FONT:
        case SYSTEM_FIXED_FONT:
            return Register(Font("DejaVu Sans Mono", 13, FW_NORMAL), true);
        case ANSI_VAR_FONT:
            return Register(Font("DejaVu Sans", 13, FW_NORMAL), true);
        case SYSTEM_FONT:
        case DEVICE_DEFAULT_FONT:
            return Register(Font("DejaVu Sans", 16, FW_BOLD), true);
        case DEFAULT_GUI_FONT:
            // A negative height asks for an 11-pixel em, while the positive heights of the other
            // stock fonts give the whole cell, ascent plus descent.
            return Register(Font("DejaVu Sans", -11, FW_NORMAL), true);
        case DEFAULT_PALETTE: {
            auto palette = std::make_unique<PaletteObject>();
            palette->entries = StaticColors();
            return Register(std::move(palette), true);
        }
        default:
            return nullptr;
    }
}

// Puts the object in a DC's slot and moves the selection count along with it. The caller must
// already have found the object and matched its kind to the slot: the first lookup is dereferenced
// unchecked and the handle is cast to the slot's type. Counting the new object up before the old
// one down keeps the count steady when both are the same, going for example from 1 to 2 and back
// to 1.
template <typename Handle>
HGDIOBJ SwapSelection(Handle& slot, HGDIOBJ object) {
    HGDIOBJ previous = ToGdiObject(slot);
    FindGdiObject(reinterpret_cast<uintptr_t>(object))->selections++;
    if (GdiObject* old = FindGdiObject(reinterpret_cast<uintptr_t>(previous))) old->selections--;
    slot = reinterpret_cast<Handle>(object);
    return previous;
}

// Applies the size rule of GetObjectA. Without a buffer it answers the size needed; with too
// little room it writes nothing and answers 0, so a 16-byte record offered 10 bytes is never cut
// short.
int CopyOut(const void* data, int size, int room, LPVOID out) {
    if (!out) return size;
    if (room < size) return 0;
    std::memcpy(out, data, static_cast<size_t>(size));
    return size;
}

HBRUSH NewBrush(std::unique_ptr<BrushObject> brush) {
    return reinterpret_cast<HBRUSH>(Register(std::move(brush)));
}

}  // namespace

// Makes each object on first request and hands out the same handle from then on; the handle lasts
// because DeleteObject does not destroy stock objects. A null result is not remembered, so such an
// index goes through MakeStock again.
HGDIOBJ GetStockObject(int index) {
    static HGDIOBJ stock[kStockCount] = {};
    if (index < 0 || index >= kStockCount) return nullptr;
    if (!stock[index]) stock[index] = MakeStock(index);
    return stock[index];
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    DeviceContext* context = FindDC(dc);
    GdiObject* target = FindGdiObject(reinterpret_cast<uintptr_t>(object));
    if (!context || !target) return nullptr;
    DcState& state = context->state;
    switch (target->kind) {
        case GdiKind::Pen:
            return SwapSelection(state.pen, object);
        case GdiKind::Brush:
            return SwapSelection(state.brush, object);
        case GdiKind::Font:
            return SwapSelection(state.font, object);
        case GdiKind::Bitmap:
            if (context->dcKind != DcKind::Memory) return nullptr;
            // A bitmap may be selected into only one DC at a time. A count above zero is accepted
            // only when this DC is the one that holds it, so selecting it again works.
            if (target->selections > 0 && ToGdiObject(state.bitmap) != object) return nullptr;
            return SwapSelection(state.bitmap, object);
        case GdiKind::Region: {
            // Regions are not swapped: what comes back is SelectClipRgn's int result carried in a
            // handle type, not a handle to restore later.
            int type = SelectClipRgn(dc, reinterpret_cast<HRGN>(object));
            return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(type));
        }
        default:
            return nullptr;
    }
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
    DeviceContext* context = FindDC(dc);
    if (!context) return nullptr;
    switch (type) {
        case OBJ_PEN:
            return ToGdiObject(context->state.pen);
        case OBJ_BRUSH:
            return ToGdiObject(context->state.brush);
        case OBJ_FONT:
            return ToGdiObject(context->state.font);
        case OBJ_BITMAP:
            return ToGdiObject(context->state.bitmap);
        case OBJ_PAL:
            return ToGdiObject(context->state.palette);
        default:
            return nullptr;
    }
}

DWORD GetObjectType(HGDIOBJ object) {
    GdiObject* target = FindGdiObject(reinterpret_cast<uintptr_t>(object));
    if (!target) return 0;
    switch (target->kind) {
        case GdiKind::Pen:
            return OBJ_PEN;
        case GdiKind::Brush:
            return OBJ_BRUSH;
        case GdiKind::Font:
            return OBJ_FONT;
        case GdiKind::Bitmap:
            return OBJ_BITMAP;
        case GdiKind::Palette:
            return OBJ_PAL;
        case GdiKind::Region:
            return OBJ_REGION;
        case GdiKind::DC:
            return static_cast<DeviceContext*>(target)->dcKind == DcKind::Memory ? OBJ_MEMDC
                                                                                 : OBJ_DC;
    }
    return 0;
}

// A DC is refused, while a stock object reports success without being destroyed, so callers may
// delete what GetStockObject gave them.
BOOL DeleteObject(HGDIOBJ object) {
    GdiObject* target = FindGdiObject(reinterpret_cast<uintptr_t>(object));
    if (!target || target->kind == GdiKind::DC) return FALSE;
    if (target->stock) return TRUE;
    return DestroyGdiObject(target->handle) ? TRUE : FALSE;
}

int GetObjectA(HGDIOBJ object, int size, LPVOID out) {
    GdiObject* target = FindGdiObject(reinterpret_cast<uintptr_t>(object));
    if (!target) return 0;
    switch (target->kind) {
        case GdiKind::Pen: {
            auto pen = static_cast<PenObject*>(target);
            LOGPEN record{static_cast<UINT>(pen->style), POINT{pen->width, 0}, pen->color};
            return CopyOut(&record, sizeof record, size, out);
        }
        case GdiKind::Brush: {
            auto brush = static_cast<BrushObject*>(target);
            LOGBRUSH record{brush->style, brush->color, static_cast<ULONG_PTR>(brush->hatch)};
            return CopyOut(&record, sizeof record, size, out);
        }
        case GdiKind::Font: {
            auto font = static_cast<FontObject*>(target);
            return CopyOut(&font->font, sizeof font->font, size, out);
        }
        case GdiKind::Palette: {
            // A palette answers with its entry count alone, as a 16-bit number.
            WORD count = static_cast<WORD>(static_cast<PaletteObject*>(target)->entries.size());
            return CopyOut(&count, sizeof count, size, out);
        }
        case GdiKind::Bitmap: {
            auto bitmap = static_cast<BitmapObject*>(target);
            const PixelMap& map = bitmap->pixels.map;
            DIBSECTION record{};
            record.dsBm.bmWidth = map.width;
            record.dsBm.bmHeight = map.height;
            record.dsBm.bmPlanes = 1;
            record.dsBm.bmBitsPixel = static_cast<WORD>(bitmap->reportedBitsPixel);
            if (bitmap->dibSection) {
                record.dsBm.bmWidthBytes =
                    static_cast<LONG>(DibRowBytes(map.width, map.bitsPerPixel));
                record.dsBm.bmBits = bitmap->pixels.storage.data();
                record.dsBmih = bitmap->dibHeader;
                // A caller with room for less than a DIBSECTION falls through and gets just the
                // leading BITMAP; a size query without a buffer answers the larger size.
                if (size >= static_cast<int>(sizeof(DIBSECTION)) || !out) {
                    return CopyOut(&record, sizeof record, size, out);
                }
            } else {
                // Rows of other bitmaps are rounded up to 16 bits: 17 pixels at 1 bit give (17 +
                // 15) / 16 * 2 = 4 bytes.
                record.dsBm.bmWidthBytes = (map.width * bitmap->reportedBitsPixel + 15) / 16 * 2;
            }
            return CopyOut(&record.dsBm, sizeof record.dsBm, size, out);
        }
        default:
            return 0;
    }
}

HPEN CreatePen(int style, int width, COLORREF color) {
    if (style < PS_SOLID || style > PS_INSIDEFRAME) return nullptr;
    auto pen = Pen(style, color);
    // Widths of zero or less become 1.
    pen->width = width < 1 ? 1 : width;
    return reinterpret_cast<HPEN>(Register(std::move(pen)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return NewBrush(Solid(color));
}

HBRUSH CreateHatchBrush(int style, COLORREF color) {
    if (style < HS_HORIZONTAL || style > HS_DIAGCROSS) return nullptr;
    auto brush = Solid(color);
    brush->style = BS_HATCHED;
    brush->hatch = style;
    return NewBrush(std::move(brush));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    BitmapObject* source = FindBitmap(bitmap);
    if (!source) return nullptr;
    auto brush = Solid(0);
    brush->style = BS_PATTERN;
    // The brush keeps its own copy of the pixels, so it does not depend on the bitmap afterwards;
    // empty storage after the copy means no brush is made.
    CopyPixels(&brush->pattern, source->pixels.map);
    if (brush->pattern.storage.empty()) return nullptr;
    return NewBrush(std::move(brush));
}

HBRUSH CreateDIBPatternBrushPt(const void* packedDib, UINT usage) {
    auto info = static_cast<const BITMAPINFO*>(packedDib);
    DibLayout layout;
    if (!info || !ReadDibLayout(&info->bmiHeader, usage, &layout)) return nullptr;
    // In a packed DIB the bits follow the header and color table directly: a 40-byte header with
    // an 8-byte table puts them at offset 48.
    const uint8_t* bits =
        static_cast<const uint8_t*>(packedDib) + info->bmiHeader.biSize + layout.tableBytes;
    PixelMap map = DibMap(layout, ReadDibColors(info, layout, usage, DefaultPalette()), bits);
    auto brush = Solid(0);
    brush->style = BS_DIBPATTERNPT;
    CopyPixels(&brush->pattern, map);
    if (brush->pattern.storage.empty()) return nullptr;
    return NewBrush(std::move(brush));
}

HFONT CreateFontIndirectA(const LOGFONTA* font) {
    if (!font) return nullptr;
    auto object = std::make_unique<FontObject>();
    object->font = *font;
    // The caller may have filled the whole array, so its last byte is forced to zero to end the
    // name.
    object->font.lfFaceName[LF_FACESIZE - 1] = 0;
    return reinterpret_cast<HFONT>(Register(std::move(object)));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR face) {
    LOGFONTA font{};
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfEscapement = escapement;
    font.lfOrientation = orientation;
    font.lfWeight = weight;
    // Tested rather than cast, since a flag value of 256 would become 0 in a byte.
    font.lfItalic = italic ? 1 : 0;
    font.lfUnderline = underline ? 1 : 0;
    font.lfStrikeOut = strikeOut ? 1 : 0;
    font.lfCharSet = static_cast<BYTE>(charSet);
    font.lfOutPrecision = static_cast<BYTE>(outPrecision);
    font.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    font.lfQuality = static_cast<BYTE>(quality);
    font.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // The zeroed record keeps the name terminated; a null face leaves it empty, and the font
    // engine then looks for its default family.
    if (face) std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&font);
}
