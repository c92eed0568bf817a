/* The C test primitives of family 'prim':
   - 'sp  ': the test sphere (TestSphere.h), every primitive entry, its data its
     parameters;
   - 'noth': no shape, no primitive entries (its data is a small block). */

#include <stdlib.h>
#include <string.h>

#include "extensions/common/StandInHost.h"
#include "extensions/prims/TestSphere.h"

/* Offers two primitives to the host: a sphere with a full set of entries and a component that has
   nothing but New and Delete. The host keeps the block that New returns and passes it back as
   data; for the sphere that block is the TestSphereParams itself, so the entries hand it straight
   to the TestSphere functions. The geometry is worked out there, and the entries here adapt the
   argument lists. */
#define EXPORT __attribute__((visibility("default")))

static StandInHost gHost;

static void Register(const char* component, const char* entry, KVEntry function) {
    StandInExport(&gHost, "prim", component, entry, function);
}

static void* NewSphere(void) {
    /* Clearing the block first gives its padding a defined value as well. A failed allocation is
       passed on as NULL. */
    TestSphereParams* params = calloc(1, sizeof(TestSphereParams));
    if (params != NULL) TestSphereInit(params);
    return params;
}

static void* CloneSphere(void* data) {
    TestSphereParams* copy = malloc(sizeof(TestSphereParams));
    /* A byte copy is enough because the parameters hold no pointers. */
    if (copy != NULL) memcpy(copy, data, sizeof(TestSphereParams));
    return copy;
}

static void* NewNothing(void) {
    /* Holds no values; it gives the instance an address that DeleteData can free. */
    return calloc(1, 4);
}

/* Serves both components, as their blocks all come from malloc or calloc. Null is allowed and does
   nothing. */
static void DeleteData(void* data) {
    free(data);
}

static uint8_t RayHit(void* data, int32_t mode, const GeometryVector3* start,
                      const GeometryVector3* direction, KVPrimHit* hit) {
    (void)mode;
    /* The hit is read as well as written: its distance must hold the current limit on entry. */
    return TestSphereRayHit(data, start, direction, hit);
}

static void GetAllInfo(void* data, int32_t value) {
    (void)data;
    (void)value;
}

static void GetUVSpace(void* data, UVSpaceInfo* out) {
    (void)data;
    /* The sphere's UV space does not depend on its parameters, so the data is not needed. */
    TestSphereUVSpace(out);
}

static uint8_t UV2XYZ(void* data, const GeometryVector2* uv, GeometryVector3* point) {
    return TestSphereUV2XYZ(data, uv, point);
}

static void ForEachFacette(void* data, KVFacetProc callback, void* user) {
    TestSphereFacets(data, callback, user);
}

static void ForEachPatch(void* data, KVPatchProc callback, void* user) {
    TestSpherePatches(data, callback, user);
}

static void GetBB(void* data, GeometryBox* box) {
    TestSphereBox(data, box);
}

static int32_t GetNbrUVSpace(void* data) {
    (void)data;
    /* Agrees with TestSphereRayHit, which names UV space 0 in its hits. */
    return 1;
}

EXPORT void _JXDLLMain(KVGetHostEntryProc getHostEntry, void* module,
                       DirectDrawRecord* directDraw) {
    (void)module;
    (void)directDraw;
    /* Register exports through gHost, so the host has to be opened first. */
    gHost = StandInHostOpen(getHostEntry);
    Register("sp  ", "ExternComponentNew", (KVEntry)NewSphere);
    Register("sp  ", "ExternComponentClone", (KVEntry)CloneSphere);
    Register("sp  ", "ExternComponentDelete", (KVEntry)DeleteData);
    Register("sp  ", "XPrimRayHit", (KVEntry)RayHit);
    Register("sp  ", "XPrimGetAllInfo", (KVEntry)GetAllInfo);
    Register("sp  ", "XPrimGetUVSpace", (KVEntry)GetUVSpace);
    Register("sp  ", "XPrimUV2XYZ", (KVEntry)UV2XYZ);
    Register("sp  ", "XPrimForEachFacette", (KVEntry)ForEachFacette);
    Register("sp  ", "XPrimForEachPatch", (KVEntry)ForEachPatch);
    Register("sp  ", "XPrimGetBB", (KVEntry)GetBB);
    Register("sp  ", "XPrimGetNbrUVSpace", (KVEntry)GetNbrUVSpace);
    Register("noth", "ExternComponentNew", (KVEntry)NewNothing);
    Register("noth", "ExternComponentDelete", (KVEntry)DeleteData);
}
