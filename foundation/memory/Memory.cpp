// Placeholder implementation over malloc, replaced by the pooled allocator.
#include "foundation/memory/Memory.h"

#include <cstdlib>
#include <cstring>

#include "foundation/failure/Failure.h"

void* AllocateMemory(size_t size) {
    if (size == 0) return nullptr;
    void* p = std::malloc(size);
    if (p == nullptr) RaiseFailure(kFailOutOfMemory, 0);
    return p;
}
void FreeMemory(void* address) { std::free(address); }
void* AllocateClearedArray(size_t count, size_t size) { return AllocateZeroed(count * size); }
void* ResizeMemory(void* address, size_t newSize) { return std::realloc(address, newSize); }
void* AllocateZeroed(size_t size) {
    void* p = AllocateMemory(size);
    if (p) std::memset(p, 0, size);
    return p;
}
void FreeObjectMemory(void* address) { FreeMemory(address); }
