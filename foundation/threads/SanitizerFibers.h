#pragma once
#include <cstddef>

// AddressSanitizer must be told when execution moves to another stack, or it takes the
// switch for a stack overflow and reports false errors on the next exception. Without
// the sanitizer these do nothing.

#include "foundation/memory/SanitizerSupport.h"

#ifdef VELMORA_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>

// fakeStack is where the leaving stack's state is kept; null when it is left for good.
inline void BeginStackSwitch(void** fakeStack, const void* bottom, size_t size) {
    __sanitizer_start_switch_fiber(fakeStack, bottom, size);
}
inline void EndStackSwitch(void* fakeStack) {
    __sanitizer_finish_switch_fiber(fakeStack, nullptr, nullptr);
}
inline void UnpoisonStack(void* block, size_t size) {
    __asan_unpoison_memory_region(block, size);
}
#else
inline void BeginStackSwitch(void**, const void*, size_t) {}
inline void EndStackSwitch(void*) {}
inline void UnpoisonStack(void*, size_t) {}
#endif
