/*
 * Sorts out which paths lie inside which, judged by their bounds, and uses that to give nested
 * shapes alternating directions or to join holes to their outlines. Both jobs draw shapes from
 * FindLargestInside, largest first, and record them in a shared processed list that keeps a shape
 * from being taken twice and lets the loops end. For bridging, closed forward paths are outlines
 * and other loops inside them are holes; MergeHoles splices clones of the holes into a clone of
 * the outline, at the corner pairs FindClosestBridge picks.
 */
#include "drawing2d/geometry/CompoundPaths.h"

#include <cstdlib>
#include <memory>

#include "drawing2d/geometry/Tangents.h"

namespace {

// Exclusive limit: corners whose distance reaches it are not joined.
constexpr int64_t kFarthestBridge = kFixedMax;
constexpr int64_t kCollinear = 4;

// A rectangle of zero width or height is not empty; it has area 0 and can still lie inside
// another.
bool IsEmpty(const ShapeRect& r) {
    return r.maxX < r.minX || r.maxY < r.minY;
}

// Width times height, exactly: each side can need 33 bits.
unsigned __int128 Area(const ShapeRect& r) {
    // Must come first: a negative side cast to unsigned would become a huge one.
    if (IsEmpty(r)) return 0;
    const auto width = static_cast<uint64_t>(int64_t{r.maxX} - r.minX);
    const auto height = static_cast<uint64_t>(int64_t{r.maxY} - r.minY);
    return static_cast<unsigned __int128>(width) * height;
}

// Touching edges do not count: 10 .. 20 is not inside 0 .. 20. Shapes with equal bounds therefore
// never contain each other.
bool StrictlyInside(const ShapeRect& inner, const ShapeRect& outer) {
    return !IsEmpty(inner) && inner.minX > outer.minX && inner.maxX < outer.maxX &&
           inner.minY > outer.minY && inner.maxY < outer.maxY;
}

ShapeRect BoundsOf(const T2DShape* shape) {
    ShapeRect bounds;
    shape->UnionBounds(&bounds);
    return bounds;
}

T2DPath* AsPath(T2DShape* shape) {
    return shape->GetKind() == T2DShape::kPathKind ? static_cast<T2DPath*>(shape) : nullptr;
}

// A closed path of more than one segment: an island or a hole.
bool IsLoop(const T2DPath* path) {
    return path != nullptr && path->IsClosed() && path->CountSegments() > 1;
}

// The outline of outer with its holes; islands inside become outlines of their own.
void BridgeOutline(T2DPath* outer, PointerList* out, const PointerList& all,
                   PointerList* processed) {
    processed->Append(outer);
    if (!outer->IsClosed() || !outer->RunsForward()) return;
    PointerList holes;
    // Largest first means a hole is met before an island within it. The island's own call then
    // takes the holes inside the island, so they are gone before this loop could give them to
    // outer.
    while (T2DShape* inner = FindLargestInside(all, *processed, outer)) {
        T2DPath* path = AsPath(inner);
        if (IsLoop(path) && path->RunsForward()) {
            BridgeOutline(path, out, all, processed);
            continue;
        }
        // Recorded whether or not it is a hole, or the search would return it forever. Open paths,
        // single segments and shapes that are not paths get no further than this.
        processed->Append(inner);
        if (IsLoop(path)) holes.Append(path);
    }
    std::unique_ptr<T2DShape> outline(outer->Clone());
    // The clone is released only after out holds it, so it would still be freed if Append threw.
    out->Append(outline.get());
    MergeHoles(&holes, static_cast<T2DPath*>(outline.release()));
}

// Sum of the x and y differences, in 64 bits because one difference can need 33: (0, 0) to (3, 4)
// gives 7.
int64_t Distance(const PathPoint* a, const PathPoint* b) {
    return std::abs(int64_t{a->x} - b->x) + std::abs(int64_t{a->y} - b->y);
}

// The segment that ends where segment index starts; the last one for the first.
const T2DSegment& Incoming(const T2DPath& path, int32_t index) {
    return *path.SegmentAtIndex(index > 1 ? index - 1 : path.CountSegments());
}

}  // namespace

// A null container admits shapes without a bounds test. Among equal areas the last one wins: areas
// 6, 9, 9 give the third shape. Returns null once nothing is left.
T2DShape* FindLargestInside(const PointerList& shapes, const PointerList& skip,
                            const T2DShape* container) {
    const ShapeRect outer = container != nullptr ? BoundsOf(container) : ShapeRect::Empty();
    T2DShape* largest = nullptr;
    unsigned __int128 largestArea = 0;
    for (int32_t i = 1; i <= shapes.Count(); ++i) {
        auto* shape = static_cast<T2DShape*>(shapes.At(i));
        // List positions start at 1, so 0 means the shape is not in skip.
        if (shape == container || skip.IndexOf(shape) != 0) continue;
        const ShapeRect bounds = BoundsOf(shape);
        if (container != nullptr && !StrictlyInside(bounds, outer)) continue;
        const unsigned __int128 area = Area(bounds);
        if (largest != nullptr && area < largestArea) continue;
        largest = shape;
        largestArea = area;
    }
    return largest;
}

