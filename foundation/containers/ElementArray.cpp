/*
 * Keeps fixed-size elements by value in a SlotBlock, which allocates and shifts while the array
 * supplies the stride and checks positions. Init sets the element size and the stride derived from
 * it, so it has to come before the first insertion. Addresses handed out point into the block and
 * go stale once an insertion or resize reallocates it. The iterator holds an index instead, which
 * Reset must place before the walk starts.
 */
#include "foundation/containers/ElementArray.h"

#include <cstring>
#include <utility>

#include "foundation/memory/Memory.h"

// Swapping in an empty SlotBlock leaves the source nothing to free in its destructor; it keeps its
// element size and can be filled again.
ElementArray::ElementArray(ElementArray&& other) noexcept
    : block_(std::exchange(other.block_, SlotBlock{})),
      elementSize_(other.elementSize_),
      stride_(other.stride_) {}

ElementArray& ElementArray::operator=(ElementArray&& other) noexcept {
    if (this == &other) return *this;
    block_.Free();
    block_ = std::exchange(other.block_, SlotBlock{});
    elementSize_ = other.elementSize_;
    stride_ = other.stride_;
    return *this;
}

void ElementArray::Init(uint16_t elementSize) {
    block_.Free();
    elementSize_ = elementSize;
    stride_ = StrideForElementSize(elementSize);
}

void* ElementArray::At(int32_t i, const void* source) {
    void* element = block_.Slot(i, stride_);
    if (source != nullptr) MoveBytes(element, source, elementSize_);
    return element;
}

void* ElementArray::SafeAt(int32_t i) const {
    if (i < 1 || i > block_.count) return nullptr;
    return block_.Slot(i, stride_);
}

void ElementArray::InsertAt(int32_t i, const void* element) {
    if (i < 1 || i > block_.count + 1) return;
    // The element may live in this array: find it again after the block moved.
    int64_t offset = block_.OffsetOf(element, stride_);
    // Growing by a step here keeps OpenGap, which grows to the exact need, from reallocating at
    // each insertion.
    if (!block_.GrowWhenFull(stride_) || !block_.OpenGap(i, 1, stride_)) return;
    const void* source = element;
    if (offset >= 0) {
        // Elements from slot i on moved up by one stride. With stride 4 and i = 2, a source at
        // offset 8 is now at 12, while one at offset 0 stayed put.
        if (offset >= int64_t{i - 1} * stride_) offset += stride_;
        source = block_.data + offset;
    }
    MoveBytes(block_.Slot(i, stride_), source, elementSize_);
}

void ElementArray::InsertRange(const ElementArray& other, int32_t first, int32_t n, int32_t at) {
    if (other.elementSize_ != elementSize_) return;
    block_.InsertRange(other.block_, first, n, at, stride_);
}

int32_t ElementArray::RemoveAt(int32_t i) {
    RemoveRange(i, 1);
    return block_.count;
}

void ElementArray::RemoveRange(int32_t i, int32_t n) {
    if (i < 1 || i > block_.count || n <= 0) return;
    if (n > block_.count - i + 1) n = block_.count - i + 1;
    block_.CloseGap(i, n, stride_);
}

void ElementArray::Resize(int32_t n, bool setCount) {
    if (n < 0) return;
    // The exact reallocation can also shrink: with count 3 and capacity 20, n = 5 leaves capacity
    // 5. When n is not above the count the block is left alone.
    if (block_.count < n && !block_.SetCapacity(n, stride_)) return;
    if (setCount) block_.count = n;
}

uint16_t ElementArray::Assign(const ElementArray& other) {
    if (other.elementSize_ != elementSize_) return other.elementSize_;
    // Clear would otherwise free the very elements to be copied.
    if (&other == this) return 0;
    Clear();
    InsertRange(other, 1, other.Count(), 1);
    return 0;
}

int32_t ElementArray::IndexOf(const void* element) const {
    for (int32_t i = 1; i <= block_.count; ++i) {
        const uint8_t* candidate = block_.Slot(i, stride_);
        bool equal = false;
        switch (elementSize_) {
            case 1:
                equal = *candidate == *static_cast<const uint8_t*>(element);
                break;
            case 2:
            case 4: {
                // Both values start at zero, so for size 2 the bytes that memcpy leaves alone
                // compare equal.
                uint32_t a = 0, b = 0;
                std::memcpy(&a, candidate, elementSize_);
                std::memcpy(&b, element, elementSize_);
                equal = a == b;
                break;
            }
            default:
                equal = std::memcmp(candidate, element, elementSize_) == 0;
        }
        if (equal) return i;
    }
    return 0;
}

void* ElementArray::FindIf(Predicate predicate, void* userData) const {
    for (int32_t i = 1; i <= block_.count; ++i) {
        void* element = block_.Slot(i, stride_);
        // The address was taken before the call, so the predicate must not make the array
        // reallocate.
        if (predicate(element, userData)) return element;
    }
    return nullptr;
}

void ElementArrayIterator::Init(const ElementArray* array, bool backwards, int32_t startIndex) {
    array_ = array;
    backwards_ = backwards;
    start_ = startIndex;
    // Index 0 lies outside the array, so More answers false until Reset has run.
    index_ = 0;
}

void* ElementArrayIterator::Reset() {
    int32_t count = array_ == nullptr ? 0 : array_->Count();
    index_ = start_ != 0 ? start_ : backwards_ ? count : 1;
    return array_ == nullptr ? nullptr : array_->SafeAt(index_);
}

void* ElementArrayIterator::Advance() {
    index_ += backwards_ ? -1 : 1;
    return array_ == nullptr ? nullptr : array_->SafeAt(index_);
}

bool ElementArrayIterator::More() const {
    if (array_ == nullptr) return false;
    if (backwards_) return index_ > 0 && index_ <= array_->Count();
    return index_ >= 1 && index_ <= array_->Count();
}
