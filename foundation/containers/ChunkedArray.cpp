/*
 * Stores elements of one size as raw bytes in chunks of doubling length, so growing does not move
 * elements already stored. Append fills the last chunk through cursor_, and Flatten joins the
 * chunks into one array.
 */
#include "foundation/containers/ChunkedArray.h"

#include <cstring>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"

namespace {

constexpr int32_t kLongestChunk = 1 << 30;

void FreeChunk(void* chunk) {
    FreeMemory(chunk);
}

}  // namespace

// Existing elements are dropped first, because their chunks were laid out for the old stride.
void ChunkedArray::Init(uint16_t elementSize) {
    FreeAll();
    elementSize_ = elementSize;
    stride_ = StrideForElementSize(elementSize);
}

void ChunkedArray::FreeAll() {
    chunks_.DisposeAll(FreeChunk);
    cursor_ = nullptr;
    // Must go back to the first length, since Flatten works out chunk lengths from there.
    nextChunkLength_ = kFirstChunkLength;
    count_ = 0;
    totalCapacity_ = 0;
}

void* ChunkedArray::Append(const void* element) {
    if (count_ == totalCapacity_) {
        // Added in 64 bits so that the sum itself can't overflow.
        if (int64_t{totalCapacity_} + nextChunkLength_ > INT32_MAX) {
            RaiseFailure(kFailOutOfMemory, 0);
            return nullptr;
        }
        // Room in the chunk list first, so that a new chunk is never left unrecorded.
        chunks_.Reserve(chunks_.Count() + 1);
        // Reserve gives no result, so an unchanged capacity is the sign that it failed.
        if (chunks_.Capacity() == chunks_.Count()) return nullptr;
        size_t bytes = static_cast<size_t>(nextChunkLength_) * (stride_ == 0 ? 1 : stride_);
        void* chunk = AllocateMemory(bytes);
        if (chunk == nullptr) {
            RaiseFailure(kFailOutOfMemory, 0);
            return nullptr;
        }
        chunks_.Push(chunk);
        cursor_ = static_cast<uint8_t*>(chunk);
        totalCapacity_ += nextChunkLength_;
        // Doubling a length below 2^30 stays within int32_t.
        if (nextChunkLength_ < kLongestChunk) nextChunkLength_ *= 2;
    }
    std::memcpy(cursor_, element, elementSize_);
    cursor_ += stride_;
    ++count_;
    return cursor_;
}

ElementArray ChunkedArray::Flatten() const {
    ElementArray flat(elementSize_);
    flat.Resize(count_, true);
    // A short array means Resize failed; callers can tell by its count.
    if (flat.Count() != count_) return flat;
    int32_t copied = 0;
    // Repeats the doubling of Append. If the first chunk held 4, ten elements would be copied as 4
    // and then 6 out of 8.
    int32_t chunkLength = kFirstChunkLength;
    for (int32_t i = 1; i <= chunks_.Count() && copied < count_; ++i) {
        int32_t n = count_ - copied < chunkLength ? count_ - copied : chunkLength;
        std::memcpy(flat.At(copied + 1), chunks_.At(i), static_cast<size_t>(n) * stride_);
        copied += n;
        if (chunkLength < kLongestChunk) chunkLength *= 2;
    }
    return flat;
}

void* AppendToChunkedArray(const void* element, ChunkedArray* array) {
    return array->Append(element);
}
