/*
 * Draws into an off-screen bitmap and reads its pixels back. At 32 bits per pixel, At reads the
 * bitmap's memory; at other depths it asks GetPixel. Row and CountInk build on At. The constructor
 * selects the bitmap into the context, and the destructor has to undo that before it deletes the
 * two.
 */
#include "tests/support/winsys/GdiTestSupport.h"

Canvas::Canvas(int width, int height, int bitsPerPixel) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so row 0 comes first in memory and At can index
    // it with y * width_ + x.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    previous_ = SelectObject(dc_, ToGdiObject(bitmap_));
    bits_ = bitsPerPixel == 32 ? static_cast<const uint32_t*>(bits) : nullptr;
    Clear();
}

Canvas::~Canvas() {
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
}

COLORREF Canvas::At(int x, int y) const {
    if (!bits_) return GetPixel(dc_, x, y);
    uint32_t v = bits_[static_cast<size_t>(y) * width_ + x];
    // The pixel holds red above green above blue, the reverse of a COLORREF: 0x00FF8000 gives
    // RGB(255, 128, 0).
    return RGB(static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v));
}

std::string Canvas::Row(int y) const {
    std::string row;
    for (int x = 0; x < width_; x++) {
        COLORREF c = At(x, y);
        row += c == RGB(0, 0, 0) ? '#' : c == RGB(255, 255, 255) ? '.' : '?';
    }
    return row;
}

int Canvas::CountInk() const {
    int count = 0;
    for (int y = 0; y < height_; y++) {
        for (int x = 0; x < width_; x++) count += At(x, y) != RGB(255, 255, 255);
    }
    return count;
}

void Canvas::Clear(COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    RECT all{0, 0, width_, height_};
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
}
