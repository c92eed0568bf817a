#include "foundation/geometry/RectRegion.h"

RectRegion::~RectRegion() {
    RegionDataSetEmpty(&fData);
}

void RectRegion::AddRect(const ShortRect& rect) {
    if (rect.left < rect.right && rect.top < rect.bottom) RegionDataUnionRect(rect, &fData, &fData);
}

void RectRegion::SetRect(const ShortRect& rect) {
    RegionDataSetRect(&fData, rect);
}

void RectRegion::SetEmpty() {
    RegionDataSetEmpty(&fData);
}

bool RectRegion::IsEmpty() const {
    return RegionDataIsEmpty(&fData);
}

bool RectRegion::IsBroken() const {
    return RegionDataIsBroken(&fData);
}

int32_t RectRegion::TestRect(const ShortRect& rect) const {
    return RegionDataTestRect(&fData, rect.left, rect.top, int32_t{rect.right} - rect.left,
                              int32_t{rect.bottom} - rect.top);
}

void RectRegion::Union(const RectRegion& other) {
    RegionDataUnion(&fData, &other.fData, &fData);
}

void RectRegion::Subtract(const RectRegion& other) {
    RegionDataSubtract(&fData, &other.fData, &fData);
}

void RectRegion::Intersect(const RectRegion& other) {
    RegionDataIntersect(&fData, &other.fData, &fData);
}

void RectRegion::IntersectRect(const ShortRect& rect) {
    RegionData one;
    RegionDataSetRect(&one, rect);
    RegionDataIntersect(&fData, &one, &fData);
}

bool RectRegion::PopRect(ShortRect* out) {
    return RegionDataPopRect(&fData, out);
}

void RectRegion::GetBounds(ShortRect* out) const {
    *out = fData.bounds;
}

RectRegionIterator::RectRegionIterator(const RectRegion* region) : fRegion(region) {
    Reset();
}

void RectRegionIterator::Reset() {
    fIndex = 1;
    fCurrent = fRegion != nullptr ? fRegion->Data()->rects : nullptr;
}

const ShortRect* RectRegionIterator::Current() const {
    return More() ? fCurrent : nullptr;
}

const ShortRect* RectRegionIterator::Next() {
    const ShortRect* current = Current();
    if (current != nullptr) {
        ++fIndex;
        ++fCurrent;
    }
    return current;
}

bool RectRegionIterator::More() const {
    return fRegion != nullptr && fIndex <= fRegion->Data()->count;
}
