/* The test primitive renderers 'main' 'ver1' and 'wmqP' 'ver1', each with all sixteen
   entries of the family. Every call is recorded (PrimRendererLog.h); the answers are
   those the test last set. 'main' 'bare' has New, Delete and SetPrimitive only. */

#include <stdlib.h>
#include <string.h>

#include "extensions/common/StandInHost.h"
#include "extensions/primrender/PrimRendererLog.h"

/* Registers recording primitive renderers with the host and answers their calls from values that a
   test has set. Each entry first passes its call to Note, which appends it to gLog, and then
   copies its answer, if it has one, out of gAnswers. Instances carry just a family and a serial,
   which is how the log tells them apart. A test calls TestPrimRendererReset with its answers, lets
   the host work, and then reads the log through TestPrimRendererCalls. */
#define EXPORT __attribute__((visibility("default")))

enum {
    kMainFamily = 0x6D61696E,   /* 'main' */
    kSecondFamily = 0x776D7150, /* 'wmqP' */
};

/* The identity that Note copies into each record. It is copied by value, so a record stays
   readable after its instance is deleted. */
typedef struct RendererData {
    uint32_t family;
    int32_t serial;
} RendererData;

static StandInHost gHost;
static TestPrimRendererLog gLog;
static TestPrimRendererAnswers gAnswers;
/* Shared by both families. Instances that outlive a reset keep their serial, so a new instance can
   then carry the same number as an old one. */
static int32_t gSerials;

/* Appends one call and returns its record so that the caller can add to it, or NULL when the log
   is full. */
static TestPrimRendererCall* Note(const void* data, const char* entry, int32_t number,
                                  const void* pointer) {
    const RendererData* renderer = data;
    /* The count rises even when nothing is stored: after 70 calls it is 70, while the last record
       kept is calls[63]. */
    int32_t index = gLog.count++;
    if (index >= kTestPrimRendererLogCapacity) return NULL;
    TestPrimRendererCall* call = &gLog.calls[index];
    /* The name is stored as a pointer, so callers must pass a string that outlives the log, as the
       literals here do. */
    call->entry = entry;
    /* A call on null data is still recorded, with family and serial 0. */
    call->family = renderer != NULL ? renderer->family : 0;
    call->serial = renderer != NULL ? renderer->serial : 0;
    call->number = number;
    /* Kept as an address for comparison. What it pointed at, such as a ray, may be gone once the
       call has returned. */
    call->pointer = pointer;
    call->tolerance = 0;
    return call;
}

static RendererData* NewData(uint32_t family) {
    RendererData* data = calloc(1, sizeof(RendererData));
    if (data == NULL) return NULL;
    data->family = family;
    /* The serial is taken after the allocation has succeeded, so a failed New uses up no number
       and leaves no record. */
    data->serial = ++gSerials;
    Note(data, "New", 0, NULL);
    return data;
}

static void* NewMain(void) {
    return NewData(kMainFamily);
}

static void* NewSecond(void) {
    return NewData(kSecondFamily);
}

static void* CloneData(void* data) {
    const RendererData* source = data;
    /* The copy is made through NewData, so one clone leaves two records: "New" with the copy's
       serial, then "Clone" with the source's serial and the copy's serial as its number (0 if the
       allocation failed). */
    RendererData* copy = NewData(source->family);
    Note(source, "Clone", copy != NULL ? copy->serial : 0, copy);
    return copy;
}

static void DeleteData(void* data) {
    /* Recorded before the free, because Note reads the family and serial from the block. */
    Note(data, "Delete", 0, NULL);
    free(data);
}

static uint8_t RayHit(void* data, int32_t mode, const KVPrimRay* ray, KVPrimHit* hit) {
    Note(data, "RayHit", mode, ray);
    /* On a miss the caller's record is left as it was. */
    if (gAnswers.hit) *hit = gAnswers.hitRecord;
    return gAnswers.hit;
}

static void GetAllInfo(void* data, int32_t value, KVPrimInfo* info) {
    Note(data, "GetAllInfo", value, info);
    *info = gAnswers.info;
}

static void GetUVSpace(void* data, int32_t index, UVSpaceInfo* out) {
    Note(data, "GetUVSpace", index, out);
    *out = gAnswers.uvSpace;
}

static int32_t GetNbrUVSpace(void* data) {
    Note(data, "GetNbrUVSpace", 0, NULL);
    return gAnswers.uvSpaces;
}

static uint8_t UV2XYZ(void* data, const GeometryVector2* uv, int16_t uvSpace,
                      GeometryVector3* point) {
    Note(data, "UV2XYZ", uvSpace, uv);
    if (gAnswers.pointFound) *point = gAnswers.point;
    return gAnswers.pointFound;
}

