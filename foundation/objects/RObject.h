#pragma once
#include <cstddef>

// Root class of the program's objects. Objects are allocated zero-filled from the
// program's allocator and deleted by their owner.
class RObject {
public:
    virtual ~RObject() = default;

    static void* operator new(size_t size);
    static void operator delete(void* address);
};
