#include "tests/support/winsys/GdiTestSupport.h"

Canvas::Canvas(int width, int height, int bitsPerPixel) : fWidth(width), fHeight(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
    void* bits = nullptr;
    fDC = CreateCompatibleDC(nullptr);
    fBitmap = CreateDIBSection(fDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    fPrevious = SelectObject(fDC, ToGdiObject(fBitmap));
    fBits = bitsPerPixel == 32 ? static_cast<const uint32_t*>(bits) : nullptr;
    Clear();
}

Canvas::~Canvas() {
    SelectObject(fDC, fPrevious);
    DeleteDC(fDC);
    DeleteObject(fBitmap);
}

COLORREF Canvas::At(int x, int y) const {
    if (!fBits) return GetPixel(fDC, x, y);
    uint32_t v = fBits[static_cast<size_t>(y) * fWidth + x];
    return RGB(static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v));
}

std::string Canvas::Row(int y) const {
    std::string row;
    for (int x = 0; x < fWidth; x++) {
        COLORREF c = At(x, y);
        row += c == RGB(0, 0, 0) ? '#' : c == RGB(255, 255, 255) ? '.' : '?';
    }
    return row;
}

int Canvas::CountInk() const {
    int count = 0;
    for (int y = 0; y < fHeight; y++) {
        for (int x = 0; x < fWidth; x++) count += At(x, y) != RGB(255, 255, 255);
    }
    return count;
}

void Canvas::Clear(COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    RECT all{0, 0, fWidth, fHeight};
    FillRect(fDC, &all, brush);
    DeleteObject(brush);
}
