#ifndef VELMORA_HOSTAPI_PRIMITIVE_ENTRIES_H
#define VELMORA_HOSTAPI_PRIMITIVE_ENTRIES_H

#include <stddef.h>
#include <stdint.h>

#include "hostapi/ComSlots.h"
#include "hostapi/GeometryRecords.h"

/* Primitive extensions ('prim') and primitive renderers ('main', 'wmqP').

   A primitive extension computes the geometry of an external primitive master; a
   primitive renderer computes the rendered geometry of any primitive master on its
   behalf. Every point, direction and box is in the master's own coordinates, 16.16 fixed
   point. The host sets every output before it calls, so an entry may leave what it
   cannot answer. */

/* A ray: its start and its direction (not necessarily of unit length). Both words are
   addresses, so the record is two pointers wide; a primitive's own ray entry receives
   the two words by value. */
typedef struct KVPrimRay {
    const GeometryVector3* start;
    const GeometryVector3* direction;
} KVPrimRay;

/* Ray hit modes. */
enum {
    KVPrimRayNearest = 0, /* the nearest hit within the limit */
    KVPrimRayAny = 1      /* any hit within the limit (a shadow test) */
};

/* Where a ray meets the primitive. The caller sets distance to the farthest distance it
   accepts, in units of the ray's direction; only a hit nearer than that counts, and it
   sets every field. value is the primitive's own word for the hit (a face, a part),
   which GetAllInfo takes back. */
typedef struct KVPrimHit {
    GeometryFixed distance;
    GeometryVector3 point;
    GeometryVector3 normal; /* unit length, facing the ray's start */
    GeometryVector2 uv;
    int32_t uvSpace;
    int32_t value;
} KVPrimHit;

/* What GetAllInfo adds to a hit: the surface's directions of growing u and v there. The
   first field says whether the rest was filled (non-zero) or nothing was known (0). */
typedef struct KVPrimInfo {
    int16_t filled;
    int16_t uvSpace;
    int32_t value;
    GeometryVector3 point;
    GeometryVector3 normal;
    GeometryVector3 uDirection;
    GeometryVector3 vDirection;
    GeometryVector2 uv;
} KVPrimInfo;

/* The facet and patch callbacks: one call per record, with the caller's data. The record
   lives for the call only. */
typedef void (*KVFacetProc)(const FacetRecord* facet, void* data);
typedef void (*KVPatchProc)(const PatchRecord* patch, void* data);

/* The C entries of a primitive extension, after the code-component entries. Answers of
   type uint8_t are 1 for yes (a hit, a point found) and 0 for no. */
typedef uint8_t (*XPrimRayHitProc)(void* data, int32_t mode, const GeometryVector3* start,
                                   const GeometryVector3* direction, KVPrimHit* hit);
typedef void (*XPrimGetAllInfoProc)(void* data, int32_t value);
typedef void (*XPrimGetUVSpaceProc)(void* data, UVSpaceInfo* out);
typedef uint8_t (*XPrimUV2XYZProc)(void* data, const GeometryVector2* uv, GeometryVector3* point);
typedef void (*XPrimForEachFacetteProc)(void* data, KVFacetProc callback, void* user);
typedef void (*XPrimForEachPatchProc)(void* data, KVPatchProc callback, void* user);
typedef void (*XPrimGetBBProc)(void* data, GeometryBox* box);
typedef int32_t (*XPrimGetNbrUVSpaceProc)(void* data);

/* The C entries of a primitive renderer, after the external-component entries. The
   primitive is the host's master, handed back to the host's callbacks. */
typedef uint8_t (*XPrimRendererRayHitProc)(void* data, int32_t mode, const KVPrimRay* ray,
                                           KVPrimHit* hit);
typedef void (*XPrimRendererGetAllInfoProc)(void* data, int32_t value, KVPrimInfo* info);
typedef void (*XPrimRendererGetUVSpaceProc)(void* data, int32_t index, UVSpaceInfo* out);
typedef int32_t (*XPrimRendererGetNbrUVSpaceProc)(void* data);
typedef uint8_t (*XPrimRendererUV2XYZProc)(void* data, const GeometryVector2* uv, int16_t uvSpace,
                                           GeometryVector3* point);
/* tolerance: how far a facet may stray from the surface. */
typedef void (*XPrimRendererForEachRenderedFacetProc)(void* data, KVFacetProc callback, void* user,
                                                      const GeometryFixed* tolerance);
