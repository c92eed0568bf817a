#pragma once
#include <cstddef>
#include <cstdint>

// An iterator handed to extensions, which reset it, step it, ask about the current item
// and delete it through host callbacks. Allocated from the program's allocator.
class RIterator {
public:
    virtual ~RIterator() = default;
    // Back to the first item.
    virtual void Reset() = 0;
    // The next item, or null when there is none.
    virtual void* Next() = 0;
    // What the selector asks about the current item; null when the iterator has no answer.
    virtual void* GetInfo(int32_t selector);

    static void* operator new(size_t size);
    static void operator delete(void* address);
};
