#pragma once
#include <cstdint>

#include "platform/pictures/PixMapReading.h"

class RReadStream;

// Where the rows of one pixel map go. Row k of the map lands on image row firstRow + k,
// from column 0; rows and bytes outside the image are dropped. A null top reads the rows
// and keeps nothing. The channel offsets and the step place direct pixels.
struct PictRowTarget {
    uint8_t* top = nullptr;
    int32_t rowStep = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t firstRow = 0;
    int16_t red = 2;
    int16_t green = 1;
    int16_t blue = 0;
    int16_t step = 3;
};

// The bytes one unpacked row of the pixel map needs for its width: packed or unpacked
// pixels, or for packed direct maps one plane per component.
int32_t PixMapRowDataBytes(const PixMapHeader& header, uint16_t rowBytes);

// Reads the rows of a pixel map (row bytes without bit 15 below 8: unpacked; else each
// row's packed byte count, then PackBits data) and stores them in the target. A packed
// count beyond the work buffer raises kFailBadPicture, as does a buffer that cannot be
// allocated; data that ends early raises -39.
void ReadPictRows(RReadStream& stream, const PixMapHeader& header, uint16_t rowBytes,
                  const PictRowTarget& target);
