#pragma once

#include "foundation/geometry/ShortRect.h"

class TTiledImage;

// Copies the rectangle between two images of the same tile width, tile height and stored
// bits per pixel (-1 otherwise), through a buffer of one destination tile.
void CopyBufferRect(TTiledImage& source, TTiledImage& destination, const ShortRect& rect);

// Copies the source rectangle into the destination rectangle. Equal rectangles are
// copied tile by tile as CopyBufferRect does, however the images are tiled; otherwise each
// destination pixel averages bytes 0 to 2 of four source pixels (the one it falls on and
// its neighbours half a step right and down) and gets byte 3 zero. The source is only
// read. An empty destination draws nothing.
void CopyImageScaled(TTiledImage& source, TTiledImage& destination, const ShortRect& sourceRect,
                     const ShortRect& destinationRect);
