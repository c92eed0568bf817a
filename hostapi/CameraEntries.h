#ifndef VELMORA_HOSTAPI_CAMERA_ENTRIES_H
#define VELMORA_HOSTAPI_CAMERA_ENTRIES_H

#include <stddef.h>
#include <stdint.h>

#include "hostapi/ComSlots.h"
#include "hostapi/NodeTransformRecord.h"

/* Cameras ('came'). Numbers are 16.16 fixed point. The host gives a camera its node's
   global transform (KVNodeTransform) before it asks anything of it. Points handed to
   "XCameraXYZToUV" and "XCameraClipLine3D" are in the camera's own space; a ray from
   "XCameraUVToRay" is in world space. A pixel is a point of the film (x, y), in the
   units of the camera node's film size, centred on the film. The host sets every output
   before it calls: pixels, origins and directions to 0, the projectable byte to 0. */

#ifdef __cplusplus
#include "foundation/geometry/FixedVector.h"
typedef FixedVector3 KVCameraVector;
typedef FixedVector2 KVCameraPixel;
#define VELMORA_CAMERA_ASSERT static_assert
#else
typedef struct KVCameraVector {
    int32_t x, y, z;
} KVCameraVector;
typedef struct KVCameraPixel {
    int32_t x, y;
} KVCameraPixel;
#define VELMORA_CAMERA_ASSERT _Static_assert
#endif

/* The C entries of a camera, after the code-component entries. "XCameraSetTransform",
   "XCameraUVToRay" and "XCameraXYZToUV" are required; the others have host defaults: no
   primitive kind ('came'), "XCameraClip3D" 0 and "XCameraClipLine3D" 0 (not clipped). */
typedef void (*XCameraSetTransformProc)(void* data, const KVNodeTransform* transform);
typedef void (*XCameraUVToRayProc)(void* data, const KVCameraPixel* pixel, KVCameraVector* origin,
                                   KVCameraVector* direction);
/* *projectable is 1 when the point lies where the camera can project it. */
typedef void (*XCameraXYZToUVProc)(void* data, const KVCameraVector* point, KVCameraPixel* pixel,
                                   uint8_t* projectable);
/* A 'prim' component kind that shows the camera, or 0 for none. */
typedef uint32_t (*XCameraGetPrimitiveIDProc)(void* data);
/* The renderer's clipping of its own record against the camera's volume; the host passes
   both through. */
typedef int32_t (*XCameraClip3DProc)(void* data, void* record, int32_t a, int32_t b, int32_t c,
                                     int32_t d);
/* Clips the segment to what the camera sees, moving its ends; answers 1 when nothing of
   it is left. */
typedef uint8_t (*XCameraClipLine3DProc)(void* data, KVCameraVector* a, KVCameraVector* b);

/* The COM camera's table: the component slots 0 to 9, then the family's, with the same
   arguments. Slots 10 to 12 answer a result code the host does not look at (their outputs
   keep what the host set when they leave them); slot 13 answers the kind, 0 for none. */
typedef struct KVCameraVtbl {
    KVComponentVtbl component;
    int32_t (*SetTransform)(KVComponentObject* self, const KVNodeTransform* transform);
    int32_t (*UVToRay)(KVComponentObject* self, const KVCameraPixel* pixel, KVCameraVector* origin,
                       KVCameraVector* direction);
    int32_t (*XYZToUV)(KVComponentObject* self, const KVCameraVector* point, KVCameraPixel* pixel,
                       uint8_t* projectable);
    uint32_t (*GetPrimitiveID)(KVComponentObject* self);
    int32_t (*Clip3D)(KVComponentObject* self, void* record, int32_t a, int32_t b, int32_t c,
                      int32_t d);
    uint8_t (*ClipLine3D)(KVComponentObject* self, KVCameraVector* a, KVCameraVector* b);
} KVCameraVtbl;

#define VELMORA_SLOT(type, field, slot) \
    VELMORA_CAMERA_ASSERT(offsetof(type, field) == (slot) * sizeof(void*), #field " slot")
VELMORA_CAMERA_ASSERT(sizeof(KVCameraVector) == 12, "vector size");
VELMORA_CAMERA_ASSERT(sizeof(KVCameraPixel) == 8, "pixel size");
VELMORA_SLOT(KVCameraVtbl, SetTransform, 10);
VELMORA_SLOT(KVCameraVtbl, UVToRay, 11);
VELMORA_SLOT(KVCameraVtbl, XYZToUV, 12);
VELMORA_SLOT(KVCameraVtbl, GetPrimitiveID, 13);
VELMORA_SLOT(KVCameraVtbl, Clip3D, 14);
VELMORA_SLOT(KVCameraVtbl, ClipLine3D, 15);
VELMORA_CAMERA_ASSERT(sizeof(KVCameraVtbl) == 16 * sizeof(void*), "camera slots");
#undef VELMORA_SLOT
#undef VELMORA_CAMERA_ASSERT

#endif
