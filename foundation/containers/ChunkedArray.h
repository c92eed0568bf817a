#pragma once
#include <cstdint>

#include "foundation/containers/ElementArray.h"
#include "foundation/containers/PointerList.h"

// An append-only array whose chunks never move, so element addresses stay valid while it
// grows. Chunks hold 1024, 2048, 4096, ... elements. Collect records here, then Flatten.
class ChunkedArray {
public:
    ChunkedArray() = default;
    explicit ChunkedArray(uint16_t elementSize) { Init(elementSize); }
    ChunkedArray(const ChunkedArray&) = delete;
    ChunkedArray& operator=(const ChunkedArray&) = delete;
    ~ChunkedArray() { FreeAll(); }

    void Init(uint16_t elementSize);
    void FreeAll();

    int32_t Count() const { return count_; }
    int32_t ChunkCount() const { return chunks_.Count(); }
    uint16_t ElementSize() const { return elementSize_; }
    uint16_t Stride() const { return stride_; }

    // Copies the element in; answers the write cursor after it (null when memory failed).
    void* Append(const void* element);
    // A new array holding all elements in order.
    ElementArray Flatten() const;

private:
    static constexpr int32_t kFirstChunkLength = 1024;

    uint8_t* cursor_ = nullptr;
    PointerList chunks_;
    int32_t nextChunkLength_ = kFirstChunkLength;
    int32_t count_ = 0;
    int32_t totalCapacity_ = 0;
    uint16_t elementSize_ = 0;
    uint16_t stride_ = 0;
};

// Append in callback argument order (element, array).
void* AppendToChunkedArray(const void* element, ChunkedArray* array);
