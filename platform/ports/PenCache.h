#pragma once
#include <cstdint>

#include "winsys/api/WinGDI.h"

// The process-wide pens of the Win32 ports, kept by kind, width as asked and the device
// bytes of the colour, so that a pen is made once however often it is asked for. Pens
// live until FreePenCache.
struct PenCacheEntry {
    HPEN pen;
    int32_t kind;
    int16_t width;
    uint16_t red;
    uint16_t green;
    uint16_t blue;
};

void CreatePenCache();
// The pen of the kind (0 solid, 1 dash, 2 dot; others raise -1), made and cached when
// it is new.
HPEN GetCachedPen(int32_t kind, int16_t width, uint16_t red, uint16_t green, uint16_t blue);
int32_t CountCachedPens();
// Deletes every cached pen and the cache.
void FreePenCache();
