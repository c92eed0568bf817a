#pragma once
#include <cstdint>

#include "foundation/geometry/LongRect.h"
#include "foundation/geometry/ShortRect.h"
#include "foundation/streams/RMemoryStream.h"

class RResourceHandle;
class RString;

// A read-only memory stream over data it does not own, with readers for the big-endian
// layouts of resource data. The readers never read beyond the data: a value that the data
// ends before raises -39, answers 0 and leaves the cursor where it was.
class RReadStream : public RMemoryStream {
public:
    RReadStream(const void* data, int32_t length);

    // Steps back over the last byte read; the data itself is never written.
    void PutBack(uint8_t byte) override;

    int32_t ReadBigEndianLong();
    int16_t ReadBigEndianShort();
    uint8_t ReadByte();
    bool ReadFlagByte();
    uint32_t ReadFourCharCode();
    ShortRect ReadShortRect();
    LongPoint ReadLongPoint();
    LongRect ReadLongRect();
    // A length byte and that many bytes; the empty text for length 0.
    void ReadCountedString(RString& text);
    // Steps over a length byte and the bytes it counts.
    void SkipCountedString();

    // Moves to offset from the start; an offset beyond the data raises -39, as a read
    // there would.
    void Seek(int32_t offset);
    int32_t Remaining() const { return size_ - cursor_; }

private:
    // Whether count more bytes are there; raises -39 when not.
    bool Has(int32_t count);
    uint32_t TakeBigEndian(int32_t bytes);
};

// The read stream over a resource's data; it deletes the handle when it is deleted
// (except a handle that its file keeps).
class RResourceStream : public RReadStream {
public:
    explicit RResourceStream(RResourceHandle* handle);
    ~RResourceStream() override;

    RResourceHandle* GetHandle() const { return handle_; }

private:
    RResourceHandle* handle_;
};

// A null handle gives an empty stream.
RResourceStream* NewResourceStream(RResourceHandle* handle);

constexpr uint32_t SwapBytes32(uint32_t value) {
    return value >> 24 | (value >> 8 & 0xFF00) | (value << 8 & 0xFF0000) | value << 24;
}
constexpr uint16_t SwapBytes16(uint16_t value) {
    return static_cast<uint16_t>(value >> 8 | value << 8);
}
