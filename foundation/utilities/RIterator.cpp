#include "foundation/utilities/RIterator.h"

#include <new>

#include "foundation/memory/Memory.h"

void* RIterator::GetInfo(int32_t) {
    return nullptr;
}

void* RIterator::operator new(size_t size) {
    void* block = AllocateZeroed(size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void RIterator::operator delete(void* address) {
    FreeObjectMemory(address);
}
