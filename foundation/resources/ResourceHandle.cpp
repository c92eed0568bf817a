/*
 * Gives a resource handle its memory block, resizes it and copies it; data and size change
 * together, only once the new block exists.
 */
#include "foundation/resources/ResourceHandle.h"

#include <cstring>
#include <memory>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"

RResourceHandle::~RResourceHandle() {
    FreeMemory(data);
}

void RResourceHandle::Allocate(int32_t newSize) {
    if (newSize < 0) newSize = 0;
    uint8_t* block = nullptr;
    if (newSize > 0) {
        block = static_cast<uint8_t*>(AllocateMemory(static_cast<size_t>(newSize)));
        if (block == nullptr) return RaiseFailure(kFailOutOfMemory, 0);
    }
    // Freed only now, so that a failed allocation above leaves the old data and size intact.
    FreeMemory(data);
    data = block;
    size = newSize;
}

void RCachedResourceHandle::Allocate(int32_t newSize) {
    if (newSize <= 0) {
        FreeMemory(data);
        data = nullptr;
        size = 0;
        return;
    }
    auto* block = static_cast<uint8_t*>(ResizeMemory(data, static_cast<size_t>(newSize)));
    if (block == nullptr) return RaiseFailure(kFailOutOfMemory, 0);
    data = block;
    size = newSize;
}

RResourceHandle* RResourceHandle::Clone() const {
    auto copy = std::make_unique<RResourceHandle>(id);
    copy->type = type;
    copy->Allocate(size);
    // Allocate turns a negative size into 0; the comparison then skips the copy, as it does when
    // no block came.
    if (copy->size == size && size > 0) std::memcpy(copy->data, data, static_cast<size_t>(size));
    return copy.release();
}
