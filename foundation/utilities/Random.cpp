/*
 * Produces a repeatable number sequence; from seed 0 the first result is 12345.
 */
#include "foundation/utilities/Random.h"

namespace {

uint32_t gRandomSeed = 0;

}  // namespace

uint32_t NextRandom() {
    gRandomSeed = gRandomSeed * 1103515245u + 12345u;
    return gRandomSeed;
}

void SetRandomSeed(uint32_t seed) {
    gRandomSeed = seed;
}
