#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"

class RReadStream;

// Steps over the parts of a picture's opcode stream that the reader does not interpret.
// Every number is big-endian. Data that ends early raises -39 (the stream's end-of-data
// failure); a malformed size raises kFailBadPicture.

inline constexpr int16_t kFailBadPicture = -1;

// Four words: top, left, bottom, right.
ShortRect ReadPictRect(RReadStream& stream);
// Steps over count bytes; nothing for a count of 0 or less.
void SkipPictBytes(RReadStream& stream, int32_t count);
// A 16-bit size that counts itself, then size - 2 bytes (polygons, regions, masks).
void SkipPictSizedData(RReadStream& stream);
void SkipPictClipRegion(RReadStream& stream);
// A count byte and that many characters, after `leading` bytes of position.
void SkipPictText(RReadStream& stream, int32_t leading);
// Two bytes of kind, a 16-bit size, then size bytes.
void SkipPictLongComment(RReadStream& stream);
