/*
 * Saves pixels as an RGB PNG through libpng. The three public functions differ in where they get a
 * PixelMap: one wraps a surface's memory, the others take the map of a bitmap or of a DC's target.
 * All of them end in WriteRows, which goes through device values and so handles any depth.
 */
#include "winsys/gdi/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "winsys/gdi/DeviceContext.h"

namespace {

bool WriteRows(const char* path, const PixelMap& map) {
    if (map.width <= 0 || map.height <= 0 || !map.top) return false;
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = false;
    // Built before setjmp, so that a jump back on an error does not skip its destructor.
    std::vector<png_byte> row(static_cast<size_t>(map.width) * 3);
    // libpng reports errors by jumping back here with a nonzero result, which leaves written false
    // and goes straight to the cleanup.
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(map.width),
                     static_cast<png_uint_32>(map.height), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int32_t y = 0; y < map.height; y++) {
            for (int32_t x = 0; x < map.width; x++) {
                COLORREF c = map.ValueToColor(map.Read(x, y));
                row[3 * x] = GetRValue(c), row[3 * x + 1] = GetGValue(c),
                        row[3 * x + 2] = GetBValue(c);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    // fclose comes first so that it runs in either case; it can also report a failed write of
    // buffered data.
    return std::fclose(file) == 0 && written;
}

}  // namespace

bool WriteSurfacePng(const char* path, const WindowSurface& surface) {
    if (surface.pixels.size() < static_cast<size_t>(surface.width) * surface.height) return false;
    PixelMap map;
    map.width = surface.width;
    map.height = surface.height;
    // The const is cast away to fit the map's pointer type; WriteRows only reads.
    map.top = reinterpret_cast<uint8_t*>(const_cast<uint32_t*>(surface.pixels.data()));
    map.stride = ptrdiff_t{surface.width} * 4;
    return WriteRows(path, map);
}

bool WriteBitmapPng(const char* path, HBITMAP bitmap) {
    BitmapObject* object = FindBitmap(bitmap);
    return object && WriteRows(path, object->pixels.map);
}

bool WriteDCPng(const char* path, HDC dc) {
    DrawTarget target(dc);
    return target.Valid() && WriteRows(path, target.Map());
}
