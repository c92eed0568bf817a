#pragma once
#include <string>

#include "winsys/api/WinGDI.h"

// A memory DC over a white 32-bit DIB section, for reading back exact pixels.
class Canvas {
public:
    Canvas(int width, int height, int bitsPerPixel = 32);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    // Straight from the bits, whatever the DC's origins and clip.
    COLORREF At(int x, int y) const;
    // One row as characters: '#' for black, '.' for white, '?' for anything else.
    std::string Row(int y) const;
    // Every pixel that is not white.
    int CountInk() const;
    void Clear(COLORREF color = RGB(255, 255, 255));

private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
    const uint32_t* bits_;
};
