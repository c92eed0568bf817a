#ifndef VELMORA_HOSTAPI_SHADER_ENTRIES_H
#define VELMORA_HOSTAPI_SHADER_ENTRIES_H

#include <stddef.h>
#include <stdint.h>

#include "hostapi/ComSlots.h"
#include "hostapi/ShadingRecords.h"

/* The entries of shader elements ('shdr') that extensions implement. Data is the
   instance's data handle. The host hands the shape's public part wherever an element
   gets the shading shape. A C element receives the whole request; a COM object receives
   the hit record in its value, colour and vector slots.

   A byte answer counts by its low 8 bits. A COM slot's negative result means "not done":
   the host then does its own default. Every entry is optional. */

typedef void (*XShInvalProc)(void* data);
typedef uint8_t (*XShIsEqualToProc)(void* data, void* otherData);
typedef uint8_t (*XShDependsOnShElemProc)(void* data);
typedef void (*XShDoShadeProc)(void* data, ShadingRequest* request, ShadingShapePublic* shape);
typedef void (*XShGetQuickFixValueProc)(void* data, ShadingFixed* value, ShadingRequest* request,
                                        ShadingShapePublic* shape);
typedef void (*XShGetColorProc)(void* data, ShadingColor* color, ShadingRequest* request,
                                ShadingShapePublic* shape);
typedef ShadingFlags* (*XShGetShadingFlagsProc)(void* data, ShadingFlags* flags);

/* Slot 7 of a shader object answers a result, unlike other components' Invalidate: the
   object stores it in the component table's Invalidate field cast to that type (through
   KVEntry), and the host casts it back to this one. */
typedef int32_t (*KVShaderInvalidateProc)(KVComponentObject* self);

/* The COM objects' table: the component slots 0 to 9, then the family's. */
typedef struct KVShaderVtbl {
    KVComponentVtbl component;
    int32_t (*IsEqualTo)(KVComponentObject* self, KVComponentObject* other);
    int32_t (*DependsOnShElem)(KVComponentObject* self);
    int32_t (*GetShadingFlags)(KVComponentObject* self, ShadingFlags* flags);
    int32_t (*GetOutputKinds)(KVComponentObject* self);
    int32_t (*DoShade)(KVComponentObject* self, ShadingRequest* request, ShadingShapePublic* shape);
    int32_t (*GetValue)(KVComponentObject* self, ShadingFixed* value, ShadingHit* hit,
                        ShadingShapePublic* shape);
    int32_t (*GetColor)(KVComponentObject* self, ShadingColor* color, ShadingHit* hit,
                        ShadingShapePublic* shape);
    int32_t (*GetVector)(KVComponentObject* self, ShadingVector* vector, ShadingHit* hit,
                         ShadingShapePublic* shape);
} KVShaderVtbl;

#ifdef __cplusplus
#define VELMORA_SHADER_ASSERT static_assert
#else
#define VELMORA_SHADER_ASSERT _Static_assert
#endif
#define VELMORA_SLOT(type, field, slot) \
    VELMORA_SHADER_ASSERT(offsetof(type, field) == (slot) * sizeof(void*), #field " slot")
VELMORA_SLOT(KVShaderVtbl, component.Invalidate, 7);
VELMORA_SLOT(KVShaderVtbl, IsEqualTo, 10);
VELMORA_SLOT(KVShaderVtbl, DependsOnShElem, 11);
VELMORA_SLOT(KVShaderVtbl, GetShadingFlags, 12);
VELMORA_SLOT(KVShaderVtbl, GetOutputKinds, 13);
VELMORA_SLOT(KVShaderVtbl, DoShade, 14);
VELMORA_SLOT(KVShaderVtbl, GetValue, 15);
VELMORA_SLOT(KVShaderVtbl, GetColor, 16);
VELMORA_SLOT(KVShaderVtbl, GetVector, 17);
VELMORA_SHADER_ASSERT(sizeof(KVShaderVtbl) == 18 * sizeof(void*), "shader slots");
#undef VELMORA_SLOT
#undef VELMORA_SHADER_ASSERT

#endif
