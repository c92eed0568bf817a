/*
 * Keeps the one table that maps handle numbers to the GDI objects it owns, and makes the pixel
 * storage that bitmaps and pattern brushes hold. Registering hands an object over to the table,
 * finding lends a raw pointer that dies with the object, and destroying refuses while the object
 * is stock or selected. The default bitmap takes the same path and is built on its first request.
 */
#include "winsys/gdi/GdiObjects.h"

#include <cstring>
#include <unordered_map>

#include "winsys/gdi/SystemPalette.h"

namespace {

struct HandleTable {
    std::unordered_map<uintptr_t, std::unique_ptr<GdiObject>> objects;
    uintptr_t next = 0x10000;
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

constexpr int64_t kMaxPixelBytes = int64_t{1} << 30;

}  // namespace

uintptr_t RegisterGdiObject(std::unique_ptr<GdiObject> object) {
    HandleTable& table = Table();
    uintptr_t handle = table.next;
    table.next += 0x10;
    object->handle = handle;
    table.objects.emplace(handle, std::move(object));
    return handle;
}

GdiObject* FindGdiObject(uintptr_t handle) {
    auto& objects = Table().objects;
    auto found = objects.find(handle);
    return found == objects.end() ? nullptr : found->second.get();
}

bool DestroyGdiObject(uintptr_t handle) {
    auto& objects = Table().objects;
    auto found = objects.find(handle);
    if (found == objects.end() || found->second->stock || found->second->selections > 0) {
        return false;
    }
    objects.erase(found);
    return true;
}

bool AllocatePixels(OwnedPixels* pixels, int32_t width, int32_t height, int bitsPerPixel,
                    bool bottomUp) {
    if (width <= 0 || height <= 0) return false;
    int64_t rowBytes = DibRowBytes(width, bitsPerPixel);
    // The product is taken in 64 bits, so it cannot wrap first: 20000 x 20000 at 32 bits needs
    // 1.6e9 bytes and is refused.
    if (rowBytes * height > kMaxPixelBytes) return false;
    pixels->storage.assign(static_cast<size_t>(rowBytes * height), 0);
    PixelMap& map = pixels->map;
    map.width = width;
    map.height = height;
    map.bitsPerPixel = bitsPerPixel;
    // Bottom-up, row 0 is the last one stored and the stride steps back: 10 x 3 at 32 bits gives
    // stride -40 and top at byte 80.
    map.stride = bottomUp ? -rowBytes : rowBytes;
    map.top = pixels->storage.data() + (bottomUp ? rowBytes * (height - 1) : 0);
    return true;
}

void CopyPixels(OwnedPixels* to, const PixelMap& from) {
    // A refused size leaves the destination as it was.
    if (!AllocatePixels(to, from.width, from.height, from.bitsPerPixel, from.stride < 0)) return;
    to->map.colors = from.colors;
    to->map.monochrome = from.monochrome;
    to->map.systemPalette = from.systemPalette;
    size_t rowBytes = static_cast<size_t>(DibRowBytes(from.width, from.bitsPerPixel));
    for (int32_t y = 0; y < from.height; y++) std::memcpy(to->map.Row(y), from.Row(y), rowBytes);
}

HBITMAP DefaultBitmap() {
    static uintptr_t handle = [] {
        auto bitmap = std::make_unique<BitmapObject>();
        AllocatePixels(&bitmap->pixels, 1, 1, 1, false);
        bitmap->pixels.map.monochrome = true;
        bitmap->reportedBitsPixel = 1;
        // Stock, so DestroyGdiObject refuses it and the handle kept here stays good.
        bitmap->stock = true;
        return RegisterGdiObject(std::move(bitmap));
    }();
    return AsHandle<HBITMAP>(handle);
}

HPALETTE DefaultPalette() {
    return reinterpret_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
}
