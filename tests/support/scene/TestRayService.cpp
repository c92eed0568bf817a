/*
 * Answers ray queries from preset fields.
 */
#include "tests/support/scene/TestRayService.h"

#include "foundation/failure/Failure.h"
#include "scene/SceneModelContext.h"

bool TTestRayService::RayHit(const FixedVector3& start, const FixedVector3& direction,
                             FixedVector3* hit) {
    // Recorded before the failure is raised, so a failing query still shows up in rays.
    rays.push_back({start, direction, GetSceneModelContext().rayNodeFilter});
    if (failure != 0) RaiseFailure(failure);
    if (hits) *hit = hitPoint;
    return hits;
}
