#pragma once
#include <cstdint>

#include "foundation/geometry/FixedMath.h"
#include "foundation/geometry/ShortRect.h"

// A printer's page as printing an image sees it: the printable rectangle in points
// (16.16; top, left, bottom, right) and the printer's resolution in dots per inch.
struct PrintPage {
    FixedNumber rect[4] = {};
    int32_t dpi = 0;
};

// Where an image of the size and horizontal resolution (16.16 dpi) lands on the page, in
// printer pixels: at its own size from the top-left corner of the page inset by a point,
// or scaled down in proportion to fit when it would reach past the inset page.
ShortRect FitImageToPage(const PrintPage& page, int32_t width, int32_t height,
                         FixedNumber resolution);
