// DrawDib: bitmaps stretched onto a device context through the system's own blits.

#include "winsys/gdi/DibFormat.h"
#include "winsys/video/VideoState.h"

HDRAWDIB DrawDibOpen() {
    return Video().drawDibs.Add(std::make_unique<DrawDibObject>());
}

BOOL DrawDibClose(HDRAWDIB drawDib) {
    if (Video().drawDibs.Find(drawDib) == nullptr) return FALSE;
    Video().drawDibs.Remove(drawDib);
    return TRUE;
}

// Surfaces hold 32-bit pixels: the palette is kept for the caller, not needed to draw.
BOOL DrawDibSetPalette(HDRAWDIB drawDib, HPALETTE palette) {
    DrawDibObject* object = Video().drawDibs.Find(drawDib);
    if (object == nullptr) return FALSE;
    object->palette = palette;
    return TRUE;
}

// The handle must be open, but nothing stored in it affects the drawing, not even the palette.
BOOL DrawDibDraw(HDRAWDIB drawDib, HDC dc, int xDst, int yDst, int dxDst, int dyDst,
                 BITMAPINFOHEADER* header, LPVOID bits, int xSrc, int ySrc, int dxSrc, int dySrc,
                 UINT) {
    DibLayout layout;
    if (Video().drawDibs.Find(drawDib) == nullptr ||
        !ReadDibLayout(header, DIB_RGB_COLORS, &layout))
        return FALSE;
    // A negative size means the natural one. The source sizes must be settled first because the
    // target takes them over: with all four at -1, a 320 by 240 bitmap is drawn at 320 by 240.
    if (dxSrc < 0) dxSrc = layout.width;
    if (dySrc < 0) dySrc = layout.height;
    if (dxDst < 0) dxDst = dxSrc;
    if (dyDst < 0) dyDst = dySrc;
    // Without separate bits, the rows are expected right after the header and its colour table.
    if (bits == nullptr) bits = reinterpret_cast<uint8_t*>(header) + header->biSize + layout.tableBytes;
    // StretchDIBits returns the number of lines copied, so 0 becomes FALSE.
    return StretchDIBits(dc, xDst, yDst, dxDst, dyDst, xSrc, ySrc, dxSrc, dySrc, bits,
                         reinterpret_cast<const BITMAPINFO*>(header), DIB_RGB_COLORS,
                         SRCCOPY) != 0;
}
