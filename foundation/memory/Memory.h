#pragma once
#include <cstddef>
#include <cstdint>

// The program's allocator. Blocks up to 4096 bytes come from size-class pools of
// 16 KB pages; larger blocks come straight from the system. Every block has a header
// in front of its user area; failures: -108 no memory, -2 damaged header, -1 size-class
// table full, -5 null where a block is required.

void* AllocateMemory(size_t size);
void FreeMemory(void* address);
void* AllocateClearedArray(size_t count, size_t size);
void* ResizeMemory(void* address, size_t newSize);
void* AllocateZeroed(size_t size);
void FreeObjectMemory(void* address);

int16_t RegisterSizeClass(int32_t size);
void* AllocateFromSizeClass(int16_t classIndex);

// Answers 1: free the block (if any) and try again; 2: free it and give up;
// anything else: accept the result.
using AllocationCallback = int32_t (*)(void* block, size_t size, void* userData);
void SetAllocationCallback(AllocationCallback callback, void* userData);
void GetAllocationCallback(AllocationCallback* callback, void** userData);

void* AllocateSystemBlock(size_t size);
void* AllocateSystemBlockOrFail(size_t size);

void* AllocateGlobalBlock(size_t size);
size_t GetGlobalBlockSize(void* address);
void FreeGlobalBlock(void* address);
void* AllocateLockedGlobal(size_t size);
void FreeLockedGlobal(void* address);

void FillBytes(uint8_t value, void* destination, int64_t length);
void CopyBytesForward(void* destination, const void* source, int64_t length);
void CopyBytesBackward(void* destination, const void* source, int64_t length);
void MoveBytes(void* destination, const void* source, int64_t length);
