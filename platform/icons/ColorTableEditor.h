#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"
#include "foundation/utilities/RGB16.h"

class RGDPort;
class ROffscreenBitmap;

// Recolours a bitmap that has a colour table of its own (depth 1 to 8) for the pressed and
// the disabled look, and puts its own table back when asked or when it goes. A bitmap of
// any other depth has no colours to change: every operation but drawing does nothing.
class ColorTableEditor {
public:
    explicit ColorTableEditor(ROffscreenBitmap* bitmap);
    ~ColorTableEditor();
    ColorTableEditor(const ColorTableEditor&) = delete;
    ColorTableEditor& operator=(const ColorTableEditor&) = delete;

    // The saved table, which the caller may edit before Darken, Dim or Apply.
    void GetColors(int32_t* count, RGB16** colors);
    // Two colours are exchanged; otherwise the brightest stays and the others lose 30%.
    void Darken();
    // Colour 0 stays; with two colours the second becomes the button shadow, otherwise the
    // others move 60% of the way to white.
    void Dim();
    // Sets the saved table on the bitmap, once after each change.
    void Apply();
    void DrawAt(RGDPort* port, const ShortRect& rect);

private:
    void SetRecoloured(void (*recolour)(RGB16* colors, int32_t count));

    ROffscreenBitmap* bitmap_;
    RGB16 colors_[256];
    int32_t count_ = 0;
    bool applied_ = true;
};

// The depth of the bitmap's pixels, brought back from the device form when needed.
int16_t BitmapDepth(ROffscreenBitmap* bitmap);
