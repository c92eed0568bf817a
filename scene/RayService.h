#pragma once

#include "foundation/geometry/FixedVector.h"

// The rendering layer's intersection of a scene with a ray: a renderer that was given the
// scene's universe. The caller owns it.
class TRayService {
public:
    virtual ~TRayService() = default;
    // The nearest hit of the ray (start and direction in world coordinates) on the nodes
    // that the context's ray node filter admits: every node while the filter is none, only
    // that node otherwise.
    virtual bool RayHit(const FixedVector3& start, const FixedVector3& direction,
                        FixedVector3* hit) = 0;
};
