/*
 * Manages the storage of a region record and the operations that need just one list: copying,
 * removing the last rectangle, computing bounds and testing a rectangle. An array is replaced
 * through RegionDataInstallArray, which chooses between the record's slot and an allocated block
 * and frees the old one. That function leaves the bounds alone, so its callers have to bring them
 * into step with the new list.
 */
#include "foundation/geometry/RegionData.h"

#include <algorithm>
#include <new>

#include "foundation/geometry/RegionStorage.h"
#include "foundation/memory/Memory.h"

namespace {

constexpr ShortRect kNoRect = {0, 0, 0, 0};

bool IsEmptyRect(const ShortRect& rect) {
    return rect.left >= rect.right || rect.top >= rect.bottom;
}

// Start of the band that ends just before index end.
int32_t BandStartBefore(const ShortRect* rects, int32_t end) {
    // end must be at least 1, as the rectangle before it identifies the band.
    int32_t start = end - 1;
    while (start > 0 && rects[start - 1].top == rects[end - 1].top) --start;
    return start;
}

}  // namespace

ShortRect* AllocateRegionArray(int32_t count) {
    return static_cast<ShortRect*>(AllocateMemory(static_cast<size_t>(count) * sizeof(ShortRect)));
}

void RegionDataInstallArray(RegionData* region, ShortRect* block, int32_t capacity, int32_t count) {
    // The old block goes first, so block must not be the array the region already uses.
    if (RegionOwnsArray(region)) FreeMemory(region->rects);
    region->rects = block != nullptr ? block : &region->slot;
    region->capacity = block != nullptr ? capacity : 1;
    region->count = count;
}

void RegionDataMakeBroken(RegionData* region) {
    RegionDataSetEmpty(region);
    // Has to follow RegionDataSetEmpty, which sets the capacity to 1.
    region->capacity = 0;
}

RegionData* NewRegionData() {
    void* block = AllocateMemory(sizeof(RegionData));
    if (block == nullptr) return nullptr;
    // The allocator gives raw memory, so the record is constructed in place; DisposeRegionData
    // accordingly calls the destructor itself before it frees the block.
    return new (block) RegionData;
}

RegionData* NewRegionDataFromRect(const ShortRect& rect) {
    RegionData* region = NewRegionData();
    if (region != nullptr) RegionDataSetRect(region, rect);
    return region;
}

void DisposeRegionData(RegionData* region) {
    if (region == nullptr) return;
    RegionDataSetEmpty(region);
    region->~RegionData();
    FreeMemory(region);
}

void RegionDataSetEmpty(RegionData* region) {
    RegionDataInstallArray(region, nullptr, 1, 0);
    region->bounds = kNoRect;
}

void RegionDataSetRect(RegionData* region, const ShortRect& rect) {
    // rect must not refer into the region, whose block is freed and whose bounds are cleared
    // before rect is read.
    RegionDataSetEmpty(region);
    if (IsEmptyRect(rect)) return;
    region->slot = rect;
    region->count = 1;
    region->bounds = rect;
}

void RegionDataCopy(RegionData* dst, const RegionData* src) {
    if (dst == src) return;
    const int32_t count = src->count;
    // Taking at least 1 sends a broken dst, with capacity 0, through the installation even for an
    // empty source, which restores its slot and capacity. An array that is large enough is reused.
    if (dst->capacity < std::max(count, 1)) {
        // Obtained before the old block is given up, so a raise here leaves dst unchanged.
        ShortRect* block = count > 1 ? AllocateRegionArray(count) : nullptr;
        if (count > 1 && block == nullptr) {
            RegionDataMakeBroken(dst);
            return;
        }
        RegionDataInstallArray(dst, block, count, 0);
    }
    std::copy_n(src->rects, count, dst->rects);
    dst->count = count;
    dst->bounds = src->bounds;
}

bool RegionDataIsEmpty(const RegionData* region) {
    return region->count == 0;
}

bool RegionDataIsBroken(const RegionData* region) {
    return region->capacity == 0;
}

void RegionDataComputeBounds(RegionData* region) {
    if (region->count == 0) {
        region->bounds = kNoRect;
        return;
    }
    const ShortRect* first = region->rects;
    const ShortRect* end = first + region->count;
    // The band order gives top and bottom from the first and last rectangles; left and right need
    // the walk.
    ShortRect bounds = {first->top, first->left, end[-1].bottom, first->right};
    for (const ShortRect* rect = first; rect != end; ++rect) {
        bounds.left = std::min(bounds.left, rect->left);
        bounds.right = std::max(bounds.right, rect->right);
    }
    region->bounds = bounds;
}

bool RegionDataPopRect(RegionData* region, ShortRect* out) {
    if (region->count == 0) {
        *out = kNoRect;
        return false;
    }
    *out = region->rects[--region->count];
    if (region->count > 0) {
        // Only the last band has lost a span, so only it can now match its neighbour. Rows 0 to 4
        // with span 0 to 5 above rows 4 to 8 with spans 0 to 5 and 7 to 9 become a single
        // rectangle of rows 0 to 8.
        const int32_t lastStart = BandStartBefore(region->rects, region->count);
        if (lastStart > 0) {
            const int32_t prevStart = BandStartBefore(region->rects, lastStart);
            RegionDataCoalesce(region->rects, &region->count, prevStart, lastStart);
        }
    }
    RegionDataComputeBounds(region);
    return true;
}

// Walks the bands from the top with a cursor: every band that the rectangle's rows
// reach must cover its whole width for the rectangle to be inside.
int32_t RegionDataTestRect(const RegionData* region, int32_t x, int32_t y, int32_t width,
                           int32_t height) {
    if (region->count == 0) return 0;
    const int64_t right = int64_t{x} + width;
    const int64_t bottom = int64_t{y} + height;
    const ShortRect& bounds = region->bounds;
    if (x >= bounds.right || right <= bounds.left || y >= bounds.bottom || bottom <= bounds.top) {
        return 0;
    }
    bool partIn = false;
    bool partOut = false;
    // ry is the first row not yet accounted for. rx stays at x, because spans of a band never
    // touch and one span alone must cover the whole width.
    int64_t rx = x;
    int64_t ry = y;
    const ShortRect* end = region->rects + region->count;
    for (const ShortRect* rect = region->rects; rect != end; ++rect) {
        if (rect->bottom <= ry) continue;
        if (rect->top > ry) {
            partOut = true;
            // Stops once the answer is settled: 2 if some part was found inside, 0 if the gap
            // reaches the rectangle's bottom.
            if (partIn || rect->top >= bottom) break;
            ry = rect->top;
        }
        if (rect->right <= rx) continue;
        if (rect->left > rx) {
            partOut = true;
            if (partIn) break;
        }
        if (rect->left < right) {
            partIn = true;
            if (partOut) break;
        }
        // The next span of this band starts after a gap, so the width cannot be covered; ry is
        // still above bottom, which gives 2.
        if (rect->right < right) break;
        ry = rect->bottom;
        if (ry >= bottom) break;
        rx = x;
    }
    if (!partIn) return 0;
    // Rows left over count as outside: rows 5 to 15 against a region of rows 0 to 10 end with ry
    // at 10 and give 2.
    return partOut || ry < bottom ? 2 : 1;
}
