/*
 * Sizes, maps and releases thread stacks, and finds the bounds of the stack in use. The size
 * passed to UnmapThreadStack must be the one the stack was mapped with, as the guard page is added
 * to it again there.
 */
#include "foundation/threads/ThreadStack.h"

#include <pthread.h>
#include <sys/mman.h>

#include <algorithm>

#include "foundation/failure/Failure.h"
#include "foundation/threads/SanitizerFibers.h"

uint32_t OwnStackSize(uint32_t requested) {
    uint64_t size = std::max<uint64_t>(requested, kOwnStackMinimum);
    // Rounds up to whole pages: a request of 300000 becomes 74 * 4096 = 303104. The 64-bit sum
    // cannot wrap for requests near the 32-bit limit.
    size = (size + kStackGuardSize - 1) / kStackGuardSize * kStackGuardSize;
    if (size + kStackGuardSize > UINT32_MAX) {
        RaiseFailure(kFailOutOfMemory, 0);
        return 0;
    }
    return static_cast<uint32_t>(size);
}

uint8_t* MapThreadStack(uint32_t size) {
    size_t mapped = size_t{size} + kStackGuardSize;
    void* mapping =
        mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) {
        RaiseFailure(kFailOutOfMemory, 0);
        return nullptr;
    }
    if (mprotect(mapping, kStackGuardSize, PROT_NONE) != 0) {
        munmap(mapping, mapped);
        RaiseFailure(kFailOutOfMemory, 0);
        return nullptr;
    }
    // The guard page is the lowest page of the mapping, so the usable stack starts one page above
    // it.
    return static_cast<uint8_t*>(mapping) + kStackGuardSize;
}

void UnmapThreadStack(uint8_t* block, uint32_t size) {
    // Frames that never returned (a thread's last one) leave poisoned shadow behind,
    // which would haunt whatever is mapped here next.
    UnpoisonStack(block, size);
    munmap(block - kStackGuardSize, size_t{size} + kStackGuardSize);
}

void GetCurrentStack(uint8_t** block, uint32_t* size) {
    pthread_attr_t attributes;
    void* address = nullptr;
    size_t bytes = 0;
    // On failure the caller gets a null address and size 0.
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        pthread_attr_getstack(&attributes, &address, &bytes);
        pthread_attr_destroy(&attributes);
    }
    *block = static_cast<uint8_t*>(address);
    *size = static_cast<uint32_t>(std::min<size_t>(bytes, UINT32_MAX));
}
