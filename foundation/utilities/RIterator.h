#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/memory/PooledObject.h"

// An iterator handed to extensions, which reset it, step it, ask about the current item
// and delete it through host callbacks. Allocated from the program's allocator.
class RIterator : public PooledObject {
public:
    virtual ~RIterator() = default;
    // Back to the first item.
    virtual void Reset() = 0;
    // The next item, or null when there is none.
    virtual void* Next() = 0;
    // What the selector asks about the current item; null when the iterator has no answer.
    virtual void* GetInfo(int32_t selector);
};
