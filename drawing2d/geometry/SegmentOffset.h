#pragma once
#include "drawing2d/shapes/PathSegments.h"

// A copy of the segment moved sideways by distance, to the left of its direction. Where a
// neighbour is given, the shared end moves along the sum of the two normals, as a miter
// whose length stops growing at 120 degrees between the normals (cosine -0.5).
T2DSegment* OffsetSegmentCopy(const T2DSegment& segment, const T2DSegment* previous,
                              const T2DSegment* next, FixedNumber distance);
