/* The COM test shader element (CheckerCom.h). */

#include "extensions/checkercom/CheckerCom.h"

#include <stdlib.h>
#include <string.h>

#include "extensions/comserver/TestComServer.h"
#include "hostapi/ShaderEntries.h"

#define EXPORT __attribute__((visibility("default")))

enum { kDeclined = -1 };

static const KVGuid kShaderInterface = {0x7A3C0031, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};
static const KVGuid kShaderClass = {0x7A3C0032, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};

typedef struct CheckerObject {
    KVComponentObject base;
    uint32_t references;
} CheckerObject;

static CheckerComState gState;
static int32_t gLiveObjects;

EXPORT CheckerComState* CheckerComStateOf(void) {
    return &gState;
}

static int Declines(int slot) {
    return (gState.declined >> slot) & 1;
}

static uint32_t AddRef(KVComponentObject* self) {
    return ++((CheckerObject*)self)->references;
}

static uint32_t Release(KVComponentObject* self) {
    uint32_t left = --((CheckerObject*)self)->references;
    if (left == 0) {
        free(self);
        --gLiveObjects;
    }
    return left;
}

static int32_t QueryInterface(KVComponentObject* self, const KVGuid* iid, void** object) {
    if (object == NULL) return kPointer;
    *object = NULL;
    if (!TestSameID(iid, &kTestUnknownID) && !TestSameID(iid, &kShaderInterface))
        return kNoInterface;
    AddRef(self);
    *object = self;
    return kOK;
}

static int32_t Initialize(KVComponentObject* self, void* host) {
    (void)self;
    (void)host;
    return kOK;
}

static KVComponentObject* NewObject(const KVGuid* interfaceID);

static KVComponentObject* Clone(KVComponentObject* self) {
    (void)self;
    return NewObject(&kShaderInterface);
}

static void Nothing(KVComponentObject* self) {
    (void)self;
}

static void* GetParamsBuffer(KVComponentObject* self) {
    (void)self;
    return NULL;
}

static void HandleEvent(KVComponentObject* self, uint32_t controlID) {
    (void)self;
    (void)controlID;
}

static int16_t GetResID(KVComponentObject* self) {
    (void)self;
    return 0;
}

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

static int32_t GetShadingFlags(KVComponentObject* self, ShadingFlags* flags) {
    (void)self;
    if (Declines(12)) return kDeclined;
    flags->constant = 0;
    flags->needsUDirection = 1;
    return kOK;
}

static int32_t GetOutputKinds(KVComponentObject* self) {
    (void)self;
    return Declines(13) ? kDeclined : gState.outputKinds;
}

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
    {QueryInterface, AddRef, Release, Initialize, Clone, Nothing, GetParamsBuffer,
     (void (*)(KVComponentObject*))(void (*)(void))Invalidate, HandleEvent, GetResID},
    IsEqualTo,
    DependsOnShElem,
    GetShadingFlags,
    GetOutputKinds,
    DoShade,
    GetValue,
    GetColor,
    GetVector,
};

static KVComponentObject* NewObject(const KVGuid* interfaceID) {
    (void)interfaceID;
    CheckerObject* object = calloc(1, sizeof(CheckerObject));
    if (object == NULL) return NULL;
    object->base.lpVtbl = &kShaderSlots.component;
    object->references = 1;
    ++gLiveObjects;
    return &object->base;
}

static TestClassFactory gFactories[] = {
    TEST_CLASS_FACTORY(&kShaderClass, &kShaderInterface, NewObject)};

EXPORT int32_t DllGetClassObject(const KVGuid* clsid, const KVGuid* iid, void** factory) {
    return TestGetClassObject(gFactories, 1, clsid, iid, factory);
}

EXPORT int32_t DllCanUnloadNow(void) {
    return gLiveObjects == 0 ? kOK : kFalse;
}
