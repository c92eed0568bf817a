#pragma once
#include "foundation/memory/Memory.h"

// Keeps the memory manager's low-memory callback out of the way for a block (menus being
// built, an alert up) and puts it back however the block ends.
class AllocationCallbackPause {
public:
    AllocationCallbackPause() {
        GetAllocationCallback(&callback_, &userData_);
        SetAllocationCallback(nullptr, nullptr);
    }
    ~AllocationCallbackPause() { SetAllocationCallback(callback_, userData_); }
    AllocationCallbackPause(const AllocationCallbackPause&) = delete;
    AllocationCallbackPause& operator=(const AllocationCallbackPause&) = delete;

private:
    AllocationCallback callback_ = nullptr;
    void* userData_ = nullptr;
};
