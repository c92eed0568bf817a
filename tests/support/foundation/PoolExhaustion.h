#pragma once
#include <cstddef>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"

// Uses up the free blocks of the size class that serves `size` while no page can be had,
// so that the next allocation of that size fails. With no catch frame installed the
// failure only makes the allocator answer null. Everything is given back at the end.
class ExhaustedPool {
public:
    explicit ExhaustedPool(size_t size) {
        SetPlatformAllocationFailures(-1);
        while (void* block = AllocateMemory(size)) taken_.push_back(block);
    }
    ~ExhaustedPool() {
        SetPlatformAllocationFailures(0);
        for (void* block : taken_) FreeMemory(block);
    }
    ExhaustedPool(const ExhaustedPool&) = delete;
    ExhaustedPool& operator=(const ExhaustedPool&) = delete;

private:
    std::vector<void*> taken_;
};
