/* The COM test shader element (CheckerCom.h). */

#include "extensions/checkercom/CheckerCom.h"

#include <stdlib.h>
#include <string.h>

#include "hostapi/ShaderEntries.h"

#define EXPORT __attribute__((visibility("default")))

enum {
    kOK = 0,
    kFalse = 1,
    kDeclined = -1,
    kNoInterface = (int32_t)0x80004002,
    kPointer = (int32_t)0x80004003,
    kOutOfMemory = (int32_t)0x8007000E,
    kNoAggregation = (int32_t)0x80040110,
    kClassNotAvailable = (int32_t)0x80040111,
};

static const KVGuid kUnknownID = {0, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const KVGuid kFactoryID = {1, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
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

static int SameID(const KVGuid* a, const KVGuid* b) {
    return memcmp(a, b, sizeof(KVGuid)) == 0;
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
    if (!SameID(iid, &kUnknownID) && !SameID(iid, &kShaderInterface)) return kNoInterface;
    AddRef(self);
    *object = self;
    return kOK;
}

static int32_t Initialize(KVComponentObject* self, void* host) {
    (void)self;
    (void)host;
    return kOK;
}

static KVComponentObject* NewObject(void);

static KVComponentObject* Clone(KVComponentObject* self) {
    (void)self;
    return NewObject();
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

static KVComponentObject* NewObject(void) {
    CheckerObject* object = calloc(1, sizeof(CheckerObject));
    if (object == NULL) return NULL;
    object->base.lpVtbl = &kShaderSlots.component;
    object->references = 1;
    ++gLiveObjects;
    return &object->base;
}

static uint32_t FactoryAddRef(KVClassFactory* self) {
    (void)self;
    return 2;
}

static uint32_t FactoryRelease(KVClassFactory* self) {
    (void)self;
    return 1;
}

static int32_t FactoryQueryInterface(KVClassFactory* self, const KVGuid* iid, void** object) {
    if (object == NULL) return kPointer;
    *object = NULL;
    if (!SameID(iid, &kUnknownID) && !SameID(iid, &kFactoryID)) return kNoInterface;
    *object = self;
    return kOK;
}

static int32_t CreateInstance(KVClassFactory* self, void* outer, const KVGuid* iid, void** object) {
    (void)self;
    if (object == NULL) return kPointer;
    *object = NULL;
    if (outer != NULL) return kNoAggregation;
    KVComponentObject* made = NewObject();
    if (made == NULL) return kOutOfMemory;
    int32_t result = QueryInterface(made, iid, object);
    Release(made);
    return result;
}

static int32_t LockServer(KVClassFactory* self, int32_t lock) {
    (void)self;
    (void)lock;
    return kOK;
}

static const KVClassFactoryVtbl kFactorySlots = {
    FactoryQueryInterface, FactoryAddRef, FactoryRelease, CreateInstance, LockServer,
};
static KVClassFactory gFactory = {&kFactorySlots};

EXPORT int32_t DllGetClassObject(const KVGuid* clsid, const KVGuid* iid, void** factory) {
    if (factory == NULL) return kPointer;
    *factory = NULL;
    if (!SameID(clsid, &kShaderClass)) return kClassNotAvailable;
    return FactoryQueryInterface(&gFactory, iid, factory);
}

EXPORT int32_t DllCanUnloadNow(void) {
    return gLiveObjects == 0 ? kOK : kFalse;
}
