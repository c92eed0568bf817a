/*
 * Manages one raw block for the containers and moves whole slots of bytes inside it, knowing
 * nothing of what they hold. The block does not remember its stride, so callers have to pass the
 * same one for as long as it holds slots. Allocation happens only in SetCapacity, which therefore
 * holds the size limit. Opening or closing a gap relies on the caller for a valid position, while
 * InsertRange checks its own.
 */
#include "foundation/containers/SlotBlock.h"

#include <cstring>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"

namespace {

constexpr int64_t kMaxSlots = INT32_MAX;

}  // namespace

bool SlotBlock::SetCapacity(int64_t slots, uint32_t stride) {
    if (slots <= 0) {
        Free();
        return true;
    }
    if (slots > kMaxSlots) {
        RaiseFailure(kFailOutOfMemory, 0);
        return false;
    }
    // Zero-sized elements still get a byte per slot so that a block always exists.
    size_t bytes = static_cast<size_t>(slots) * (stride == 0 ? 1 : stride);
    void* block = data == nullptr ? AllocateMemory(bytes) : ResizeMemory(data, bytes);
    if (block == nullptr) {
        RaiseFailure(kFailOutOfMemory, 0);
        return false;
    }
    data = static_cast<uint8_t*>(block);
    capacity = static_cast<int32_t>(slots);
    if (count > capacity) count = capacity;
    return true;
}

bool SlotBlock::Grow(uint32_t stride) {
    // Capacity 0 grows to 10, and 160 to 180. The 64-bit sum does not wrap near the limit, so
    // SetCapacity can refuse it.
    return SetCapacity(int64_t{capacity} + capacity / 16 + 10, stride);
}

bool SlotBlock::OpenGap(int32_t at, int32_t n, uint32_t stride) {
    int64_t needed = int64_t{count} + n;
    if (needed > capacity && !SetCapacity(needed, stride)) return false;
    if (at <= count) {
        // With count 5, at 3 and n 2, slots 3 to 5 move to 5 to 7. The gap holds leftover bytes
        // until the caller fills it.
        MoveBytes(Slot(at + n, stride), Slot(at, stride), int64_t{count - at + 1} * stride);
    }
    count += n;
    return true;
}

void SlotBlock::CloseGap(int32_t at, int32_t n, uint32_t stride) {
    int32_t behind = count - (at + n - 1);
    if (behind > 0) {
        MoveBytes(Slot(at, stride), Slot(at + n, stride), int64_t{behind} * stride);
    }
    count -= n;
}

void SlotBlock::InsertRange(const SlotBlock& source, int32_t first, int32_t n, int32_t at,
                            uint32_t stride) {
    if (at < 1 || at > count + 1 || first < 1 || first > source.count || n <= 0) return;
    // Clipped before the gap opens, since for a block inserted into itself OpenGap raises
    // source.count as well.
    if (n > source.count - first + 1) n = source.count - first + 1;
    if (!OpenGap(at, n, stride)) return;
    if (&source != this) {
        std::memcpy(Slot(at, stride), source.Slot(first, stride), static_cast<size_t>(n) * stride);
        return;
    }
    // Copying from ourselves: the part of the range in front of the gap stayed where it
    // was, the part behind it moved up by n.
    int32_t before = at - first;
    if (before < 0) before = 0;
    if (before > n) before = n;
    // With first 2, n 3 and at 4, before is 2: slots 2 and 3 go to 4 and 5, then old slot 4, now
    // at 7, goes to 6.
    MoveBytes(Slot(at, stride), Slot(first, stride), int64_t{before} * stride);
    if (before == n) return;
    MoveBytes(Slot(at + before, stride), Slot(first + before + n, stride),
              int64_t{n - before} * stride);
}

void SlotBlock::Free() {
    if (data != nullptr) FreeMemory(data);
    data = nullptr;
    count = 0;
    capacity = 0;
}

int64_t SlotBlock::OffsetOf(const void* address, uint32_t stride) const {
    auto start = reinterpret_cast<uintptr_t>(data);
    auto at = reinterpret_cast<uintptr_t>(address);
    // Covers the whole capacity, not just the slots in use. Comparing integers avoids ordering
    // unrelated pointers, whose result C++ leaves unspecified.
    if (data == nullptr || at < start || at >= start + uint64_t(capacity) * stride) return -1;
    return static_cast<int64_t>(at - start);
}
