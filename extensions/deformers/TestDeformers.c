/* The test deformers: 'bend' exports "DeformPoint" only (z grows by 'AMNT' times x squared);
   'move' exports all four entries (every point moves by 'OFFS'; its lists are read through
   the host's iterator, and with 'FAIL' set it fails after its first record); 'part' exports
   none. All record their calls (TestDeformersState.h). */

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "extensions/common/StandInHost.h"
#include "extensions/deformers/TestDeformersState.h"
#include "hostapi/DeformerEntries.h"
#include "hostapi/ParamBuffer.h"

#define EXPORT __attribute__((visibility("default")))

enum { kOne = 0x10000 };

typedef struct BendData {
    int32_t amount; /* 'AMNT' */
} BendData;

typedef struct MoveData {
    KVParamVector3 offset; /* 'OFFS' */
    uint8_t fail;          /* 'FAIL' */
} MoveData;

/* One state for all components of the library, so calls on different instances add up in the same
   counters. */
static TestDeformersState gState;
static StandInHost gHost;
static ZTXIteratorResetProc gReset;
static ZTXIteratorNextProc gNext;

EXPORT TestDeformersState* TestDeformersStateOf(void) {
    return &gState;
}

/* The zeroed amount makes a new bend leave points where they are until 'AMNT' is set. */
static void* NewBend(void) {
    return calloc(1, sizeof(BendData));
}

static void* NewMove(void) {
    return calloc(1, sizeof(MoveData));
}

/* Answers an independent block, or NULL when memory is short. */
static void* CloneBend(void* data) {
    BendData* copy = malloc(sizeof(BendData));
    if (copy != NULL) memcpy(copy, data, sizeof(BendData));
    return copy;
}

static void* CloneMove(void* data) {
    MoveData* copy = malloc(sizeof(MoveData));
    if (copy != NULL) memcpy(copy, data, sizeof(MoveData));
    return copy;
}

/* Serves all three components, since their data is a single heap block without pointers to further
   memory. */
static void DeleteData(void* data) {
    free(data);
}

/* Only x is turned into a real number; the amount stays in 16.16 units, so the product can be
   added to z directly. With x = 0x20000 (2.0), an amount of 0x8000 (0.5) and z = 0, the new z is
   0x8000 * 4 = 0x20000 (2.0). x and z are read before the copy, so in and out may be the same
   point. */
static void Bend(void* data, const GeometryVector3* in, GeometryVector3* out) {
    const BendData* bend = data;
    ++gState.points;
    const double x = in->x / (double)kOne;
    const double z = in->z + bend->amount * x * x;
    *out = *in;
    /* Converting a double outside the int32_t range is undefined in C, so z is held at the limits
       first. */
    out->z = z > INT32_MAX ? INT32_MAX : z < INT32_MIN ? INT32_MIN : (int32_t)z;
}

static void MovePoint(const MoveData* move, GeometryVector3* point) {
    point->x += move->offset.x;
    point->y += move->offset.y;
    point->z += move->offset.z;
}

/* The corners are copied by value, so tests can read them after the host's box is gone. */
static void SetBox(void* data, const GeometryVector3* min, const GeometryVector3* max) {
    (void)data;
    ++gState.boxes;
    gState.lastBox.min = *min;
    gState.lastBox.max = *max;
}

static void Move(void* data, const GeometryVector3* in, GeometryVector3* out) {
    ++gState.points;
    *out = *in;
    MovePoint(data, out);
}

/* Moves a local copy of each record and leaves the iterator's own untouched. The callback gets a
   pointer to that local, so it must take what it needs before returning. The reset makes the walk
   start at the first record wherever the iterator stood. */
static void MoveFacets(void* data, void* iterator, KVDeformRecordProc callback,
                       void* callbackData) {
    const MoveData* move = data;
    ++gState.facetLists;
    gReset(iterator);
    for (const FacetRecord* facet; (facet = gNext(iterator)) != NULL;) {
        FacetRecord moved = *facet;
        for (int i = 0; i < 3; ++i) MovePoint(move, &moved.vertices[i].position);
        callback(&moved, callbackData);
        /* Comes after the callback, so the host has already received one moved record when the
           failure is raised. An empty list never gets here and does not fail. */
        if (move->fail) gHost.failure(kTestDeformerFailure, 0);
    }
}

/* Works like MoveFacets, but shifts all 16 points of a patch. */
static void MovePatches(void* data, void* iterator, KVDeformRecordProc callback,
                        void* callbackData) {
    const MoveData* move = data;
    ++gState.patchLists;
    gReset(iterator);
    for (const PatchRecord* patch; (patch = gNext(iterator)) != NULL;) {
        PatchRecord moved = *patch;
        for (int i = 0; i < 16; ++i) MovePoint(move, &moved.points[i]);
        callback(&moved, callbackData);
        if (move->fail) gHost.failure(kTestDeformerFailure, 0);
    }
}

static void Register(const char* component, const char* entry, KVEntry function) {
    StandInExport(&gHost, "defo", component, entry, function);
}

/* gHost has to be filled before the first Register, which exports through it. The iterator entries
   are looked up once here and kept for the list operations. */
EXPORT void _JXDLLMain(KVGetHostEntryProc getHostEntry, void* module,
                       DirectDrawRecord* directDraw) {
    (void)module;
    (void)directDraw;
    gHost = StandInHostOpen(getHostEntry);
    gReset = (ZTXIteratorResetProc)StandInHostEntry(getHostEntry, "ZTXIteratorReset");
    gNext = (ZTXIteratorNextProc)StandInHostEntry(getHostEntry, "ZTXIteratorNext");
    Register("bend", "ExternComponentNew", (KVEntry)NewBend);
    Register("bend", "ExternComponentClone", (KVEntry)CloneBend);
    Register("bend", "ExternComponentDelete", (KVEntry)DeleteData);
    Register("bend", "DeformPoint", (KVEntry)Bend);
    Register("move", "ExternComponentNew", (KVEntry)NewMove);
    Register("move", "ExternComponentClone", (KVEntry)CloneMove);
    Register("move", "ExternComponentDelete", (KVEntry)DeleteData);
    Register("move", "SetBox", (KVEntry)SetBox);
    Register("move", "DeformPoint", (KVEntry)Move);
    Register("move", "DeformFacets", (KVEntry)MoveFacets);
    Register("move", "DeformPatches", (KVEntry)MovePatches);
    /* 'part' borrows the data block of 'bend' and gets neither a clone nor a deform entry, so the
       host finds a component it can create and delete but not deform with. */
    Register("part", "ExternComponentNew", (KVEntry)NewBend);
    Register("part", "ExternComponentDelete", (KVEntry)DeleteData);
}
