/*
 * Sends new and delete of derived classes to the pool allocator, turning a null block into
 * std::bad_alloc.
 */
#include "foundation/memory/PooledObject.h"

#include <new>

#include "foundation/memory/Memory.h"

void* PooledObject::operator new(size_t size) {
    void* block = AllocateZeroed(size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void PooledObject::operator delete(void* address) {
    FreeObjectMemory(address);
}