typedef void (*XPrimRendererGetBBProc)(void* data, GeometryBox* box);
typedef void (*XPrimRendererPrimitiveModifiedProc)(void* data, int32_t code);
typedef void (*XPrimRendererSetPrimitiveProc)(void* data, void* primitive);
/* The interactive views' entries; their words are laid out by the views that call them. */
typedef void (*XPrimRendererDrawProc)(void* data, intptr_t a, intptr_t b);
typedef void (*XPrimRendererGetBoxesProc)(void* data, intptr_t a, intptr_t b, intptr_t c,
                                          intptr_t d, intptr_t e);
typedef void (*XPrimRendererDrawLAProc)(void* data, intptr_t a, intptr_t b, intptr_t c, intptr_t d,
                                        intptr_t e);
typedef void (*XPrimRendererDehydrateProc)(void* data, int16_t flag);

/* A COM primitive's table: the component slots 0 to 9, then these. A slot may answer
   KVPrimNotImplemented, and the host then does without it; any other answer is taken,
   and for IsPatchBased and GetNbrUVSpace it is the answer itself. */
#define KVPrimNotImplemented ((int32_t)0x80004001)
typedef struct KVPrimVtbl {
    KVComponentVtbl component;
    int32_t (*IsPatchBased)(KVComponentObject* self);
    int32_t (*ForEachPatch)(KVComponentObject* self, KVPatchProc callback, void* user);
    int32_t (*ForEachFacette)(KVComponentObject* self, KVFacetProc callback, void* user,
                              GeometryFixed fidelity);
    int32_t (*GetBB)(KVComponentObject* self, GeometryBox* box);
    int32_t (*GetNbrUVSpace)(KVComponentObject* self);
    int32_t (*GetUVSpace)(KVComponentObject* self, int32_t index, UVSpaceInfo* out);
    int32_t (*UV2XYZ)(KVComponentObject* self, const GeometryVector2* uv, int16_t uvSpace,
                      GeometryVector3* point, uint8_t* found);
    int32_t (*RayHit)(KVComponentObject* self, uint8_t* found, int32_t mode, const KVPrimRay* ray,
                      KVPrimHit* hit);
    int32_t (*GetAllInfo)(KVComponentObject* self, int32_t value);
} KVPrimVtbl;

#ifdef __cplusplus
#define VELMORA_PRIM_ASSERT static_assert
#else
#define VELMORA_PRIM_ASSERT _Static_assert
#endif
#define VELMORA_SLOT(type, field, slot) \
    VELMORA_PRIM_ASSERT(offsetof(type, field) == (slot) * sizeof(void*), #field " slot")
VELMORA_PRIM_ASSERT(sizeof(KVPrimRay) == 2 * sizeof(void*), "ray of two pointer words");
VELMORA_PRIM_ASSERT(offsetof(KVPrimHit, point) == 4, "hit point");
VELMORA_PRIM_ASSERT(offsetof(KVPrimHit, normal) == 16, "hit normal");
VELMORA_PRIM_ASSERT(offsetof(KVPrimHit, uv) == 28, "hit uv");
VELMORA_PRIM_ASSERT(offsetof(KVPrimHit, uvSpace) == 36, "hit UV space");
VELMORA_PRIM_ASSERT(offsetof(KVPrimHit, value) == 40, "hit value");
VELMORA_PRIM_ASSERT(sizeof(KVPrimHit) == 44, "hit size");
VELMORA_PRIM_ASSERT(offsetof(KVPrimInfo, value) == 4, "info value");
VELMORA_PRIM_ASSERT(offsetof(KVPrimInfo, point) == 8, "info point");
VELMORA_PRIM_ASSERT(offsetof(KVPrimInfo, uDirection) == 32, "info u direction");
VELMORA_PRIM_ASSERT(offsetof(KVPrimInfo, uv) == 56, "info uv");
VELMORA_PRIM_ASSERT(sizeof(KVPrimInfo) == 64, "info size");
VELMORA_SLOT(KVPrimVtbl, IsPatchBased, 10);
VELMORA_SLOT(KVPrimVtbl, ForEachPatch, 11);
VELMORA_SLOT(KVPrimVtbl, ForEachFacette, 12);
VELMORA_SLOT(KVPrimVtbl, GetBB, 13);
VELMORA_SLOT(KVPrimVtbl, GetNbrUVSpace, 14);
VELMORA_SLOT(KVPrimVtbl, GetUVSpace, 15);
VELMORA_SLOT(KVPrimVtbl, UV2XYZ, 16);
VELMORA_SLOT(KVPrimVtbl, RayHit, 17);
VELMORA_SLOT(KVPrimVtbl, GetAllInfo, 18);
VELMORA_PRIM_ASSERT(sizeof(KVPrimVtbl) == 19 * sizeof(void*), "primitive slots");
#undef VELMORA_SLOT
#undef VELMORA_PRIM_ASSERT

#endif
