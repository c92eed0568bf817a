#ifndef VELMORA_HOSTAPI_DEFORMER_ENTRIES_H
#define VELMORA_HOSTAPI_DEFORMER_ENTRIES_H

#include <stddef.h>
#include <stdint.h>

#include "hostapi/ComSlots.h"
#include "hostapi/GeometryRecords.h"

/* Deformers ('defo'): they bend the geometry of a node and of everything below it, in the
   node's own coordinates. The host hands a deformer the box of that geometry, asks it for
   single points, and for whole lists of facets (FacetRecord) or patches (PatchRecord).

   A list comes as an iterator that the deformer walks with the host entries
   "ZTXIteratorReset" and "ZTXIteratorNext" (the address of the next record, null at the
   end). For every record it produces, the deformer calls the callback with the record's
   address and the callback data; the host copies the record during the call. A deformer
   without the list entries leaves the lists to the host, which subdivides them and asks
   the deformer for points. Every entry is optional. */

typedef void (*KVDeformRecordProc)(void* record, void* callbackData);

typedef void (*SetBoxProc)(void* data, const GeometryVector3* min, const GeometryVector3* max);
typedef void (*DeformPointProc)(void* data, const GeometryVector3* in, GeometryVector3* out);
typedef void (*DeformFacetsProc)(void* data, void* iterator, KVDeformRecordProc callback,
                                 void* callbackData);
typedef void (*DeformPatchesProc)(void* data, void* iterator, KVDeformRecordProc callback,
                                  void* callbackData);

/* Host entries over an iterator the host handed out. */
typedef void (*ZTXIteratorResetProc)(void* iterator);
typedef void* (*ZTXIteratorNextProc)(void* iterator);

/* The iterator of a list as a COM deformer sees it. The host owns the sink: Release never
   frees it, and it is gone once the deformer's call returns. AddRef and Release answer the
   count before the change; Next takes one element at a time (another count: "not
   implemented") and writes the next record's address, null at the end. */
typedef struct KVDeformerSink KVDeformerSink;
typedef struct KVDeformerSinkVtbl {
    int32_t (*QueryInterface)(KVDeformerSink* self, const KVGuid* iid, void** object);
    uint32_t (*AddRef)(KVDeformerSink* self);
    uint32_t (*Release)(KVDeformerSink* self);
    int32_t (*Next)(KVDeformerSink* self, uint32_t count, void** element, uint32_t* unused);
    int32_t (*Reset)(KVDeformerSink* self);
    void* (*GetInfo)(KVDeformerSink* self, int32_t selector);
    int32_t (*SetIterator)(KVDeformerSink* self, void* iterator);
    void* (*GetIterator)(KVDeformerSink* self);
} KVDeformerSinkVtbl;
struct KVDeformerSink {
    const KVDeformerSinkVtbl* lpVtbl;
};

/* A COM deformer's table: the component slots 0 to 9, then the four operations. The box
   is six 16.16 values, minimum then maximum. A list operation answering anything but 0
   leaves the list to the host's subdivision. */
typedef struct KVDeformerVtbl {
    KVComponentVtbl component;
    int32_t (*SetBox)(KVComponentObject* self, const GeometryBox* box);
    int32_t (*DeformPoint)(KVComponentObject* self, const GeometryVector3* in,
                           GeometryVector3* out);
    int32_t (*DeformFacets)(KVComponentObject* self, KVDeformerSink* sink,
                            KVDeformRecordProc callback, void* callbackData);
    int32_t (*DeformPatches)(KVComponentObject* self, KVDeformerSink* sink,
                             KVDeformRecordProc callback, void* callbackData);
} KVDeformerVtbl;

#ifdef __cplusplus
#define VELMORA_DEFORMER_ASSERT static_assert
#else
#define VELMORA_DEFORMER_ASSERT _Static_assert
#endif
#define VELMORA_SLOT(type, field, slot) \
    VELMORA_DEFORMER_ASSERT(offsetof(type, field) == (slot) * sizeof(void*), #field " slot")
VELMORA_DEFORMER_ASSERT(sizeof(GeometryBox) == 6 * sizeof(GeometryFixed), "box values");
VELMORA_SLOT(KVDeformerVtbl, SetBox, 10);
VELMORA_SLOT(KVDeformerVtbl, DeformPoint, 11);
VELMORA_SLOT(KVDeformerVtbl, DeformFacets, 12);
VELMORA_SLOT(KVDeformerVtbl, DeformPatches, 13);
VELMORA_DEFORMER_ASSERT(sizeof(KVDeformerVtbl) == 14 * sizeof(void*), "deformer slots");
VELMORA_SLOT(KVDeformerSinkVtbl, Next, 3);
VELMORA_SLOT(KVDeformerSinkVtbl, Reset, 4);
VELMORA_SLOT(KVDeformerSinkVtbl, GetInfo, 5);
VELMORA_SLOT(KVDeformerSinkVtbl, SetIterator, 6);
VELMORA_SLOT(KVDeformerSinkVtbl, GetIterator, 7);
VELMORA_DEFORMER_ASSERT(sizeof(KVDeformerSinkVtbl) == 8 * sizeof(void*), "sink slots");
#undef VELMORA_SLOT
#undef VELMORA_DEFORMER_ASSERT

#endif
