#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/geometry/RectRegion.h"
#include "winsys/api/WinGDI.h"
#include "winsys/gdi/PixelMap.h"

// The drawing objects behind GDI handles. Every handle is a number from one table and is
// never reused, so a deleted handle finds nothing. Stock objects are never deleted. An
// object selected into a device context (or into one of its saved states) cannot be
// deleted: DeleteObject fails and leaves it intact.

enum class GdiKind { Pen, Brush, Font, Bitmap, Palette, Region, DC };

struct GdiObject {
    explicit GdiObject(GdiKind kind) : kind(kind) {}
    virtual ~GdiObject() = default;
    GdiKind kind;
    bool stock = false;
    int selections = 0;
    uintptr_t handle = 0;
};

struct PenObject : GdiObject {
    PenObject() : GdiObject(GdiKind::Pen) {}
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

// Pixels owned by an object, and the map over them.
struct OwnedPixels {
    std::vector<uint8_t> storage;
    PixelMap map;
};

struct BitmapObject : GdiObject {
    BitmapObject() : GdiObject(GdiKind::Bitmap) {}
    OwnedPixels pixels;
    bool dibSection = false;
    BITMAPINFOHEADER dibHeader{};
    int reportedBitsPixel = 32;
};

struct BrushObject : GdiObject {
    BrushObject() : GdiObject(GdiKind::Brush) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    OwnedPixels pattern;  // BS_PATTERN and BS_DIBPATTERNPT
};

class RealizedFont;

struct FontObject : GdiObject {
    FontObject() : GdiObject(GdiKind::Font) {}
    LOGFONTA font{};
    // The realized form last found for this font, while the cache it came from holds it.
    RealizedFont* realized = nullptr;
    uint32_t realizedGeneration = 0;
};

struct PaletteObject : GdiObject {
    PaletteObject() : GdiObject(GdiKind::Palette) {}
    std::vector<PALETTEENTRY> entries;
};

struct RegionObject : GdiObject {
    RegionObject() : GdiObject(GdiKind::Region), region(new RectRegion) {}
    std::unique_ptr<RectRegion> region;
};

uintptr_t RegisterGdiObject(std::unique_ptr<GdiObject> object);
GdiObject* FindGdiObject(uintptr_t handle);
// Removes and destroys the object; false for stock or selected objects and unknown handles.
bool DestroyGdiObject(uintptr_t handle);

template <typename T>
T* FindGdi(const void* handle, GdiKind kind) {
    GdiObject* object = FindGdiObject(reinterpret_cast<uintptr_t>(handle));
    return object && object->kind == kind ? static_cast<T*>(object) : nullptr;
}
inline PenObject* FindPen(HPEN h) {
    return FindGdi<PenObject>(h, GdiKind::Pen);
}
inline BrushObject* FindBrush(HBRUSH h) {
    return FindGdi<BrushObject>(h, GdiKind::Brush);
}
inline FontObject* FindFont(HFONT h) {
    return FindGdi<FontObject>(h, GdiKind::Font);
}
inline BitmapObject* FindBitmap(HBITMAP h) {
    return FindGdi<BitmapObject>(h, GdiKind::Bitmap);
}
inline PaletteObject* FindPalette(HPALETTE h) {
    return FindGdi<PaletteObject>(h, GdiKind::Palette);
}
inline RegionObject* FindRegion(HRGN h) {
    return FindGdi<RegionObject>(h, GdiKind::Region);
}

template <typename Handle>
Handle AsHandle(uintptr_t value) {
    return reinterpret_cast<Handle>(value);
}

// The 1 x 1 monochrome bitmap that a new memory DC holds.
HBITMAP DefaultBitmap();
HPALETTE DefaultPalette();

// Allocates pixels of the given format, zero-filled, rows padded to 32 bits and stored
// top-down (bottomUp stores the last row first, as device-independent bitmaps do). False
// for sizes that do not fit in memory limits.
bool AllocatePixels(OwnedPixels* pixels, int32_t width, int32_t height, int bitsPerPixel,
                    bool bottomUp);
void CopyPixels(OwnedPixels* to, const PixelMap& from);
