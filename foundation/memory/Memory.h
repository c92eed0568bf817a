#pragma once
#include <cstddef>
#include <cstdint>

// The program's allocator. Blocks up to 4096 bytes come from size-class pools of
// 16 KB pages; larger blocks come straight from the system. Every block has a header
// in front of its user area; failures: -108 no memory, -2 damaged header, -1 size-class
// table full, -5 null where a block is required.
//
// User areas are aligned to 16 bytes: each block takes a 16-byte header slot (the
// 4-byte header in its last bytes) and its class size rounded up to 16. A page keeps 64
// bytes for its own header, so its blocks per class are:
//
//   block size  4-16: 510    20-32: 340    40-48: 255    56-64: 204    80: 170
//               96: 145      112: 127      128: 113      160: 92       192: 78
//               224: 68      256: 60       320: 48       384: 40       448: 35
//               512: 30      640: 24       768: 20       896: 17       1024: 15
//               1280: 12     1536: 10      1792: 9       2048: 7       2560: 6
//               3072: 5      3584: 4       4096: 3
//
// One system thread uses the allocator; it never yields, so it takes no lock.

void* AllocateMemory(size_t size);
void FreeMemory(void* address);
void* AllocateClearedArray(size_t count, size_t size);
void* ResizeMemory(void* address, size_t newSize);
void* AllocateZeroed(size_t size);
void FreeObjectMemory(void* address);

// Extra classes get the indices 50-99 in order of registration; sizes 0 to 16304 bytes
// (one block per page), -1 for any other size. AllocateFromSizeClass raises -1 for an index without
// a class.
int16_t RegisterSizeClass(int32_t size);
void* AllocateFromSizeClass(int16_t classIndex);

// Answers 1: free the block (if any) and try again; 2: free it and give up;
// anything else: accept the result. Called after every attempt of the platform
// allocation behind pages, large blocks and system blocks. A callback that allocates
// must guard itself against being entered again and then accept.
using AllocationCallback = int32_t (*)(void* block, size_t size, void* userData);
void SetAllocationCallback(AllocationCallback callback, void* userData);
void GetAllocationCallback(AllocationCallback* callback, void** userData);

void* AllocateSystemBlock(size_t size);
void* AllocateSystemBlockOrFail(size_t size);

// Global blocks: platform blocks that never move (system blocks are such blocks too).
// GetGlobalBlockSize answers 0, and the two frees do nothing, for an address that is no
// live block; AllocateLockedGlobal raises -108 where AllocateGlobalBlock answers null.
void* AllocateGlobalBlock(size_t size);
size_t GetGlobalBlockSize(void* address);
void FreeGlobalBlock(void* address);
void* AllocateLockedGlobal(size_t size);
void FreeLockedGlobal(void* address);

// Lengths of 0 or below do nothing. MoveBytes is safe for overlapping ranges; the two
// copies run strictly in their direction, also over an overlap.
void FillBytes(uint8_t value, void* destination, int64_t length);
void CopyBytesForward(void* destination, const void* source, int64_t length);
void CopyBytesBackward(void* destination, const void* source, int64_t length);
void MoveBytes(void* destination, const void* source, int64_t length);

// For tests: the next `count` platform attempts fail (pages, large and system blocks,
// global blocks); a negative count makes every attempt fail until this is called with 0.
void SetPlatformAllocationFailures(int32_t count);
