/* The COM test primitive 'prim' 'cprm' (class 7A3C0062-0000-4000-8000-00000000C0DE,
   interface 7A3C0061-...): a box of its 'size' that answers its bounding box and one
   facet, and leaves everything else (patches, UV spaces, ray hits) to the host. It also
   answers the deform interface: each sample adds the sampled point, and the query answers
   the second point itself when 'dirq' is set. */

#include <stddef.h>
#include <string.h>

#include "extensions/comserver/TestComServer.h"
#include "extensions/primscom/TestPrimsComState.h"
#include "hostapi/DeformInterface.h"
#include "hostapi/PrimitiveEntries.h"

/* Implements a box primitive as a COM object with two faces: the primitive interface at its start
   and a deform interface embedded in its data. Calls on the deform face find their way back to the
   owning object through OwnerOf, so both faces share one reference count and one set of
   parameters. Entries the box does not provide return KVPrimNotImplemented, and what the tests
   want to observe is gathered in gState, which is common to all objects of the library. */
#define EXPORT __attribute__((visibility("default")))

enum { kOne = 65536 };

static const KVGuid kPrimInterface = {0x7A3C0061, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};
static const KVGuid kPrimClass = {0x7A3C0062, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};
static const KVGuid kDeformInterface = {
    0xAB40E1C1, 0x3A02, 0x101C, {0x88, 0x5F, 0x04, 0x02, 0x1C, 0x00, 0x70, 0x02}};

static TestPrimsComState gState;

/* Hands out the live state for writing too, so a test can clear the counters between its steps. */
EXPORT TestPrimsComState* TestPrimsComStateOf(void) {
    return &gState;
}

/* The object's data: the parameters, then the deform face. */
typedef struct ComPrimData {
    TestComPrimParams params;
    /* The address of this field is what the host holds as its deform interface, so the field must
       stay inside the object's data and not become a pointer to a separate block. */
    KVDeformInterface deform;
} ComPrimData;

static ComPrimData* Data(KVComponentObject* self) {
    return TestObjectData(self);
}

/* Steps back from the embedded face to the start of the data, then over the object header. This
   relies on the data following KVComponentObject directly, without a gap. */
static KVComponentObject* OwnerOf(KVDeformInterface* face) {
    char* data = (char*)face - offsetof(ComPrimData, deform);
    return (KVComponentObject*)(data - sizeof(KVComponentObject));
}

static int32_t QueryInterface(KVComponentObject* self, const KVGuid* iid, void** object) {
    /* Takes just the deform interface here; a null target and the other identifiers go to the
       shared implementation. */
    if (object == NULL || !TestSameID(iid, &kDeformInterface))
        return TestQueryInterface(self, iid, object);
    /* The new pointer counts as a reference to the whole object, which its holder gives back
       through DeformRelease. */
    TestAddRef(self);
    *object = &Data(self)->deform;
    return kOK;
}

static int32_t IsPatchBased(KVComponentObject* self) {
    (void)self;
    /* Agrees with ForEachPatch, which has no patches to deliver. */
    return 0;
}

static int32_t ForEachPatch(KVComponentObject* self, KVPatchProc callback, void* user) {
    (void)self;
    (void)callback;
    (void)user;
    return KVPrimNotImplemented;
}

/* One facet on the box's top face. */
static int32_t ForEachFacette(KVComponentObject* self, KVFacetProc callback, void* user,
                              GeometryFixed fidelity) {
    const int32_t h = Data(self)->params.halfSize;
    /* The call and its fidelity are recorded for the tests; the facet is the same whatever the
       fidelity. */
    ++gState.facetCalls;
    gState.lastFidelity = fidelity;
    FacetRecord facet;
    /* Leaves zero in the fields not set below, among them the normal's x and y. */
    memset(&facet, 0, sizeof facet);
    /* Half of the top face, counterclockwise seen from above, in keeping with the upward normal.
       With the default half size the corners are (-2, -2), (2, -2) and (2, 2) at height 2. */
    const int32_t corners[3][2] = {{-h, -h}, {h, -h}, {h, h}};
    for (int k = 0; k < 3; ++k) {
        facet.vertices[k].position.x = corners[k][0];
        facet.vertices[k].position.y = corners[k][1];
        facet.vertices[k].position.z = h;
        facet.vertices[k].normal.z = kOne;
    }
    /* The facet is gone when this method returns, so the callback must copy what it wants to keep. */
    callback(&facet, user);
    return kOK;
}

static int32_t GetBB(KVComponentObject* self, GeometryBox* box) {
    const int32_t h = Data(self)->params.halfSize;
    /* The stored size is half an edge, so the default of 2.0 gives a box from -2 to 2 on each
       axis. */
    box->min.x = box->min.y = box->min.z = -h;
    box->max.x = box->max.y = box->max.z = h;
    return kOK;
}

static int32_t GetNbrUVSpace(KVComponentObject* self) {
    (void)self;
    return KVPrimNotImplemented;
}

