#ifndef VELMORA_HOSTAPI_LIGHT_ENTRIES_H
#define VELMORA_HOSTAPI_LIGHT_ENTRIES_H

#include <stddef.h>
#include <stdint.h>

#include "hostapi/ComSlots.h"
#include "hostapi/GeometryRecords.h"
#include "hostapi/NodeTransformRecord.h"
#include "hostapi/ShadingRecords.h"

/* Lights ('lite') and gels ('gel '). Numbers are 16.16 fixed point, colours and vectors
   the shading records'. Points and directions are in world space unless said otherwise;
   a light knows where it is from the last transform record the host sent it.

   Every entry is optional: the host answers for a missing one (XLightGetColor alone fails,
   with 1637). A light's colour is asked with the point being lit, the unit direction from
   the light towards it, the renderer's shading request (or none), the colour to fill and
   the renderer's shadow data (or none); the byte answered says whether the point is lit. */

typedef void (*XLightSetTransformProc)(void* data, const KVNodeTransform* transform);
typedef uint8_t (*XLightGetColorProc)(void* data, const ShadingVector* point,
                                      const ShadingVector* direction, void* request,
                                      ShadingColor* color, void* shadow);
/* The unit direction from the light towards the point and the distance between them. */
typedef uint8_t (*XLightGetDirectionProc)(void* data, const ShadingVector* point,
                                          ShadingVector* direction, ShadingFixed* distance);
/* Whether the perspective views show the light's shape. */
typedef uint8_t (*XLightIsVisibleInPersProc)(void* data);
/* How much of the light an occluder lets through (0 none to 1.0 all), and its colour. */
typedef void (*XLightShadowEffectProc)(void* data, void* request, ShadingFixed* amount,
                                       ShadingColor* color);
typedef int32_t (*XLightGetNewTraceProc)(void* data, void* trace);
/* The kind of the primitive that shows the light, 'noth' for none. */
typedef uint32_t (*XLightGetPrimitiveIDProc)(void* data);
typedef void (*KVShadowBufferProc)(void* refcon, void* buffer);
typedef void (*XLightForEachShadowBufferProc)(void* data, KVShadowBufferProc proc, void* refcon);

/* Ours, beyond the family's original table. A light with a volume lights the air inside a
   box in its own space (its hot point scaled, its scale 1.0). XLightGetVolume answers
   whether the light has a volume and fills the box; XLightVolumetricEffect adds the light
   of the piece of a ray between the entry and exit points (local) to the colour, given
   the colour arriving (in) and the colour to fill (out, which starts as in). A light
   without XLightGetVolume has no volume. */
typedef uint8_t (*XLightGetVolumeProc)(void* data, GeometryBox* box);
typedef void (*XLightVolumetricEffectProc)(void* data, const ShadingVector* exit,
                                           const ShadingVector* entry, const ShadingColor* in,
                                           ShadingColor* out);

/* A gel filters a light by the direction of the lit point in the light's own space:
   (u, v) = (-x, y) of that direction. It answers whether the light passes, and its colour
   (the light's colour is multiplied by it). */
typedef struct KVGelUV {
    ShadingFixed u;
    ShadingFixed v;
} KVGelUV;
typedef uint8_t (*XGelGetValueProc)(void* data, const KVGelUV* uv, ShadingColor* color);

/* The COM objects' tables: the component slots 0 to 9, then the family's, with the C
   entries' arguments. A negative result means "not done", for which the host answers as
   for a missing entry; other results are the answer (a byte by its low 8 bits). */
typedef struct KVLightVtbl {
    KVComponentVtbl component;
    int32_t (*SetTransform)(KVComponentObject* self, const KVNodeTransform* transform);
    int32_t (*GetDirection)(KVComponentObject* self, const ShadingVector* point,
                            ShadingVector* direction, ShadingFixed* distance);
    int32_t (*GetColor)(KVComponentObject* self, const ShadingVector* point,
                        const ShadingVector* direction, void* request, ShadingColor* color,
                        void* shadow);
    int32_t (*IsVisibleInPers)(KVComponentObject* self);
    /* The amount by value. */
    int32_t (*ShadowEffect)(KVComponentObject* self, ShadingFixed amount, ShadingColor* color);
    int32_t (*GetNewTrace)(KVComponentObject* self, void* trace);
    /* 0 for none. */
    uint32_t (*GetPrimitiveID)(KVComponentObject* self);
    int32_t (*ForEachShadowBuffer)(KVComponentObject* self, KVShadowBufferProc proc, void* refcon);
    /* Ours: slots 18 and 19, as the entries above. */
    int32_t (*GetVolume)(KVComponentObject* self, GeometryBox* box);
    int32_t (*VolumetricEffect)(KVComponentObject* self, const ShadingVector* exit,
                                const ShadingVector* entry, const ShadingColor* in,
                                ShadingColor* out);
} KVLightVtbl;

typedef struct KVGelVtbl {
    KVComponentVtbl component;
    int32_t (*GetValue)(KVComponentObject* self, const KVGelUV* uv, ShadingColor* color);
} KVGelVtbl;

#ifdef __cplusplus
#define VELMORA_LIGHT_ASSERT static_assert
#else
#define VELMORA_LIGHT_ASSERT _Static_assert
#endif
#define VELMORA_SLOT(type, field, slot) \
    VELMORA_LIGHT_ASSERT(offsetof(type, field) == (slot) * sizeof(void*), #field " slot")
VELMORA_LIGHT_ASSERT(sizeof(KVGelUV) == 8, "gel point size");
VELMORA_SLOT(KVLightVtbl, SetTransform, 10);
VELMORA_SLOT(KVLightVtbl, GetDirection, 11);
VELMORA_SLOT(KVLightVtbl, GetColor, 12);
VELMORA_SLOT(KVLightVtbl, IsVisibleInPers, 13);
VELMORA_SLOT(KVLightVtbl, ShadowEffect, 14);
VELMORA_SLOT(KVLightVtbl, GetNewTrace, 15);
VELMORA_SLOT(KVLightVtbl, GetPrimitiveID, 16);
VELMORA_SLOT(KVLightVtbl, ForEachShadowBuffer, 17);
VELMORA_SLOT(KVLightVtbl, GetVolume, 18);
VELMORA_SLOT(KVLightVtbl, VolumetricEffect, 19);
VELMORA_LIGHT_ASSERT(sizeof(KVLightVtbl) == 20 * sizeof(void*), "light slots");
VELMORA_SLOT(KVGelVtbl, GetValue, 10);
VELMORA_LIGHT_ASSERT(sizeof(KVGelVtbl) == 11 * sizeof(void*), "gel slots");
#undef VELMORA_SLOT
#undef VELMORA_LIGHT_ASSERT

#endif
