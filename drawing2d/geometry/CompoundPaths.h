#pragma once
#include <cstdint>

#include "drawing2d/shapes/T2DPath.h"
#include "foundation/containers/PointerList.h"

// The passes that give a compound path its meaning. Containment is decided from the
// exact bounds of the shapes (UnionBounds) alone, strictly on all four sides; the largest
// bounds area goes first and a later shape wins a tie. A shape with empty bounds has no
// area and lies inside nothing.

// The shape of the list, not in skip, with the largest bounds area, among those strictly
// inside the container's bounds when a container is given; none when nothing qualifies.
T2DShape* FindLargestInside(const PointerList& shapes, const PointerList& skip,
                            const T2DShape* container);
// Turns the shapes so that their direction alternates with the depth of containment: the
// outermost get OrientPaths(not direction), those inside them direction, and so on. Every
// shape oriented is added to processed.
void OrientNested(const T2DShape* container, const PointerList& shapes, bool direction,
                  bool reverse, PointerList* processed);

// Appends to out one clone of every outer contour of the paths, its holes spliced in
// through zero-width bridges. The paths must have been oriented with OrientPaths(0, 1).
void BridgePaths(const PointerList& paths, PointerList* out);

// Whether the direction from the corner (the point where incoming ends and outgoing
// starts) to point lies on the inner side of the corner: left of both tangents at a
// convex corner, left of either elsewhere, never into a spike that turns back on itself.
bool PointInsideCorner(const FixedVector2& point, const T2DSegment& incoming,
                       const T2DSegment& outgoing);

// An anchor of a hole and an anchor of the outline (segment starts, from 1) that can see
// each other across the corner tests.
struct Bridge {
    int32_t holeIndex = 0;
    int32_t outlineIndex = 0;
};

// Looks for a pair closer (|dx| + |dy|) than both best and limit; true when one was
// found, which then is in bridge and its distance in best.
bool FindClosestBridge(const T2DPath& hole, const T2DPath& outline, int64_t* best, int64_t limit,
                       Bridge* bridge);
// Splices clones of the holes into the outline, the closest pair first; holes that no
// anchor of the outline can see are left out.
void MergeHoles(PointerList* holes, T2DPath* outline);
