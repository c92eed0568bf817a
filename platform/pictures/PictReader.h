#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"
#include "foundation/objects/RObject.h"

class PictReader;
class ROffscreenBitmap;
class RReadStream;
struct PixMapHeader;

// One opcode below 0xA2: a fixed data length (n >= 0), or -1 for a 16-bit length word
// and that many bytes, or a handler that reads the opcode's data itself.
struct PictOpcodeEntry {
    using Handler = void (PictReader::*)(RReadStream&);
    int32_t dataLength = 0;
    Handler handler = nullptr;
};

// Reads a version 2 picture only for its pixels: it walks the opcode stream, skipping every
// opcode by its size, and decodes each packed or direct pixel map into the image. The
// first pixel map allocates the image at the frame's size and its own depth (32 bits
// become 24); the image keeps its default colours, whatever table a map carries. Row k of
// every map goes to image row bounds.top + k; later maps of the same depth write into the
// same image. Every malformed input raises kFailBadPicture (-1); data that ends early, or a
// picture without its end opcode, raises -39. The image keeps the rows written before a
// failure.
class PictReader : public RObject {
public:
    static constexpr int32_t kTableSize = 0xA2;

    PictReader();
    PictReader(const PictReader&) = delete;
    PictReader& operator=(const PictReader&) = delete;
    ~PictReader() override;

    void Read(RReadStream& stream, ROffscreenBitmap* image);

private:
    void InitOpcodes00();
    void InitOpcodes20();
    void InitOpcodes40();
    void InitOpcodes60();
    void InitOpcodes80();
    void SetRange(int32_t first, int32_t last, int32_t dataLength,
                  PictOpcodeEntry::Handler handler = nullptr);

    void ReadHeader(RReadStream& stream);
    void ReadOpcode(RReadStream& stream, uint16_t opcode);
    void ReadTableOpcode(RReadStream& stream, uint16_t opcode);

    void SkipClipRegion(RReadStream& stream);
    void SkipSizedData(RReadStream& stream);
    void SkipLongText(RReadStream& stream);
    void SkipDHText(RReadStream& stream);
    void SkipDVText(RReadStream& stream);
    void SkipDHDVText(RReadStream& stream);
    void SkipLongComment(RReadStream& stream);
    void ReadPixPat(RReadStream& stream);
    void ReadPackBitsRect(RReadStream& stream);
    void ReadPackBitsRgn(RReadStream& stream);
    void ReadDirectBitsRect(RReadStream& stream);
    void ReadDirectBitsRgn(RReadStream& stream);

    void ReadPixMapOpcode(RReadStream& stream, uint16_t rowBytes, bool withRegion);
    void StartImage(const PixMapHeader& header);
    void ReadPixelData(RReadStream& stream, const PixMapHeader& header, uint16_t rowBytes);

    ShortRect frame_;
    int16_t frameWidth_ = 0;
    int16_t frameHeight_ = 0;
    PictOpcodeEntry* opcodes_ = nullptr;
    uint8_t imageStarted_ = 0;
    ROffscreenBitmap* image_ = nullptr;
};
