#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"
#include "foundation/utilities/RGB16.h"

class RReadStream;

// The description in front of a pixel map's data.
struct PixMapHeader {
    ShortRect bounds;
    int16_t version = 0;
    int16_t packType = 0;
    int32_t packSize = 0;
    int32_t hRes = 0;
    int32_t vRes = 0;
    int16_t pixelType = 0;
    int16_t pixelSize = 0;
    int16_t cmpCount = 0;
    int16_t cmpSize = 0;
    int32_t planeBytes = 0;
    int32_t pmTable = 0;
    int32_t pmReserved = 0;
};

inline constexpr int16_t kIndexedPixels = 0;
inline constexpr int16_t kDirectPixels = 16;
// Pack type of 16-bit pixel maps whose runs repeat whole pixels.
inline constexpr int16_t kPackWords = 3;
// The largest frame or pixel map, each way, that a picture may have.
inline constexpr int32_t kMaxPictureSide = 16384;

// Reads a leading row-bytes word into *rowBytes when it is not null, then the header.
// Raises kFailBadPicture unless the pixel type is indexed or direct, the component count
// 1, 3 or 4, and the pixel size one of 1, 2, 4, 8, 16, 24 and 32 that holds the components.
void ReadPixMapHeader(RReadStream& stream, PixMapHeader* header, uint16_t* rowBytes);

// A colour table read from the stream: entries indexed by pixel value.
class PictColorTable {
public:
    PictColorTable() = default;
    PictColorTable(const PictColorTable&) = delete;
    PictColorTable& operator=(const PictColorTable&) = delete;
    ~PictColorTable();

    int32_t Count() const { return count_; }
    const RGB16& operator[](int32_t index) const { return colors_[index]; }

private:
    friend void ReadColorTable(RReadStream& stream, PictColorTable* table);
    RGB16* colors_ = nullptr;
    int32_t count_ = 0;
};

// Reads seed, flags, size n and n + 1 entries. Raises kFailBadPicture when the entries
// do not fit in the data, an entry's value exceeds n or the table cannot be allocated.
// A device table (negative flags) places each entry at its position.
void ReadColorTable(RReadStream& stream, PictColorTable* table);

// PackBits: a flag byte n of 0x80 or more repeats the next unit 257 - n times; below 0x80
// the next n + 1 units follow as they are. A unit is 1 byte, or 2 for word runs. Output
// beyond outSize is dropped; a run cut off by the end of the packed bytes gives what it has.
// Answers the number of bytes written.
int32_t UnpackBits(const uint8_t* packed, int32_t count, uint8_t* out, int32_t outSize,
                   int32_t unit);
