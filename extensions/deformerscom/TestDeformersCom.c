/* The COM test deformers, both of the deformer interface 7A3C00A1-0000-4000-8000-00000000C0DE:
   'cmov' (class 7A3C00A2-...) moves every point by its 'OFFS' and reads its lists through
   the host's sink; 'cben' (class 7A3C00B2-...) bends points as the C 'bend'
   does and answers "not implemented" for its lists, which the host then subdivides. Both
   record their calls (TestDeformersState.h). */

#include <stdint.h>
#include <string.h>

#include "extensions/comserver/TestComServer.h"
#include "extensions/deformers/TestDeformersState.h"
#include "hostapi/DeformerEntries.h"
#include "hostapi/ParamBuffer.h"

#define EXPORT __attribute__((visibility("default")))

enum { kOne = 0x10000, kNotImplemented = (int32_t)0x80004001 };

static const KVGuid kDeformerInterface = {0x7A3C00A1, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};
static const KVGuid kMoveClass = {0x7A3C00A2, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};
static const KVGuid kBendClass = {0x7A3C00B2, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};

/* Shared by both classes: points counts the calls of Move and Bend together. */
static TestDeformersState gState;

EXPORT TestDeformersState* TestDeformersStateOf(void) {
    return &gState;
}

static int32_t SetBox(KVComponentObject* self, const GeometryBox* box) {
    (void)self;
    ++gState.boxes;
    gState.lastBox = *box;
    return kOK;
}

/* Reads the offset from the start of the object's data, so it may be used only on objects from
   NewMove, which reserves room for it. */
static void MovePoint(KVComponentObject* self, GeometryVector3* point) {
    const KVParamVector3* offset = TestObjectData(self);
    point->x += offset->x;
    point->y += offset->y;
    point->z += offset->z;
}

/* The input is copied first and the copy is moved, so the host's input point stays unchanged
   unless both pointers are the same. */
static int32_t Move(KVComponentObject* self, const GeometryVector3* in, GeometryVector3* out) {
    ++gState.points;
    *out = *in;
    MovePoint(self, out);
    return kOK;
}

/* Each record of the sink, copied and moved by the function, to the callback. */
static int32_t EachRecord(KVDeformerSink* sink, size_t size,
                          void (*move)(KVComponentObject*, void*), KVComponentObject* self,
                          KVDeformRecordProc callback, void* callbackData) {
    gState.sinkRefs = (int32_t)sink->lpVtbl->AddRef(sink) + 1;
    /* Rewinds the sink so that the walk begins at its first record even if it was read before. */
    sink->lpVtbl->Reset(sink);
    /* Sized for a patch and used for facets too, so a record kind larger than PatchRecord would
       overrun it. It is refilled on each round, which means the callback must not keep the
       pointer. */
    uint8_t record[sizeof(PatchRecord)];
    void* element = NULL;
    /* Asks for one record at a time and passes NULL for the fetched count. The walk ends at the
       first answer other than kOK, or when no element is delivered; either way EachRecord answers
       kOK. */
    while (sink->lpVtbl->Next(sink, 1, &element, NULL) == kOK && element != NULL) {
        memcpy(record, element, size);
        move(self, record);
        callback(record, callbackData);
    }
    /* Gives back the reference taken at the start, so the sink's count is the same after the walk
       as before. */
    sink->lpVtbl->Release(sink);
    return kOK;
}

/* Takes the record as void* so that EachRecord can call it and MovePatch through one function
   type. Only the three positions change; the rest of each vertex is passed on as copied. */
static void MoveFacet(KVComponentObject* self, void* record) {
    FacetRecord* facet = record;
    for (int i = 0; i < 3; ++i) MovePoint(self, &facet->vertices[i].position);
}

static void MovePatch(KVComponentObject* self, void* record) {
    PatchRecord* patch = record;
    for (int i = 0; i < 16; ++i) MovePoint(self, &patch->points[i]);
}