// With direction false, the outermost shapes get true, those directly inside them false, the next
// level true again. A winner's contents are finished before its siblings are looked at, so they
// are oriented relative to the winner and not to container.
void OrientNested(const T2DShape* container, const PointerList& shapes, bool direction,
                  bool reverse, PointerList* processed) {
    while (T2DShape* winner = FindLargestInside(shapes, *processed, container)) {
        winner->OrientPaths(!direction, reverse);
        processed->Append(winner);
        OrientNested(winner, shapes, !direction, reverse, processed);
    }
}

void BridgePaths(const PointerList& paths, PointerList* out) {
    PointerList processed;
    while (processed.Count() < paths.Count()) {
        T2DShape* shape = FindLargestInside(paths, processed, nullptr);
        // Also ends the loop when paths holds the same shape twice: processed then never reaches
        // the full count.
        if (shape == nullptr) return;
        T2DPath* path = AsPath(shape);
        // Whatever lies strictly inside an outline has a smaller area, so a shape that turns up
        // here belongs to no outline and is left out of the result.
        if (path == nullptr || !path->IsClosed() || !path->RunsForward())
            processed.Append(shape);
        else
            BridgeOutline(path, out, paths, &processed);
    }
}

// The inside is to the left of the direction of travel. Coming in along (1, 0) and leaving along
// (0, 1), a left turn, the point must be left of both: (-1, 1) is inside, (1, 1) is not. Leaving
// along (0, -1), a right turn, being left of either is enough.
bool PointInsideCorner(const FixedVector2& point, const T2DSegment& incoming,
                       const T2DSegment& outgoing) {
    const PathPoint* corner = outgoing.GetStart();
    const FixedVector2 offset{WrapSubtract(point.x, corner->x), WrapSubtract(point.y, corner->y)};
    FixedNumber length;
    FixedVector2 direction;
    offset.Normalized(&length, &direction);
    FixedVector3 tangent;
    incoming.EndTangent(&tangent);
    const FixedVector2 in = IntoUnitRange(tangent);
    outgoing.StartTangent(&tangent);
    const FixedVector2 out = IntoUnitRange(tangent);
    const bool leftOfIn = ExactCross(in, direction) > 0;
    const bool leftOfOut = ExactCross(out, direction) > 0;
    const int64_t turn = ExactCross(in, out);
    if (turn > 0) return leftOfIn && leftOfOut;
    const int64_t dot = int64_t{in.x} * out.x + int64_t{in.y} * out.y;
    // The path doubles back on itself, so the corner encloses nothing. Left of either edge would
    // accept points on both sides here.
    if (std::abs(turn >> 16) < kCollinear && dot < 0) return false;
    return leftOfIn || leftOfOut;
}

// Tries each hole corner against each outline corner. best and bridge change only for a strictly
// shorter pair, so a caller can pass the same best for several holes and a true result means this
// hole is now the closest.
bool FindClosestBridge(const T2DPath& hole, const T2DPath& outline, int64_t* best, int64_t limit,
                       Bridge* bridge) {
    bool found = false;
    for (int32_t i = 1; i <= hole.CountSegments(); ++i) {
        const T2DSegment& holeOut = *hole.SegmentAtIndex(i);
        const PathPoint* q = holeOut.GetStart();
        for (int32_t j = 1; j <= outline.CountSegments(); ++j) {
            const T2DSegment& outlineOut = *outline.SegmentAtIndex(j);
            const PathPoint* p = outlineOut.GetStart();
            const int64_t distance = Distance(p, q);
            // The cheap distance test comes before the corner tests, which need tangents.
            if (distance >= limit || distance >= *best) continue;
            if (!PointInsideCorner(q->Position(), Incoming(outline, j), outlineOut) ||
                !PointInsideCorner(p->Position(), Incoming(hole, i), holeOut))
                continue;
            *best = distance;
            *bridge = {i, j};
            found = true;
        }
    }
    return found;
}

// Joins the nearest hole first and searches afresh each round, because the splice changes the
// outline and its indices; a later hole can then be joined through an earlier one.
void MergeHoles(PointerList* holes, T2DPath* outline) {
    while (holes->Count() > 0) {
        int64_t best = kFarthestBridge;
        int32_t closest = 0;
        Bridge bridge;
        for (int32_t h = 1; h <= holes->Count(); ++h) {
            if (FindClosestBridge(*static_cast<T2DPath*>(holes->At(h)), *outline, &best,
                                  kFarthestBridge, &bridge))
                closest = h;
        }
        // No remaining hole has a usable corner pair; these stay in the list, unmerged.
        if (closest == 0) return;
        auto* hole = static_cast<T2DPath*>(static_cast<T2DShape*>(holes->At(closest))->Clone());
        outline->SpliceHole(hole, bridge.holeIndex, bridge.outlineIndex);
        holes->RemoveAt(closest);
    }
}
