#pragma once
#include <cstddef>

// Under AddressSanitizer the pools mark free blocks and unused page space as
// unaddressable, so that a use after free or an overflow inside a page is still caught.
// Without the sanitizer these cost nothing.

#include "foundation/memory/SanitizerSupport.h"

#ifdef VELMORA_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
inline void PoisonRange(const void* address, size_t size) {
    ASAN_POISON_MEMORY_REGION(address, size);
}
inline void UnpoisonRange(const void* address, size_t size) {
    ASAN_UNPOISON_MEMORY_REGION(address, size);
}
// Pages do not come from the sanitizer's heap: the leak checker must scan them for
// pointers to heap blocks, or every heap block held only by a pool block looks leaked.
inline void RegisterScannedRange(const void* address, size_t size) {
    __lsan_register_root_region(address, size);
}
#else
inline void PoisonRange(const void*, size_t) {}
inline void UnpoisonRange(const void*, size_t) {}
inline void RegisterScannedRange(const void*, size_t) {}
#endif
