#pragma once
#include <cstdint>

// The pseudo-random generator handed to extensions: one process-wide 32-bit seed, 0 at
// start, stepped as seed * 1103515245 + 12345 modulo 2^32.

// Steps the seed and answers all 32 bits of it.
uint32_t NextRandom();
void SetRandomSeed(uint32_t seed);
