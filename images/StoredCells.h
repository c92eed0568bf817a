#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"

class RStream;
class TTiledImage;

// The stored form of one cell of a persistent image (PersistentImage.h): its pixels as
// bytes, and those bytes run-length packed inside a 'tile' (raw) or 'TILE' (hex) block.

// The unpacked bytes of a cell: width x height x depth / 8 (truncating) up to 16 bits,
// width x height x 4 at 32 (one byte a pixel unused).
int64_t StoredCellBytes(int16_t depth, int32_t width, int32_t height);
// The same with the last partial byte of a cell below 8 bits counted: it is packed as a
// group of its own after the counted bytes, and read when the block holds it.
int64_t WholeCellBytes(int16_t depth, int32_t width, int32_t height);

// The cell's pixels into bytes and back; reading makes no tile changed.
void ReadCellPixels(TTiledImage& image, const ShortRect& cell, uint8_t* bytes);
void WriteCellPixels(TTiledImage& image, const ShortRect& cell, const uint8_t* bytes);

// The packed block of a cell's bytes, and the bytes back from the block at the stream
// (its tag already read): for 32 bits three runs of every fourth byte from 0, 1 and 2.
void PutStoredCell(RStream& stream, const uint8_t* bytes, int16_t depth, int32_t width,
                   int32_t height, bool raw);
void GetStoredCell(RStream& stream, uint8_t* bytes, int16_t depth, int32_t width, int32_t height,
                   bool raw);
