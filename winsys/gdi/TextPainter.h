#pragma once
#include "winsys/gdi/FontEngine.h"
#include "winsys/gdi/Raster.h"

// Drawing a run of 8-bit text in device coordinates: the glyphs' set pixels take the
// DC's text colour; the background is left to the caller. Answers the run's advance.
int32_t PaintTextRun(DrawTarget& target, RealizedFont& font, int32_t x, int32_t baseline,
                     const char* text, size_t length);
// The font's underline under [x0, x1) of a run drawn at the baseline.
void PaintUnderline(DrawTarget& target, RealizedFont& font, int32_t x0, int32_t x1,
                    int32_t baseline);
// The DC's realized font; null when none can be made.
RealizedFont* FontOfDC(HDC dc);
