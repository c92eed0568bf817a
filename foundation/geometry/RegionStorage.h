#pragma once
#include <cstdint>

#include "foundation/geometry/RegionData.h"

// Array management shared by the region units; not for other code.

inline bool RegionOwnsArray(const RegionData* region) {
    return region->rects != &region->slot;
}

// Frees the region's own array, if any, and makes it use the given block from the
// allocator, with count rectangles in use. A null block selects the record's slot.
void RegionDataInstallArray(RegionData* region, ShortRect* block, int32_t capacity, int32_t count);

// The state after an operation that could not get memory: empty, capacity 0.
void RegionDataMakeBroken(RegionData* region);

// A block for count rectangles, or null when the allocator has none.
ShortRect* AllocateRegionArray(int32_t count);

// Merges the band at curStart (running to the next top or to count) into the band at
// prevStart when they touch vertically and have the same spans; answers the start of
// the band to compare the next one with.
int32_t RegionDataCoalesce(ShortRect* rects, int32_t* count, int32_t prevStart, int32_t curStart);
