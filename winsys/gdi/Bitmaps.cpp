// Device bitmaps, DIB sections and the transfers between bitmaps and DIB rows.

#include <cstring>

#include "winsys/gdi/Blit.h"
#include "winsys/gdi/DibFormat.h"
#include "winsys/gdi/SystemPalette.h"

namespace {

HBITMAP Register(std::unique_ptr<BitmapObject> bitmap) {
    return AsHandle<HBITMAP>(RegisterGdiObject(std::move(bitmap)));
}

HBITMAP NewMonochrome(int32_t width, int32_t height) {
    auto bitmap = std::make_unique<BitmapObject>();
    if (!AllocatePixels(&bitmap->pixels, width, height, 1, false)) return nullptr;
    // CreateCompatibleBitmap looks at this flag: a memory DC that holds this bitmap gets
    // monochrome bitmaps from it.
    bitmap->pixels.map.monochrome = true;
    bitmap->reportedBitsPixel = 1;
    return Register(std::move(bitmap));
}

HBITMAP NewScreenBitmap(int32_t width, int32_t height) {
    auto bitmap = std::make_unique<BitmapObject>();
    if (!AllocatePixels(&bitmap->pixels, width, height, 32, false)) return nullptr;
    bitmap->pixels.map.systemPalette = ScreenHasSystemColors();
    // Pixels are stored in 32 bits whatever the screen has. The screen's depth is only reported,
    // and GetDIBits offers it to callers that pass a biBitCount of 0.
    bitmap->reportedBitsPixel = ScreenBitsPerPixel();
    return Register(std::move(bitmap));
}

HPALETTE PaletteOf(HDC dc) {
    DeviceContext* context = FindDC(dc);
    // A handle without a context still gets a palette, so DIB colours can be read without a DC.
    return context ? context->state.palette : DefaultPalette();
}

// The rows of a caller's DIB that hold scans [start, start + lines).
bool BandMap(const BITMAPINFO* info, UINT usage, HDC dc, const void* bits, UINT start, UINT lines,
             DibLayout* layout, PixelMap* band) {
    if (!info || !bits || !ReadDibLayout(&info->bmiHeader, usage, layout)) return false;
    if (start >= static_cast<UINT>(layout->height)) return false;
    DibLayout part = *layout;
    part.height = static_cast<int32_t>(std::min<UINT>(lines, layout->height - start));
    if (part.height <= 0) return false;
    *band = DibMap(part, ReadDibColors(info, *layout, usage, PaletteOf(dc)), bits);
    return true;
}

// Bitmap row of DIB scan s (scans count from the bottom of a bottom-up DIB).
int32_t RowOfScan(const DibLayout& layout, int32_t scan) {
    // In a bottom-up DIB of height 10, scan 0 is row 9 and scan 9 is row 0.
    return layout.topDown ? scan : layout.height - 1 - scan;
}

}  // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (planes != 1 || width <= 0 || height <= 0) return nullptr;
    if (bitsPerPixel != 1 && bitsPerPixel != 32) return nullptr;
    HBITMAP handle = bitsPerPixel == 1 ? NewMonochrome(width, height) : nullptr;
    if (bitsPerPixel == 32) {
        auto bitmap = std::make_unique<BitmapObject>();
        if (!AllocatePixels(&bitmap->pixels, width, height, 32, false)) return nullptr;
        handle = Register(std::move(bitmap));
    }
    BitmapObject* bitmap = FindBitmap(handle);
    if (!bitmap || !bits) return handle;
    // Rows in bits are padded to 16 bits: 10 monochrome pixels take (10 + 15) / 16 * 2 = 2 bytes
    // and 17 take 4. The bitmap's own rows may be padded further, so the copy goes row by row and
    // takes the smaller of the two sizes.
    size_t rowBytes = static_cast<size_t>((width * int64_t{bitsPerPixel} + 15) / 16 * 2);
    const uint8_t* from = static_cast<const uint8_t*>(bits);
    for (int32_t y = 0; y < height; y++) {
        std::memcpy(
            bitmap->pixels.map.Row(y), from + rowBytes * y,
            std::min<size_t>(rowBytes, static_cast<size_t>(DibRowBytes(width, bitsPerPixel))));
    }
    return handle;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    DeviceContext* context = FindDC(dc);
    if (!context || width < 0 || height < 0) return nullptr;
    // An empty size is no error: the caller gets a bitmap of one monochrome pixel. Negative sizes
    // were refused above.
    if (width == 0 || height == 0) return NewMonochrome(1, 1);
    // A memory DC follows the bitmap selected into it, but only as far as monochrome or not. With
    // a DIB section of another depth selected, the result is still a screen bitmap.
    if (context->dcKind == DcKind::Memory) {
        BitmapObject* selected = FindBitmap(context->state.bitmap);
        if (selected && selected->pixels.map.monochrome) return NewMonochrome(width, height);
    }
    return NewScreenBitmap(width, height);
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, void*, DWORD) {
    // Cleared first, so that each failing return leaves the caller a null pointer.
    if (bits) *bits = nullptr;
    DibLayout layout;
    if (!info || !ReadDibLayout(&info->bmiHeader, usage, &layout)) return nullptr;
    auto bitmap = std::make_unique<BitmapObject>();
    if (!AllocatePixels(&bitmap->pixels, layout.width, layout.height, layout.bitsPerPixel,
                        !layout.topDown)) {
        return nullptr;
    }
    bitmap->pixels.map.colors = ReadDibColors(info, layout, usage, PaletteOf(dc));
    bitmap->dibSection = true;
    bitmap->dibHeader = info->bmiHeader;
    // The header is kept as the caller gave it except for these two fields, which are set to the
    // plain header's size and the size computed from the layout.
    bitmap->dibHeader.biSize = sizeof(BITMAPINFOHEADER);
    bitmap->dibHeader.biSizeImage = static_cast<DWORD>(layout.rowBytes * layout.height);
    bitmap->reportedBitsPixel = layout.bitsPerPixel;
    // The caller gets the address of the bitmap's own storage, so what it writes there is in the
    // bitmap without a further call. Register moves only the unique_ptr, which leaves this address
    // valid; reallocating the storage later would break it.
    if (bits) *bits = bitmap->pixels.storage.data();
    return Register(std::move(bitmap));
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
    if (!header) return nullptr;
    // The sign of biHeight only tells the row order; the bitmap needs the plain height. The order
    // is taken from info when SetDIBits reads the rows.
    int32_t height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    HBITMAP bitmap = CreateCompatibleBitmap(dc, header->biWidth, height);
    if (bitmap && (init & CBM_INIT) && bits && info) {
        SetDIBits(dc, bitmap, 0, static_cast<UINT>(height), bits, info, usage);
    }
    return bitmap;
}

