#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"

// An area of the 16-bit plane as a y-x banded list of rectangles:
// 1. rectangles are sorted by top, then by left;
// 2. rectangles with the same top form a band and share its bottom;
// 3. bands do not overlap vertically;
// 4. within a band a span ends strictly before the next one starts;
// 5. vertically adjacent bands never have identical spans (they are merged);
// 6. no rectangle is empty.
// Every operation builds its result band by band in one pass, so the same area always
// has the same list.
//
// While the capacity is 1 the array is the record's own slot, so an empty region or a
// single rectangle needs no block of its own. A capacity of 0 marks a region whose last
// operation could not get memory: it is empty and says it is broken. Blocks come from
// the program's allocator, which raises -108 when memory runs out under a catch frame;
// a raise leaves the result of the failed operation as it was before.
//
// The operand and result pointers of the set operations may be the same record.
struct RegionData {
    RegionData() : rects(&slot) {}
    RegionData(const RegionData&) = delete;
    RegionData& operator=(const RegionData&) = delete;

    int32_t capacity = 1;
    int32_t count = 0;
    ShortRect* rects;
    ShortRect bounds = {0, 0, 0, 0};
    ShortRect slot = {0, 0, 0, 0};
};

RegionData* NewRegionData();
RegionData* NewRegionDataFromRect(const ShortRect& rect);
void DisposeRegionData(RegionData* region);

// Both free the region's array first; an empty rectangle gives an empty region.
void RegionDataSetEmpty(RegionData* region);
void RegionDataSetRect(RegionData* region, const ShortRect& rect);

void RegionDataCopy(RegionData* dst, const RegionData* src);
bool RegionDataIsEmpty(const RegionData* region);
bool RegionDataIsBroken(const RegionData* region);
void RegionDataComputeBounds(RegionData* region);
// Removes the last rectangle into out; false and an all-zero rectangle when empty. The
// band it leaves is merged with the one above when their spans have become the same.
bool RegionDataPopRect(RegionData* region, ShortRect* out);

void RegionDataUnion(const RegionData* a, const RegionData* b, RegionData* out);
void RegionDataUnionRect(const ShortRect& rect, const RegionData* in, RegionData* out);
void RegionDataIntersect(const RegionData* a, const RegionData* b, RegionData* out);
void RegionDataSubtract(const RegionData* a, const RegionData* b, RegionData* out);

// The rectangle [x, x + width) x [y, y + height) against the region: 0 when it misses
// the region, 1 when it lies wholly inside, 2 when it lies partly inside. The extents
// are 32-bit so that a rectangle taller or wider than 32767 is measured correctly. An
// empty rectangle gets no test of its own: one that lies within the region's bands can
// answer 1 or 2.
int32_t RegionDataTestRect(const RegionData* region, int32_t x, int32_t y, int32_t width,
                           int32_t height);
