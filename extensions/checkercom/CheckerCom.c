/* The COM test shader element (CheckerCom.h). */

#include "extensions/checkercom/CheckerCom.h"

#include "extensions/comserver/TestComServer.h"
#include "hostapi/ShaderEntries.h"

#define EXPORT __attribute__((visibility("default")))

enum { kDeclined = -1 };

static const KVGuid kShaderInterface = {0x7A3C0031, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};
static const KVGuid kShaderClass = {0x7A3C0032, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};

static CheckerComState gState;

EXPORT CheckerComState* CheckerComStateOf(void) {
    return &gState;
}

/* Reads one bit of the mask the tests set, and the slot methods below test it before doing
   anything else. With declined = 0x480, bits 7 and 10 are set, so Invalidate and IsEqualTo answer
   -1 while the other slots keep working. */
static int Declines(int slot) {
    return (gState.declined >> slot) & 1;
}

/* The decline test comes before the increment, so invalidations counts only the calls that were
   accepted. */
static int32_t Invalidate(KVComponentObject* self) {
    (void)self;
    if (Declines(7)) return kDeclined;
    ++gState.invalidations;
    return kOK;
}

static int32_t IsEqualTo(KVComponentObject* self, KVComponentObject* other) {
    (void)self;
    (void)other;
    if (Declines(10)) return kDeclined;
    ++gState.equalityCalls;
    return 1;
}

static int32_t DependsOnShElem(KVComponentObject* self) {
    (void)self;
    return Declines(11) ? kDeclined : 1;
}

/* Writes two fields only; whatever else the caller had in the flags stays as it was. */
static int32_t GetShadingFlags(KVComponentObject* self, ShadingFlags* flags) {
    (void)self;
    if (Declines(12)) return kDeclined;
    flags->constant = 0;
    flags->needsUDirection = 1;
    return kOK;
}

/* The answer is 0 until a test stores something else, since gState is static and starts zeroed. */
static int32_t GetOutputKinds(KVComponentObject* self) {
    (void)self;
    return Declines(13) ? kDeclined : gState.outputKinds;
}

/* Reaches the colour through the request's channels, which must be set. c4 is left as the caller
   had it, unlike in GetColor, which clears it. */
static int32_t DoShade(KVComponentObject* self, ShadingRequest* request,
                       ShadingShapePublic* shape) {
    (void)self;
    (void)shape;
    if (Declines(14)) return kDeclined;
    ShadingColor* color = &request->channels->color;
    color->model = 0;
    color->c1 = color->c2 = color->c3 = kCheckerComShadeMark;
    return kOK;
}

static int32_t GetValue(KVComponentObject* self, ShadingFixed* value, ShadingHit* hit,
                        ShadingShapePublic* shape) {
    (void)self;
    (void)shape;
    if (Declines(15)) return kDeclined;
    *value = hit->u;
    return kOK;
}

static int32_t GetColor(KVComponentObject* self, ShadingColor* color, ShadingHit* hit,
                        ShadingShapePublic* shape) {
    (void)self;
    (void)shape;
    if (Declines(16)) return kDeclined;
    color->model = 0;
    color->c1 = hit->u;
    color->c2 = hit->v;
    color->c3 = color->c4 = 0;
    return kOK;
}

/* The hit plays no part: all three components get the mark, 3.0 on the scale where 0x4000 is 0.25. */
static int32_t GetVector(KVComponentObject* self, ShadingVector* vector, ShadingHit* hit,
                         ShadingShapePublic* shape) {
    (void)self;
    (void)hit;
    (void)shape;
    if (Declines(17)) return kDeclined;
    vector->x = vector->y = vector->z = kCheckerComVectorMark;
    return kOK;
}

/* Slot 7 answers a result: stored under the component table's type (ShaderEntries.h). */
static const KVShaderVtbl kShaderSlots = {
    {TestQueryInterface, TestAddRef, TestRelease, TestInitialize, TestClone, TestNothing,
     TestGetParamsBuffer, (void (*)(KVComponentObject*))(void (*)(void))Invalidate,
     TestHandleEvent, TestGetResID},
    IsEqualTo,
    DependsOnShElem,
    GetShadingFlags,
    GetOutputKinds,
    DoShade,
    GetValue,
    GetColor,
    GetVector,
};

/* The requested interface can be ignored because the only factory passes kShaderInterface anyway.
   With a data size of 0, TestGetParamsBuffer answers NULL for these objects. */
static KVComponentObject* NewObject(const KVGuid* interfaceID) {
    (void)interfaceID;
    return TestNewObject(&kShaderSlots.component, &kShaderInterface, 0);
}

static TestClassFactory gFactories[] = {
    TEST_CLASS_FACTORY(&kShaderClass, &kShaderInterface, NewObject)};

/* The count must match the length of gFactories when a class is added. */
EXPORT int32_t DllGetClassObject(const KVGuid* clsid, const KVGuid* iid, void** factory) {
    return TestGetClassObject(gFactories, 1, clsid, iid, factory);
}

/* Only live objects hold the library; a factory still in use by the host is not counted. */
EXPORT int32_t DllCanUnloadNow(void) {
    return TestLiveObjects() == 0 ? kOK : kFalse;
}
