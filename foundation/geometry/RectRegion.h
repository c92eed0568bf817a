#pragma once
#include <cstdint>

#include "foundation/geometry/RegionData.h"
#include "foundation/objects/RObject.h"

// An area of the plane for update and clip areas, kept as a banded rectangle list. The
// region always holds valid data; its record lives inside the object, so an empty
// region or a single rectangle takes no further block. IsBroken tells that the last
// operation ran out of memory without a catch frame and left the region empty.
class RectRegion : public RObject {
public:
    RectRegion() = default;
    ~RectRegion() override;
    RectRegion(const RectRegion&) = delete;
    RectRegion& operator=(const RectRegion&) = delete;

    // Unites the rectangle when left < right and top < bottom; ignores it otherwise.
    void AddRect(const ShortRect& rect);
    // An empty rectangle gives an empty region.
    void SetRect(const ShortRect& rect);
    void SetEmpty();
    bool IsEmpty() const;
    bool IsBroken() const;

    // 0 when the rectangle misses the region, 1 when it lies wholly inside, 2 when it
    // lies partly inside.
    int32_t TestRect(const ShortRect& rect) const;

    void Union(const RectRegion& other);
    void Subtract(const RectRegion& other);
    void Intersect(const RectRegion& other);
    void IntersectRect(const ShortRect& rect);

    // Removes the last rectangle into out; false and an all-zero rectangle when empty.
    bool PopRect(ShortRect* out);
    // All zero when empty.
    void GetBounds(ShortRect* out) const;

    const RegionData* Data() const { return &data_; }

private:
    RegionData data_;
};

// Walks the rectangles of a region in order: top to bottom, left to right within a
// band. Changing the region while iterating invalidates the iterator.
class RectRegionIterator {
public:
    explicit RectRegionIterator(const RectRegion* region);

    void Reset();
    // The current rectangle; null without a region or past the last rectangle.
    const ShortRect* Current() const;
    // Answers the current rectangle and moves on; null once past the last one.
    const ShortRect* Next();
    bool More() const;

private:
    const RectRegion* region_;
    int32_t index_;  // 1-based
    const ShortRect* current_;
};
