/*
 * Wraps a RegionData record in an object and forwards the region's operations to the RegionData
 * functions. The set operations pass the member record both as an operand and as the result, which
 * works because the combining code reads its operands to the end before it replaces the result's
 * list. The iterator keeps a raw pointer into that list beside its index, so a change to the
 * region can leave the pointer on a freed block.
 */
#include "foundation/geometry/RectRegion.h"

RectRegion::~RectRegion() {
    RegionDataSetEmpty(&data_);
}

void RectRegion::AddRect(const ShortRect& rect) {
    if (rect.left < rect.right && rect.top < rect.bottom) RegionDataUnionRect(rect, &data_, &data_);
}

void RectRegion::SetRect(const ShortRect& rect) {
    RegionDataSetRect(&data_, rect);
}

void RectRegion::SetEmpty() {
    RegionDataSetEmpty(&data_);
}

bool RectRegion::IsEmpty() const {
    return RegionDataIsEmpty(&data_);
}

bool RectRegion::IsBroken() const {
    return RegionDataIsBroken(&data_);
}

int32_t RectRegion::TestRect(const ShortRect& rect) const {
    return RegionDataTestRect(&data_, rect.left, rect.top, int32_t{rect.right} - rect.left,
                              int32_t{rect.bottom} - rect.top);
}

void RectRegion::Union(const RectRegion& other) {
    RegionDataUnion(&data_, &other.data_, &data_);
}

void RectRegion::Subtract(const RectRegion& other) {
    RegionDataSubtract(&data_, &other.data_, &data_);
}

void RectRegion::Intersect(const RectRegion& other) {
    RegionDataIntersect(&data_, &other.data_, &data_);
}

void RectRegion::IntersectRect(const ShortRect& rect) {
    // RegionData has no destructor to free a block; a single rectangle stays in the record's slot,
    // so this local leaves nothing behind.
    RegionData one;
    RegionDataSetRect(&one, rect);
    RegionDataIntersect(&data_, &one, &data_);
}

bool RectRegion::PopRect(ShortRect* out) {
    return RegionDataPopRect(&data_, out);
}

void RectRegion::GetBounds(ShortRect* out) const {
    *out = data_.bounds;
}

RectRegionIterator::RectRegionIterator(const RectRegion* region) : region_(region) {
    Reset();
}

void RectRegionIterator::Reset() {
    index_ = 1;
    current_ = region_ != nullptr ? region_->Data()->rects : nullptr;
}

const ShortRect* RectRegionIterator::Current() const {
    return More() ? current_ : nullptr;
}

const ShortRect* RectRegionIterator::Next() {
    // The cursor moves only while More holds, so repeated calls past the end keep answering null.
    const ShortRect* current = Current();
    if (current != nullptr) {
        ++index_;
        ++current_;
    }
    return current;
}

bool RectRegionIterator::More() const {
    return region_ != nullptr && index_ <= region_->Data()->count;
}
