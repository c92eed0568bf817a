#ifndef VELMORA_HOSTAPI_DEFORM_INTERFACE_H
#define VELMORA_HOSTAPI_DEFORM_INTERFACE_H

#include <stddef.h>
#include <stdint.h>

#include "hostapi/ComSlots.h"
#include "hostapi/GeometryRecords.h"

/* The deform interface that a COM primitive may answer besides its own
   ({AB40E1C1-3A02-101C-885F-04021C007002}): its primitive bends what lies in its deform
   box. Slots 3 to 19 are not used by the host. Points are 16.16 fixed point in the
   primitive's space. */

/* A deform record: a word the host does not use, then fixed x, y and z. */
typedef struct KVDeformRecord {
    int32_t reserved;
    GeometryFixed x;
    GeometryFixed y;
    GeometryFixed z;
} KVDeformRecord;

typedef struct KVDeformInterface KVDeformInterface;
typedef struct KVDeformVtbl {
    int32_t (*QueryInterface)(KVDeformInterface* self, const KVGuid* iid, void** object);
    uint32_t (*AddRef)(KVDeformInterface* self);
    uint32_t (*Release)(KVDeformInterface* self);
    void (*Reserved[17])(void);
    /* At the point: the factor a and the term b of the change r = a * r + b, per axis. */
    int32_t (*Sample)(KVDeformInterface* self, const KVDeformRecord* point, KVDeformRecord* a,
                      KVDeformRecord* b);
    /* The change between two points, or KVPrimNotImplemented to have it sampled. */
    int32_t (*Query)(KVDeformInterface* self, const KVDeformRecord* first,
                     const KVDeformRecord* second, KVDeformRecord* result);
    int32_t (*SetDeformBox)(KVDeformInterface* self, const GeometryVector3* min,
                            const GeometryVector3* max);
} KVDeformVtbl;
struct KVDeformInterface {
    const KVDeformVtbl* lpVtbl;
};

#ifdef __cplusplus
#define VELMORA_DEFORM_ASSERT static_assert
#else
#define VELMORA_DEFORM_ASSERT _Static_assert
#endif
#define VELMORA_SLOT(type, field, slot) \
    VELMORA_DEFORM_ASSERT(offsetof(type, field) == (slot) * sizeof(void*), #field " slot")
VELMORA_DEFORM_ASSERT(sizeof(KVDeformRecord) == 16, "deform record size");
VELMORA_DEFORM_ASSERT(offsetof(KVDeformRecord, x) == 4, "deform record x");
VELMORA_DEFORM_ASSERT(offsetof(KVDeformRecord, z) == 12, "deform record z");
VELMORA_SLOT(KVDeformVtbl, Release, 2);
VELMORA_SLOT(KVDeformVtbl, Sample, 20);
VELMORA_SLOT(KVDeformVtbl, Query, 21);
VELMORA_SLOT(KVDeformVtbl, SetDeformBox, 22);
VELMORA_DEFORM_ASSERT(sizeof(KVDeformVtbl) == 23 * sizeof(void*), "deform slots");
#undef VELMORA_SLOT
#undef VELMORA_DEFORM_ASSERT

#endif
