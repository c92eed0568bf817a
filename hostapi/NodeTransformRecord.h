#ifndef VELMORA_HOSTAPI_NODE_TRANSFORM_RECORD_H
#define VELMORA_HOSTAPI_NODE_TRANSFORM_RECORD_H

#include <stddef.h>
#include <stdint.h>

/* How the host tells a camera or light extension where its node is: the node's rotation
   matrix as the transform stores it (by rows, m[row][column], 16.16 fixed numbers,
   without the scale), then the image of the node's local origin in its parent (for a
   global transform, in world space). A point p of the node's space is at
   rotation * p + origin, up to the scale, which cameras and lights ignore. */

#ifdef __cplusplus
#include "foundation/geometry/FixedMatrix.h"
#include "foundation/geometry/FixedVector.h"
#include "scene/transform/Transform.h"
typedef FixedMatrix3 KVNodeRotation;
typedef FixedVector3 KVNodeOrigin;
#define VELMORA_NODE_TRANSFORM_ASSERT static_assert
#else
typedef struct KVNodeRotation {
    int32_t m[3][3];
} KVNodeRotation;
typedef struct KVNodeOrigin {
    int32_t x, y, z;
} KVNodeOrigin;
#define VELMORA_NODE_TRANSFORM_ASSERT _Static_assert
#endif

typedef struct KVNodeTransform {
    KVNodeRotation rotation;
    KVNodeOrigin origin;
} KVNodeTransform;

VELMORA_NODE_TRANSFORM_ASSERT(sizeof(KVNodeRotation) == 36, "nine fixed numbers");
VELMORA_NODE_TRANSFORM_ASSERT(offsetof(KVNodeTransform, rotation) == 0, "rotation first");
VELMORA_NODE_TRANSFORM_ASSERT(offsetof(KVNodeTransform, origin) == 36, "origin after the matrix");
VELMORA_NODE_TRANSFORM_ASSERT(sizeof(KVNodeTransform) == 48, "record size");
#undef VELMORA_NODE_TRANSFORM_ASSERT

#ifdef __cplusplus
// The record of a transform: its stored rotation and its origin in the parent.
inline KVNodeTransform MakeNodeTransform(const TTransform& transform) {
    return KVNodeTransform{transform.GetRotation(), transform.GetOriginInParent()};
}
#endif

#endif
