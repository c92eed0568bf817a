#pragma once
#include <cstddef>

// Platform blocks: the memory the allocator takes from the system, for pages, the
// size-class table, large blocks and the global blocks of the program.

// One attempt; null when refused (or when a test made the attempt fail).
void* PlatformAllocate(size_t size);
// The same attempt without the failures that tests inject.
void* PlatformAllocateBlock(size_t size);
// Does nothing for an address that is no live platform block (null, freed or foreign).
void PlatformFree(void* block);
// The usable size of a platform block; 0 for an address that is no live platform block.
size_t PlatformBlockSize(void* block);

// The allocation callback protocol around any source of blocks: attempt, and while a
// callback asks for it, release the result and attempt again. Raises -108 when the
// result is null for a non-zero size.
using BlockAttempt = void* (*)(size_t size);
using BlockRelease = void (*)(void* block);
void* AcquireWithCallback(size_t size, BlockAttempt attempt, BlockRelease release);

// Consumes one injected failure; true when this attempt must fail.
bool InjectedFailureDue();
