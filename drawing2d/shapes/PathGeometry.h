#pragma once
#include "drawing2d/shapes/PathSegments.h"

// Splits the segment at t into two halves that reuse its end points and share one new
// meeting point. Each new coordinate is t * b + (1 - t) * a between its two points (x and
// y); the new points are clones of the start, or of the end for those nearer the end, so
// they keep depth, flag and mapper; with select they are all selected.
void SplitSegmentAt(const T2DSegment* segment, FixedNumber t, bool select, T2DSegment** first,
                    T2DSegment** second);

// Whether the two segments cross or touch, as BeziersIntersect decides; a cubic whose
// controls lie on its ends counts as a line.
bool SegmentsIntersect(const T2DSegment* a, const T2DSegment* b, bool ignoreSharedEnds);