// Converts the band's pixels to the bitmap's format and returns how many scans landed on the
// bitmap. Scans are placed by the DIB's height, not the bitmap's: with a bottom-up DIB of height
// 10 and a bitmap of height 8, scans 0 and 1 belong to rows 9 and 8 and are skipped without being
// counted.
int SetDIBits(HDC dc, HBITMAP handle, UINT start, UINT lines, const void* bits,
              const BITMAPINFO* info, UINT usage) {
    BitmapObject* bitmap = FindBitmap(handle);
    DibLayout layout;
    PixelMap band;
    if (!bitmap || !BandMap(info, usage, dc, bits, start, lines, &layout, &band)) return 0;
    const PixelMap& map = bitmap->pixels.map;
    ValueConverter convert(band, map);
    int32_t copied = 0;
    for (int32_t k = 0; k < band.height; k++) {
        int32_t scan = static_cast<int32_t>(start) + k;
        int32_t row = RowOfScan(layout, scan);
        // The band is a small DIB of its own, so its lowest scan is its last row. For a bottom-up
        // DIB of height 10 with start 2 and 3 lines, k = 0 is scan 2: bitmap row 7, band row 2.
        int32_t bandRow = layout.topDown ? k : band.height - 1 - k;
        if (row < 0 || row >= map.height) continue;
        for (int32_t x = 0; x < std::min(map.width, band.width); x++) {
            map.Write(x, row, convert.Convert(band.Read(x, bandRow)));
        }
        copied++;
    }
    return copied;
}

