#pragma once
#include <cstdint>

#include "foundation/containers/SlotBlock.h"

// A growable array of fixed-size elements stored inline in one block. Indexes are
// 1-based. Element arguments are addresses of element-size bytes; they may point into
// the array itself. Out-of-range insertions and removals are ignored. The array owns its
// block and frees it when destroyed; copy with Assign.
class ElementArray {
public:
    ElementArray() = default;
    explicit ElementArray(uint16_t elementSize) { Init(elementSize); }
    ElementArray(ElementArray&& other) noexcept;
    ElementArray& operator=(ElementArray&& other) noexcept;
    ElementArray(const ElementArray&) = delete;
    ElementArray& operator=(const ElementArray&) = delete;
    ~ElementArray() { FreeStorage(); }

    void Init(uint16_t elementSize);
    void Clear() { block_.Free(); }
    // Releases the block before the array is discarded; the array is left empty.
    void FreeStorage() { block_.Free(); }

    int32_t Count() const { return block_.count; }
    int32_t Capacity() const { return block_.capacity; }
    uint16_t ElementSize() const { return elementSize_; }
    uint16_t Stride() const { return stride_; }

    // Address of element i, unchecked; a non-null source is copied into it first.
    void* At(int32_t i, const void* source = nullptr);
    const void* At(int32_t i) const { return block_.Slot(i, stride_); }
    void* SafeAt(int32_t i) const;
    // Address of the last element; null when empty.
    void* Last() const { return SafeAt(block_.count); }

    void InsertAt(int32_t i, const void* element);
    void InsertFirst(const void* element) { InsertAt(1, element); }
    void InsertAfter(int32_t i, const void* element) { InsertAt(i + 1, element); }
    // Inserts n elements of another array of the same element size, from its index first,
    // before position at.
    void InsertRange(const ElementArray& other, int32_t first, int32_t n, int32_t at);

    int32_t RemoveAt(int32_t i);
    void RemoveRange(int32_t i, int32_t n);

    // Reallocates to exactly n elements when the count is below n; with setCount the count
    // becomes n (new elements are not cleared).
    void Resize(int32_t n, bool setCount);
    // Copies the other's elements; when the element sizes differ nothing is copied and the
    // other's element size is answered, else 0.
    uint16_t Assign(const ElementArray& other);

    // Index of the first element equal byte for byte, 0 when absent.
    int32_t IndexOf(const void* element) const;
    using Predicate = bool (*)(const void* element, void* userData);
    void* FindIf(Predicate predicate, void* userData) const;

    void Grow() { block_.Grow(stride_); }

private:
    SlotBlock block_;
    uint16_t elementSize_ = 0;
    uint16_t stride_ = 0;
};

// Walks an element array forwards or backwards. The array may change during the walk:
// each step looks the element up again.
class ElementArrayIterator {
public:
    ElementArrayIterator() = default;
    ElementArrayIterator(const ElementArray* array, bool backwards, int32_t startIndex = 0) {
        Init(array, backwards, startIndex);
    }

    void Init(const ElementArray* array, bool backwards, int32_t startIndex = 0);
    // Address of the first element visited: the start index, else the last element when
    // backwards, else the first. Null when there is none.
    void* Reset();
    void* Advance();
    bool More() const;
    int32_t Index() const { return index_; }

private:
    const ElementArray* array_ = nullptr;
    int32_t index_ = 0;
    int32_t start_ = 0;
    bool backwards_ = false;
};
