/*
 * Owns a byte buffer and moves it to and from a tagged text stream. Allocate and Free keep pointer
 * and size in step: an empty block has a null pointer and size 0. When reading, InitDefaults
 * clears the block, the size tag allocates it, and the data tag then fills it.
 */
#include "images/movies/DataBlock.h"

#include <cstring>
#include <memory>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "foundation/streams/RStream.h"
#include "foundation/text/TaggedText.h"

namespace {

// The bytes from the position to the end; the position is kept.
int64_t BytesLeft(RStream& stream) {
    const int32_t position = stream.GetPosition();
    stream.SetPosition(0, RStream::kFromEnd);
    const int32_t end = stream.GetPosition();
    stream.SetPosition(position, RStream::kFromStart);
    return int64_t{end} - position;
}

}  // namespace

void TDataBlock::Allocate(int32_t size) {
    Free();
    // Zero or a negative size leaves the block empty, without raising.
    if (size <= 0) return;
    bytes_ = static_cast<uint8_t*>(FailIfNull(AllocateMemory(static_cast<size_t>(size))));
    // Set only after the allocation succeeded, so a failure leaves a valid empty block.
    size_ = size;
}

TDataBlock* TDataBlock::Clone() const {
    auto copy = std::make_unique<TDataBlock>();
    copy->Allocate(size_);
    if (size_ > 0) std::memcpy(copy->bytes_, bytes_, static_cast<size_t>(size_));
    return copy.release();
}

void TDataBlock::Free() {
    if (bytes_ != nullptr) FreeMemory(bytes_);
    bytes_ = nullptr;
    size_ = 0;
}

void TDataBlock::InitDefaults() {
    Free();
    sizeRead_ = false;
}

void TDataBlock::ReadTag(uint32_t tag, RStream& stream) {
    if (tag == kSizeTag) {
        // GetLong moves the stream past the number first, so the check measures what follows it: a
        // size of 100 needs 200 more bytes. The 64-bit product cannot overflow.
        const int32_t size = TaggedText::GetLong(stream);
        // Each byte takes two hexadecimal digits of what follows.
        if (size < 0 || int64_t{size} * 2 > BytesLeft(stream)) RaiseFailure(kFailIO, 0);
        Allocate(size);
        // A stream with a size but no data then yields zeros rather than leftover memory.
        if (size > 0) std::memset(bytes_, 0, static_cast<size_t>(size));
        sizeRead_ = true;
        return;
    }
    if (tag == kDataTag) {
        if (!sizeRead_) RaiseFailure(kFailIO, 0);
        TaggedText::GetHexBytes(stream, size_, bytes_);
        return;
    }
    RStreamable::ReadTag(tag, stream);
}

void TDataBlock::WriteFields(RStream& stream) {
    TaggedText::PutTokenLong(stream, kSizeTag, size_);
    if (size_ > 0) TaggedText::PutTokenHexBytes(stream, kDataTag, size_, bytes_);
}
