#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/geometry/ShortRect.h"
#include "foundation/memory/PooledObject.h"

// The points handed to the polygon operations of the ports: one block of 32-bit words,
// the size word of a polygon record (10 + 4 per point), the bounds (top, left, bottom,
// right), then (h, v) pairs that a Win32 point array can use as they stand. Points beyond
// the room the buffer was made with are ignored. The buffer frees its block when it goes.
struct PolygonBuffer : PooledObject {
    static constexpr int32_t kLargePointCount = 8000;

    PolygonBuffer() = default;
    ~PolygonBuffer() { Free(); }
    PolygonBuffer(const PolygonBuffer&) = delete;
    PolygonBuffer& operator=(const PolygonBuffer&) = delete;

    // Room for 8000 points.
    void InitLarge();
    // Room for count points (none for a negative count); the buffer starts empty.
    void Init(int16_t count);
    // The first point: one point, bounds on it.
    void Start(int32_t h, int32_t v);
    void AddPoint(int32_t h, int32_t v);
    void Offset(int32_t dh, int32_t dv);

    int32_t GetPointCount() const;
    // Pairs of h and v; null before Init.
    const int32_t* GetPoints() const { return start != nullptr ? start + kPointsWord : nullptr; }
    // Clamped to 16 bits.
    void GetBounds(ShortRect* bounds) const;
    // A new buffer with room for exactly the points this one holds, and a copy of them.
    PolygonBuffer* Clone() const;
    void Free();

    int32_t* start = nullptr;
    int32_t* end = nullptr;
    int32_t* limit = nullptr;

private:
    static constexpr int32_t kSizeWord = 0;
    static constexpr int32_t kTopWord = 1;
    static constexpr int32_t kLeftWord = 2;
    static constexpr int32_t kBottomWord = 3;
    static constexpr int32_t kRightWord = 4;
    static constexpr int32_t kPointsWord = 5;

    void Reset();
};