static void ForEachRenderedFacet(void* data, KVFacetProc callback, void* user,
                                 const GeometryFixed* tolerance) {
    TestPrimRendererCall* call = Note(data, "ForEachRenderedFacet", 0, user);
    /* With a full log there is no record to hold the tolerance, but the facets are still
       delivered. */
    if (call != NULL) call->tolerance = *tolerance;
    for (int32_t i = 0; i < gAnswers.facets; ++i) {
        /* A fresh copy for each round, so a callback that changes its facet affects neither the
           next one nor the stored answer. */
        FacetRecord facet = gAnswers.facet;
        callback(&facet, user);
    }
}

static void GetBB(void* data, GeometryBox* box) {
    Note(data, "GetBB", 0, box);
    *box = gAnswers.box;
}

static void PrimitiveModified(void* data, int32_t code) {
    Note(data, "PrimitiveModified", code, NULL);
}

static void SetPrimitive(void* data, void* primitive) {
    Note(data, "SetPrimitive", 0, primitive);
}

static void Draw(void* data, intptr_t a, intptr_t b) {
    (void)a;
    (void)b;
    /* The arguments are not recorded, so the log shows that a draw took place but not with what. */
    Note(data, "Draw", 0, NULL);
}

static void GetBoxes(void* data, intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e) {
    (void)a, (void)b, (void)c, (void)d, (void)e;
    Note(data, "GetBoxes", 0, NULL);
}

static void DrawLA(void* data, intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e) {
    (void)a, (void)b, (void)c, (void)d, (void)e;
    Note(data, "DrawLA", 0, NULL);
}

static void Dehydrate(void* data, int16_t flag) {
    Note(data, "Dehydrate", flag, NULL);
}

/* Hands out the live log, not a snapshot: later calls add to it and a reset empties it under the
   reader. */
EXPORT const TestPrimRendererLog* TestPrimRendererCalls(void) {
    return &gLog;
}

/* The answers are copied, so the caller's structure need not outlive the call. Existing instances
   are not touched. */
EXPORT void TestPrimRendererReset(const TestPrimRendererAnswers* answers) {
    memset(&gLog, 0, sizeof gLog);
    gSerials = 0;
    if (answers != NULL)
        gAnswers = *answers;
    else
        memset(&gAnswers, 0, sizeof gAnswers);
}

static void RegisterAs(const char* family, const char* component, const char* entry,
                       KVEntry function) {
    StandInExport(&gHost, family, component, entry, function);
}

static void Register(const char* family, const char* entry, KVEntry function) {
    RegisterAs(family, "ver1", entry, function);
}

/* The New entry alone differs between the families. The other functions find the family in the
   instance's data, so one set serves both. */
static void RegisterRenderer(const char* family, KVEntry newData) {
    Register(family, "ExternComponentNew", newData);
    /* The casts hide the real signatures from the compiler, so a changed parameter list has to be
       matched to the host's by hand. */
    Register(family, "ExternComponentDelete", (KVEntry)DeleteData);
    Register(family, "XPrimRendererSetPrimitive", (KVEntry)SetPrimitive);
    Register(family, "ExternComponentClone", (KVEntry)CloneData);
    Register(family, "XPrimRendererRayHit", (KVEntry)RayHit);
    Register(family, "XPrimRendererGetAllInfo", (KVEntry)GetAllInfo);
    Register(family, "XPrimRendererGetUVSpace", (KVEntry)GetUVSpace);
    Register(family, "XPrimRendererGetNbrUVSpace", (KVEntry)GetNbrUVSpace);
    Register(family, "XPrimRendererUV2XYZ", (KVEntry)UV2XYZ);
    Register(family, "XPrimRendererForEachRenderedFacet", (KVEntry)ForEachRenderedFacet);
    Register(family, "XPrimRendererGetBB", (KVEntry)GetBB);
    Register(family, "XPrimRendererPrimitiveModified", (KVEntry)PrimitiveModified);
    Register(family, "XPrimRendererDraw", (KVEntry)Draw);
    Register(family, "XPrimRendererGetBoxes", (KVEntry)GetBoxes);
    Register(family, "XPrimRendererDrawLA", (KVEntry)DrawLA);
    Register(family, "XPrimRendererDehydrate", (KVEntry)Dehydrate);
}

EXPORT void _JXDLLMain(KVGetHostEntryProc getHostEntry, void* module,
                       DirectDrawRecord* directDraw) {
    (void)module;
    (void)directDraw;
    /* Must come first, since each registration below goes through gHost. */
    gHost = StandInHostOpen(getHostEntry);
    RegisterRenderer("main", (KVEntry)NewMain);
    RegisterRenderer("wmqP", (KVEntry)NewSecond);
    /* Shares NewMain with 'ver1', so its calls are logged under the 'main' family too and differ
       by serial alone. */
    RegisterAs("main", "bare", "ExternComponentNew", (KVEntry)NewMain);
    RegisterAs("main", "bare", "ExternComponentDelete", (KVEntry)DeleteData);
    RegisterAs("main", "bare", "XPrimRendererSetPrimitive", (KVEntry)SetPrimitive);
}
