#pragma once
#include <cstdint>

// Stacks of cooperative threads. A stack the program makes is mapped zero-filled with
// an inaccessible guard page just below its lowest address, so that an overflow faults
// instead of running into other memory. Our own stacks are never smaller than
// kOwnStackMinimum (64-bit frames and the sanitizers need room); a stack a caller
// hands in must hold at least kGivenStackMinimum bytes.

inline constexpr uint32_t kGivenStackMinimum = 0xC000;
inline constexpr uint32_t kOwnStackMinimum = 256 * 1024;
inline constexpr uint32_t kStackGuardSize = 4096;

// The size of the stack made for a request: at least the minimum, whole pages. Raises
// -108 when that does not fit 32 bits.
uint32_t OwnStackSize(uint32_t requested);

// Maps a stack of the given size (a result of OwnStackSize) and answers its lowest
// usable address; raises -108 when the system has no room.
uint8_t* MapThreadStack(uint32_t size);
void UnmapThreadStack(uint8_t* block, uint32_t size);

// The lowest address and the size of the stack the caller runs on.
void GetCurrentStack(uint8_t** block, uint32_t* size);
