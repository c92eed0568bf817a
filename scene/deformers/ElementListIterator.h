#pragma once
#include <cstdint>

#include "foundation/containers/ElementArray.h"
#include "foundation/utilities/RIterator.h"

// Walks the records of an element array for an extension: after a reset the first record,
// then each next one, null past the last. The array must outlive the iterator.
class TElementListIterator : public RIterator {
public:
    // Starts reset.
    explicit TElementListIterator(const ElementArray& array) : array_(array) {}

    void Reset() override { restart_ = 1; }
    void* Next() override;

private:
    const ElementArray& array_;
    void* current_ = nullptr;
    int32_t index_ = 0;
    int32_t restart_ = 1;
};
