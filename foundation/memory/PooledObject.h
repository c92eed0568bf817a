#pragma once
#include <cstddef>

// Base of every class whose objects come from the program's pools: they are allocated
// zero-filled through AllocateZeroed and freed through FreeObjectMemory. When no catch
// frame takes the allocation's failure, new throws std::bad_alloc instead of answering
// null, so a constructor never runs on null.
class PooledObject {
public:
    static void* operator new(size_t size);
    static void operator delete(void* address);
};