int GetDIBits(HDC, HBITMAP handle, UINT start, UINT lines, void* bits, BITMAPINFO* info,
              UINT usage) {
    BitmapObject* bitmap = FindBitmap(handle);
    if (!bitmap || !info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return 0;
    const PixelMap& map = bitmap->pixels.map;
    BITMAPINFOHEADER& header = info->bmiHeader;
    // Remembered before the depth is filled in below, since a depth of 0 asks for the description
    // alone.
    bool describeOnly = header.biBitCount == 0;
    if (describeOnly)
        header.biBitCount =
            static_cast<WORD>(bitmap->reportedBitsPixel == 32 ? 32 : bitmap->reportedBitsPixel);
    // The sign of the caller's biHeight chooses the row order and survives the rewrite. The header
    // must be complete before ReadDibLayout, which takes the size and depth from it.
    bool topDown = header.biHeight < 0;
    header.biWidth = map.width;
    header.biHeight = topDown ? -map.height : map.height;
    header.biPlanes = 1;
    header.biCompression = BI_RGB;
    DibLayout layout;
    if (!ReadDibLayout(&header, usage, &layout)) return 0;
    header.biSizeImage = static_cast<DWORD>(layout.rowBytes * layout.height);
    if (describeOnly) return 1;
    std::vector<RGBQUAD> colors;
    if (layout.bitsPerPixel <= 8) {
        // The bitmap's own colours serve only when depth and count both match; otherwise the
        // pixels are converted to the default colours of the requested depth.
        colors = map.bitsPerPixel == layout.bitsPerPixel && map.colors.size() == layout.colorCount
                     ? map.colors
                     : DefaultDibColors(layout.bitsPerPixel);
        colors.resize(layout.colorCount);
        uint8_t* table = reinterpret_cast<uint8_t*>(info) + header.biSize;
        for (size_t i = 0; i < colors.size(); i++) {
            if (usage == DIB_PAL_COLORS) {
                // The table holds 16-bit indices here, low byte first: entry 5 is the bytes 5 and
                // 0.
                table[2 * i] = static_cast<uint8_t>(i),
                          table[2 * i + 1] = static_cast<uint8_t>(i >> 8);
            } else {
                std::memcpy(table + 4 * i, &colors[i], 4);
            }
        }
    }
    // Without bits the call still fills the header and the colour table, and answers the height.
    if (!bits) return map.height;
    if (start >= static_cast<UINT>(layout.height)) return 0;
    DibLayout part = layout;
    part.height = static_cast<int32_t>(std::min<UINT>(lines, layout.height - start));
    PixelMap band = DibMap(part, colors, bits);
    ValueConverter convert(map, band);
    for (int32_t k = 0; k < part.height; k++) {
        int32_t row = RowOfScan(layout, static_cast<int32_t>(start) + k);
        // Band rows pair with scans as in SetDIBits, with the copy going the other way.
        int32_t bandRow = layout.topDown ? k : part.height - 1 - k;
        for (int32_t x = 0; x < map.width; x++)
            band.Write(x, bandRow, convert.Convert(map.Read(x, row)));
    }
    return part.height;
}

int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int xSrc, int ySrc,
                      UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
                      UINT usage) {
    DrawTarget target(dc);
    DibLayout layout;
    PixelMap band;
    if (!target.Valid() || !BandMap(info, usage, dc, bits, start, lines, &layout, &band)) return 0;
    // Both are unsigned and are cast to int32_t below; a larger value would turn negative and
    // mirror the image.
    if (width > INT32_MAX || height > INT32_MAX) return 0;
    // Source rows are counted from the bottom of a bottom-up DIB; the band holds the scans
    // from start on.
    int32_t h = static_cast<int32_t>(height);
    // With a bottom-up band of 10 scans, start 0, ySrc 0 and height 4, this is 10 - 4 = 6: the
    // lowest four scans. An image may also come in parts: with start 5, 5 lines and height 10 the
    // result is 0, so scans 5 to 9 fill the upper five rows and the lower five, outside the band,
    // stay as they are.
    int32_t bandTop = layout.topDown ? ySrc - static_cast<int32_t>(start)
                                     : band.height - (ySrc + h - static_cast<int32_t>(start));
    POINT d = target.ToDevice(x, y);
    BlitSource source;
    source.map = &band;
    StretchPixels(target, d.x, d.y, static_cast<int32_t>(width), h, source, xSrc, bandTop,
                  static_cast<int32_t>(width), h, SRCCOPY);
    return band.height;
}

int StretchDIBits(HDC dc, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    DrawTarget target(dc);
    DibLayout layout;
    PixelMap map;
    // UINT32_MAX asks for every scan, as BandMap cuts the count to the DIB's height.
    if (!target.Valid() || !BandMap(info, usage, dc, bits, 0, UINT32_MAX, &layout, &map)) return 0;
    // For height 10, ySrc 2 and srcHeight 3 this is row 5, and rows 5 to 7 are scans 4 to 2. A
    // negative srcHeight passes through with its sign, which StretchPixels reads as mirroring.
    int32_t top = layout.topDown ? ySrc : layout.height - (ySrc + srcHeight);
    POINT d = target.ToDevice(x, y);
    BlitSource source;
    source.map = &map;
    if (!StretchPixels(target, d.x, d.y, width, height, source, xSrc, top, srcWidth, srcHeight,
                       rop)) {
        return 0;
    }
    return srcHeight < 0 ? -srcHeight : srcHeight;
}
