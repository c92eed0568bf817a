/*
 * Tests (u, v) points against a polygon and keeps its rectangles, drawing and tagged text in step
 * with its outline. The points are the source, numbered from 1; the edges are derived from them,
 * one slope for each consecutive pair. Adding a point grows the placement and map rectangles and
 * marks the cache dirty, and the inside test refreshes a dirty cache before it reads the edges.
 * Reading from text passes the stored points through the same adding step, so the rectangles come
 * out of the points again.
 */
#include "scene/shading/PolygonShape.h"

#include <algorithm>

#include "foundation/geometry/FixedStreams.h"
#include "foundation/text/TaggedText.h"
#include "platform/ports/RGDPort.h"

namespace {

constexpr uint32_t kPolygonTag = FourCharCode("sply");
constexpr uint32_t kPointsTag = FourCharCode("p2  ");
constexpr uint32_t kFirstPointTag = FourCharCode("st  ");
constexpr uint32_t kNextPointTag = FourCharCode("s1  ");

// Where a coordinate lands when [oldLow, oldLow + oldSize] is mapped onto
// [low, low + size]; everything lands on low when the old range has no size.
FixedNumber Remap(int64_t coordinate, int64_t oldLow, int64_t oldSize, int64_t low, int64_t size) {
    // An old range without size would be a division by zero below. Otherwise 0.5 in [0, 2.0]
    // mapped onto [1.0, 2.0] gives 1.0 + 0.5 * 1.0 / 2.0 = 1.25.
    if (oldSize == 0) return static_cast<int32_t>(low);
    // Two 33-bit factors: the product needs more than 64 bits.
    const int64_t mapped =
        low + static_cast<int64_t>(static_cast<__int128>(coordinate - oldLow) * size / oldSize);
    return static_cast<int32_t>(std::clamp<int64_t>(mapped, INT32_MIN, INT32_MAX));
}

}  // namespace

TPolygonShape::TPolygonShape() = default;

uint32_t TPolygonShape::GetTag() const {
    return kPolygonTag;
}

// i must lie in 1 .. Count(): the pointer from At is read without a check.
FixedVector2 TPolygonShape::GetPoint(int32_t i) const {
    return *static_cast<const FixedVector2*>(points_.At(i));
}

bool TPolygonShape::GetLastPoint(FixedVector2* point) const {
    if (points_.Count() == 0) return false;
    *point = GetPoint(points_.Count());
    return true;
}

void TPolygonShape::CopyShapeTo(TShadingShape* target, int32_t mode) {
    TShadingShape::CopyShapeTo(target, mode);
    // The cast is unchecked, so the target must be a polygon. The edges go along with the points
    // because their indices and slopes hold for exactly these points.
    auto* polygon = static_cast<TPolygonShape*>(target);
    polygon->points_.Assign(points_);
    polygon->edges_.Assign(edges_);
}

void TPolygonShape::RebuildEdges() {
    edges_.Clear();
    // n points give n - 1 edges; none is added from the last point back to the first. An edge from
    // (0, 0) to (1.0, 2.0) gets the slope 0.5.
    for (int32_t i = 1; i < points_.Count(); ++i) {
        const FixedVector2 from = GetPoint(i);
        const FixedVector2 to = GetPoint(i + 1);
        const Edge edge = {i, FixedQuotient(WrapSubtract(to.x, from.x), WrapSubtract(to.y, from.y))};
        edges_.InsertAt(edges_.Count() + 1, &edge);
    }
}

void TPolygonShape::UpdateCache(const TTiledImage* image) {
    TShadingShape::UpdateCache(image);
    RebuildEdges();
}

bool TPolygonShape::Contains(const FixedVector2& point) {
    TShadingShape::Contains(point);
    if (cacheDirty_ != 0) UpdateCache(nullptr);
    // Two edges mean three points, the fewest that can enclose anything.
    if (edges_.Count() < 2) return false;
    bool inside = false;
    for (int32_t i = 1; i <= edges_.Count(); ++i) {
        const auto& edge = *static_cast<const Edge*>(edges_.At(i));
        const FixedVector2 from = GetPoint(edge.index);
        const FixedVector2 to = GetPoint(edge.index + 1);
        // A horizontal edge passes this test only at its own v, where the distance from its start
        // is zero and the saturated slope drops out.
        if (point.y < std::min(from.y, to.y) || point.y > std::max(from.y, to.y)) continue;
        // Computed in 64 bits: a saturated slope times a long way would not fit 32.
        const int64_t x = from.x + ((int64_t{edge.slope} * (int64_t{point.y} - from.y)) >> 16);
        // Counts the crossings at smaller u; an odd number means inside. With the slope 0.5 from
        // (0, 0), the crossing at v = 1.0 lies at u = 0.5: a point at u = 0.75 flips the answer,
        // one at 0.25 does not.
        if (x < point.x) inside = !inside;
    }
    return inside;
}