/* The size and the mover must describe the same record type, because EachRecord cannot check that
   they agree. */
static int32_t MoveFacets(KVComponentObject* self, KVDeformerSink* sink,
                          KVDeformRecordProc callback, void* callbackData) {
    ++gState.facetLists;
    return EachRecord(sink, sizeof(FacetRecord), MoveFacet, self, callback, callbackData);
}

static int32_t MovePatches(KVComponentObject* self, KVDeformerSink* sink,
                           KVDeformRecordProc callback, void* callbackData) {
    ++gState.patchLists;
    return EachRecord(sink, sizeof(PatchRecord), MovePatch, self, callback, callbackData);
}

/* The amount is the first and only value of the object's data. As x is squared, both sides bend
   the same way: x = -0x10000 (-1.0) with an amount of 0x4000 (0.25) lifts z from 0x10000 to
   0x14000, just as x = 1.0 does. */
static int32_t Bend(KVComponentObject* self, const GeometryVector3* in, GeometryVector3* out) {
    const int32_t* amount = TestObjectData(self);
    ++gState.points;
    const double x = in->x / (double)kOne;
    const double z = in->z + *amount * x * x;
    *out = *in;
    /* Holds z within int32_t before the cast, which would be undefined for a larger value. */
    out->z = z > INT32_MAX ? INT32_MAX : z < INT32_MIN ? INT32_MIN : (int32_t)z;
    return kOK;
}

/* Counts the call although it refuses it, so a test can see that the host tried the list before
   falling back. The sink is neither read nor referenced. */
static int32_t FacetsNotImplemented(KVComponentObject* self, KVDeformerSink* sink,
                                    KVDeformRecordProc callback, void* callbackData) {
    (void)self;
    (void)sink;
    (void)callback;
    (void)callbackData;
    ++gState.facetLists;
    return kNotImplemented;
}

static int32_t PatchesNotImplemented(KVComponentObject* self, KVDeformerSink* sink,
                                     KVDeformRecordProc callback, void* callbackData) {
    (void)self;
    (void)sink;
    (void)callback;
    (void)callbackData;
    ++gState.patchLists;
    return kNotImplemented;
}

/* The shared component slots come first and the deformer's own follow. The makers pass the address
   of that first part, and the host reads on past it to the rest. */
static const KVDeformerVtbl kMoveSlots = {TEST_COMPONENT_SLOTS, SetBox, Move, MoveFacets,
                                          MovePatches};
static const KVDeformerVtbl kBendSlots = {TEST_COMPONENT_SLOTS, SetBox, Bend, FacetsNotImplemented,
                                          PatchesNotImplemented};

/* The size given here is what MovePoint reads and what a clone copies. The data starts zeroed, so
   a new object moves nothing until 'OFFS' is set. */
static KVComponentObject* NewMove(const KVGuid* interfaceID) {
    return TestNewObject(&kMoveSlots.component, interfaceID, sizeof(KVParamVector3));
}

/* Reserves the single amount that Bend reads; being zero at first, it leaves points unbent. */
static KVComponentObject* NewBend(const KVGuid* interfaceID) {
    return TestNewObject(&kBendSlots.component, interfaceID, sizeof(int32_t));
}

static TestClassFactory gFactories[] = {
    TEST_CLASS_FACTORY(&kMoveClass, &kDeformerInterface, NewMove),
    TEST_CLASS_FACTORY(&kBendClass, &kDeformerInterface, NewBend),
};

/* The 2 is the length of gFactories and has to grow with it, or a new class would not be found. */
EXPORT int32_t DllGetClassObject(const KVGuid* clsid, const KVGuid* iid, void** factory) {
    return TestGetClassObject(gFactories, 2, clsid, iid, factory);
}

/* Objects of both classes count, clones included, since they all come from TestNewObject. */
EXPORT int32_t DllCanUnloadNow(void) {
    return TestLiveObjects() == 0 ? kOK : kFalse;
}