static int32_t GetUVSpace(KVComponentObject* self, int32_t index, UVSpaceInfo* out) {
    (void)self;
    (void)index;
    (void)out;
    return KVPrimNotImplemented;
}

static int32_t UV2XYZ(KVComponentObject* self, const GeometryVector2* uv, int16_t uvSpace,
                      GeometryVector3* point, uint8_t* found) {
    (void)self;
    (void)uv;
    (void)uvSpace;
    (void)point;
    (void)found;
    return KVPrimNotImplemented;
}

static int32_t RayHit(KVComponentObject* self, uint8_t* found, int32_t mode, const KVPrimRay* ray,
                      KVPrimHit* hit) {
    (void)self;
    (void)found;
    (void)mode;
    (void)ray;
    (void)hit;
    /* Neither found nor hit is written, so a caller has to check the status before reading them. */
    return KVPrimNotImplemented;
}

static int32_t GetAllInfo(KVComponentObject* self, int32_t value) {
    (void)self;
    (void)value;
    /* Reports success without doing anything, unlike the entries that decline. */
    return kOK;
}

static int32_t DeformQueryInterface(KVDeformInterface* self, const KVGuid* iid, void** object) {
    /* Asking either face goes through the same method, so the primitive interface can be reached
       from the deform face and back. */
    return QueryInterface(OwnerOf(self), iid, object);
}

static uint32_t DeformAddRef(KVDeformInterface* self) {
    return TestAddRef(OwnerOf(self));
}

static uint32_t DeformRelease(KVDeformInterface* self) {
    /* The face lies inside the object, so it must not be used after the last reference is
       released, through whichever face that happens. */
    return TestRelease(OwnerOf(self));
}

static int32_t Sample(KVDeformInterface* self, const KVDeformRecord* point, KVDeformRecord* a,
                      KVDeformRecord* b) {
    (void)self;
    ++gState.samples;
    /* The first output gets (1, 1, 1) in 16.16 whatever the point, with just x, y and z written;
       the second gets a full copy of the sampled point. */
    a->x = a->y = a->z = kOne;
    *b = *point;
    return kOK;
}

static int32_t Query(KVDeformInterface* self, const KVDeformRecord* first,
                     const KVDeformRecord* second, KVDeformRecord* result) {
    (void)first;
    /* Without the flag the query is declined and result stays as the caller left it. */
    if (!Data(OwnerOf(self))->params.directQuery) return KVPrimNotImplemented;
    *result = *second;
    return kOK;
}

static int32_t SetDeformBox(KVDeformInterface* self, const GeometryVector3* min,
                            const GeometryVector3* max) {
    (void)self;
    /* The box is copied, so the caller's vectors may go away; a later call overwrites it. */
    ++gState.boxCalls;
    gState.deformBox.min = *min;
    gState.deformBox.max = *max;
    return kOK;
}

/* Filled by position, so the order must follow KVPrimVtbl. The shared component methods fill the
   first ten slots except QueryInterface, which is replaced so that the deform face can be found. */
static const KVPrimVtbl kPrimSlots = {
    {QueryInterface, TestAddRef, TestRelease, TestInitialize, TestClone, TestNothing,
     TestGetParamsBuffer, TestNothing, TestHandleEvent, TestGetResID},
    IsPatchBased,
    ForEachPatch,
    ForEachFacette,
    GetBB,
    GetNbrUVSpace,
    GetUVSpace,
    UV2XYZ,
    RayHit,
    GetAllInfo,
};
/* The braces keep the place of a nested member between the reference methods and Sample, filled
   with nulls; removing them would shift the slots after it. */
static const KVDeformVtbl kDeformSlots = {
    DeformQueryInterface, DeformAddRef, DeformRelease, {NULL}, Sample, Query, SetDeformBox,
};

static KVComponentObject* NewObject(const KVGuid* interfaceID) {
    KVComponentObject* object =
        TestNewObject(&kPrimSlots.component, interfaceID, sizeof(ComPrimData));
    if (object == NULL) return NULL;
    Data(object)->params.halfSize = 2 * kOne;
    /* QueryInterface hands out this face without checking it, so its table must be in place before
       the object leaves here. */
    Data(object)->deform.lpVtbl = &kDeformSlots;
    return object;
}

static TestClassFactory gFactories[] = {
    TEST_CLASS_FACTORY(&kPrimClass, &kPrimInterface, NewObject),
};

EXPORT int32_t DllGetClassObject(const KVGuid* clsid, const KVGuid* iid, void** factory) {
    /* The 1 is the length of gFactories and has to grow with it. */
    return TestGetClassObject(gFactories, 1, clsid, iid, factory);
}

EXPORT int32_t DllCanUnloadNow(void) {
    /* Live objects still point at the slot tables in this library, so it has to stay loaded until
       they are gone. */
    return TestLiveObjects() == 0 ? kOK : kFalse;
}