void TPolygonShape::SetBox(FixedNumber top, FixedNumber left, FixedNumber bottom,
                           FixedNumber right, bool keepMap) {
    // The old placement is the range the points are mapped from, so it is read before the base
    // class takes the new box.
    const ShadingUVRect old = GetPlacement();
    const int64_t oldWidth = int64_t{old.right} - old.left;
    const int64_t oldHeight = int64_t{old.bottom} - old.top;
    for (int32_t i = 1; i <= points_.Count(); ++i) {
        auto* p = static_cast<FixedVector2*>(points_.At(i));
        p->x = Remap(p->x, old.left, oldWidth, left, int64_t{right} - left);
        p->y = Remap(p->y, old.top, oldHeight, top, int64_t{bottom} - top);
    }
    TShadingShape::SetBox(top, left, bottom, right, keepMap);
}

void TPolygonShape::AddPoint(FixedNumber u, FixedNumber v) {
    ShadingUVRect r = GetPlacement();
    if (points_.Count() == 0) {
        // Shifts the rectangle by the first point: one that is all zero becomes the single spot
        // (u, v), which later points stretch.
        r = {WrapAdd(r.top, v), WrapAdd(r.left, u), WrapAdd(r.bottom, v), WrapAdd(r.right, u)};
    } else {
        r = {std::min<FixedNumber>(r.top, v), std::min<FixedNumber>(r.left, u),
             std::max<FixedNumber>(r.bottom, v), std::max<FixedNumber>(r.right, u)};
    }
    SetPlacement(r);
    SetMapRect(r);
    const FixedVector2 point = {u, v};
    points_.InsertAt(points_.Count() + 1, &point);
    cacheDirty_ = 1;
}

void TPolygonShape::DrawOutline(RGDPort* port, const TTiledImage* image) {
    for (int32_t i = 1; i <= points_.Count(); ++i) {
        int16_t h = 0, v = 0;
        // A point without a device position ends the drawing; the lines before it stay.
        if (!UVToDevice(image, GetPoint(i), &h, &v)) return;
        if (i == 1)
            port->MoveTo(h, v);
        else
            port->LineTo(h, v);
    }
}

int32_t TPolygonShape::GetOutline(FixedVector2* points, int32_t capacity) {
    // Without a buffer the answer is the number of points, so a caller can size one; with a buffer
    // it is the number copied, at most capacity.
    const int32_t count = points == nullptr ? points_.Count() : std::min(capacity, points_.Count());
    for (int32_t i = 0; points != nullptr && i < count; ++i) points[i] = GetPoint(i + 1);
    return count;
}

void TPolygonShape::ReadTag(uint32_t tag, RStream& stream) {
    if (tag != kPointsTag) return TShadingShape::ReadTag(tag, stream);
    // AddPoint builds on the rectangles and points it finds, so both are emptied first; old bounds
    // would otherwise shift or widen the new ones.
    SetPlacement({});
    SetMapRect({});
    points_.Clear();
    ReadList(kAnyItemTag, stream, nullptr);
    RebuildEdges();
}

void TPolygonShape::ReadListItem(uint32_t tag, RStream& stream, PointerList*) {
    // Both tags carry the same pair and are read alike; the order in the text is the order of the
    // points.
    if (tag != kFirstPointTag && tag != kNextPointTag) return TaggedText::SkipValue(stream);
    FixedVector2 point{};
    ReadFixedPair(stream, &point.x, &point.y);
    AddPoint(point.x, point.y);
}

void TPolygonShape::WriteFields(RStream& stream) {
    TShadingShape::WriteFields(stream);
    // Reading the points sets the rectangles from them: a polygon without points keeps its
    // rectangles as they are written.
    if (points_.Count() == 0) return;
    TaggedText::PutTokenAndBegin(stream, kPointsTag, false);
    for (int32_t i = 1; i <= points_.Count(); ++i) {
        const FixedVector2 p = GetPoint(i);
        WriteTaggedFixedPair(stream, i == 1 ? kFirstPointTag : kNextPointTag, p.x, p.y);
    }
    TaggedText::PutEnd(stream);
}
