/*
 * Decodes big-endian values from a block of memory, moving cursor_ over start_ up to size_. Each
 * reader first asks Has for all the bytes it needs, so a failed read uses up nothing. The resource
 * variant takes its block from a handle and settles the handle's fate when it is destroyed.
 */
#include "foundation/resources/ResourceStream.h"

#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/strings/RString.h"

// The memory stream takes a size of 0 as "up to the NUL": empty data gets no buffer.
RReadStream::RReadStream(const void* data, int32_t length)
    : RMemoryStream(length > 0 ? const_cast<void*>(data) : nullptr, length > 0 ? length : 0,
                    kReadable) {}

void RReadStream::PutBack(uint8_t) {
    if (cursor_ == 0) return Fail(kFailStreamPosition);
    --cursor_;
}

bool RReadStream::Has(int32_t count) {
    // Compares with the bytes left instead of adding to the cursor, which a large count could
    // overflow.
    if (count <= size_ - cursor_) return true;
    Fail(kFailEndOfFile);
    return false;
}

uint32_t RReadStream::TakeBigEndian(int32_t bytes) {
    if (!Has(bytes)) return 0;
    uint32_t value = 0;
    // The first byte ends up highest: 01 02 gives 0x01 << 8 | 0x02 = 258.
    for (int32_t i = 0; i < bytes; ++i) value = value << 8 | start_[cursor_ + i];
    cursor_ += bytes;
    return value;
}

int32_t RReadStream::ReadBigEndianLong() {
    return static_cast<int32_t>(TakeBigEndian(4));
}

int16_t RReadStream::ReadBigEndianShort() {
    // The cast restores the sign: the bytes FF FE give 65534, which becomes -2.
    return static_cast<int16_t>(TakeBigEndian(2));
}

uint8_t RReadStream::ReadByte() {
    uint8_t byte = 0;
    if (!Has(1)) return 0;
    Read(&byte, 1);
    return byte;
}

bool RReadStream::ReadFlagByte() {
    return ReadByte() != 0;
}

uint32_t RReadStream::ReadFourCharCode() {
    return TakeBigEndian(4);
}

ShortRect RReadStream::ReadShortRect() {
    ShortRect rect;
    // Asks for all four values at once; otherwise short data would leave the rectangle half read
    // and the cursor in its middle.
    if (!Has(8)) return rect;
    rect.top = ReadBigEndianShort();
    rect.left = ReadBigEndianShort();
    rect.bottom = ReadBigEndianShort();
    rect.right = ReadBigEndianShort();
    return rect;
}

LongPoint RReadStream::ReadLongPoint() {
    LongPoint point;
    if (!Has(8)) return point;
    point.v = ReadBigEndianLong();
    point.h = ReadBigEndianLong();
    return point;
}

LongRect RReadStream::ReadLongRect() {
    LongRect rect;
    if (!Has(16)) return rect;
    rect.top = ReadBigEndianLong();
    rect.left = ReadBigEndianLong();
    rect.bottom = ReadBigEndianLong();
    rect.right = ReadBigEndianLong();
    return rect;
}

void RReadStream::ReadCountedString(RString& text) {
    if (!Has(1)) return;
    int32_t length = start_[cursor_];
    // The length byte counts too: length 5 needs 6 bytes. On failure the cursor still stands on
    // the length byte.
    if (!Has(1 + length)) return;
    text.AssignBytes(start_ + cursor_ + 1, length);
    cursor_ += 1 + length;
}

void RReadStream::SkipCountedString() {
    if (!Has(1)) return;
    int32_t length = start_[cursor_];
    if (!Has(1 + length)) return;
    cursor_ += 1 + length;
}

void RReadStream::Seek(int32_t offset) {
    // An offset equal to the size is allowed and leaves nothing remaining.
    if (offset < 0 || offset > size_) return Fail(kFailEndOfFile);
    cursor_ = offset;
}

RResourceStream::RResourceStream(RResourceHandle* handle)
    : RReadStream(handle != nullptr ? handle->data : nullptr, handle != nullptr ? handle->size : 0),
      handle_(handle) {}

RResourceStream::~RResourceStream() {
    if (handle_ != nullptr && !handle_->IsKeptByFile()) delete handle_;
}

RResourceStream* NewResourceStream(RResourceHandle* handle) {
    return new RResourceStream(handle);
}
