#pragma once
#include <cstdint>

#include "foundation/containers/ElementArray.h"
#include "foundation/containers/PointerList.h"

// An array split into element-array segments of bounded length, so that no single block
// grows large. Indexes are 1-based over the whole array. After Init there is always at
// least one segment (possibly empty); the array owns its segments.
class SegmentedArray {
public:
    struct Position {
        int32_t segment = 0;  // 0 when the index is outside the array
        int32_t index = 0;
    };

    SegmentedArray() = default;
    SegmentedArray(uint16_t elementSize, int32_t segmentBytes) { Init(elementSize, segmentBytes); }
    SegmentedArray(const SegmentedArray&) = delete;
    SegmentedArray& operator=(const SegmentedArray&) = delete;
    ~SegmentedArray() { Destroy(); }

    void Init(uint16_t elementSize, int32_t segmentBytes);
    // Starts again with one empty segment, unless the array is already empty.
    void Reset();

    // Total elements; -1 before the first Reset.
    int32_t Count() const { return count_; }
    uint16_t ElementSize() const { return elementSize_; }
    uint16_t ElementsPerSegment() const { return elementsPerSegment_; }
    int32_t SegmentCount() const { return segments_.Count(); }
    ElementArray* Segment(int32_t i) const { return static_cast<ElementArray*>(segments_.At(i)); }

    void Append(const void* element);
    Position Locate(int32_t i) const;
    // Address of element i, null outside 1..count.
    void* At(int32_t i) const;
    // Removes element i; a segment left empty is freed unless the whole array became empty.
    void RemoveAt(int32_t i);
    // Rebuilds the segments with room for n elements; with setCount they count as in use
    // (not cleared) and the total becomes n.
    void SetCount(int32_t n, bool setCount);
    void CopyTo(SegmentedArray* other) const;

    void Clear();
    void Destroy();

private:
    // A new empty segment at the end with room for `room` elements; null when memory failed.
    ElementArray* AddSegment(int32_t room);

    PointerList segments_;
    uint16_t elementSize_ = 0;
    uint16_t elementsPerSegment_ = 0;
    int32_t count_ = -1;
};

// Walks every element of a segmented array in order.
class SegmentedArrayIterator {
public:
    SegmentedArrayIterator() = default;
    explicit SegmentedArrayIterator(const SegmentedArray* array) { Init(array); }

    void Init(const SegmentedArray* array);
    // Address of the first element, null when the array is empty.
    void* First();
    // Address of the next element, null at the end.
    void* Next();

private:
    // The element at the current place, skipping to the next segment with elements.
    void* Settle();

    const SegmentedArray* array_ = nullptr;
    int32_t segmentIndex_ = 0;
    int32_t elementIndex_ = 0;
};
