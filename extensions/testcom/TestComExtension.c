/* The COM test extension: one class, 7A3C0002-0000-4000-8000-00000000C0DE, whose objects
   answer the component interface 7A3C0001-0000-4000-8000-00000000C0DE with the host's
   slots 3 to 9. An object keeps a parameter of every type (TestParamValues.h) twice: the
   block that slot 6 answers, and one right after its interface table pointer for the
   host to use while "TestComAnswerNoBuffer" has made slot 6 answer none.
   "TestComLiveObjects" and "TestComInitCalls" let a host check that every object is
   given back and that "DllInitKVCom" ran. */

#include <stdlib.h>
#include <string.h>

#include "extensions/params/TestParamValues.h"
#include "hostapi/ComSlots.h"

#define EXPORT __attribute__((visibility("default")))

enum {
    kOK = 0,
    kFalse = 1,
    kNoInterface = (int32_t)0x80004002,
    kPointer = (int32_t)0x80004003,
    kOutOfMemory = (int32_t)0x8007000E,
    kNoAggregation = (int32_t)0x80040110,
    kClassNotAvailable = (int32_t)0x80040111,
};

static const KVGuid kUnknownID = {0, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const KVGuid kFactoryID = {1, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const KVGuid kComponentID = {0x7A3C0001, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};
static const KVGuid kClassID = {0x7A3C0002, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};

typedef struct TestObject {
    KVComponentObject base;
    TestParamBlock inPlace;
    uint32_t references;
    void* host;
    TestParamBlock answered;
    uint32_t lastEvent;
    int32_t invalidations;
} TestObject;

_Static_assert(offsetof(TestObject, inPlace) == KVParamCOMBufferOffset, "buffer in place");

static int32_t gLiveObjects;
static int32_t gInitCalls;
static int32_t gAnswerNoBuffer;

static int SameID(const KVGuid* a, const KVGuid* b) {
    return memcmp(a, b, sizeof(KVGuid)) == 0;
}

static TestObject* Self(KVComponentObject* object) {
    return (TestObject*)object;
}

static uint32_t AddRef(KVComponentObject* self) {
    return ++Self(self)->references;
}

static uint32_t Release(KVComponentObject* self) {
    uint32_t left = --Self(self)->references;
    if (left == 0) {
        free(self);
        --gLiveObjects;
    }
    return left;
}

static int32_t QueryInterface(KVComponentObject* self, const KVGuid* iid, void** object) {
    if (object == NULL) return kPointer;
    *object = NULL;
    if (!SameID(iid, &kUnknownID) && !SameID(iid, &kComponentID)) return kNoInterface;
    AddRef(self);
    *object = self;
    return kOK;
}

static int32_t Initialize(KVComponentObject* self, void* host) {
    Self(self)->host = host;
    return kOK;
}

static KVComponentObject* NewObject(void);

static KVComponentObject* Clone(KVComponentObject* self) {
    KVComponentObject* copy = NewObject();
    if (copy == NULL) return NULL;
    TestParamBlockCopy(&Self(copy)->inPlace, &Self(self)->inPlace);
    TestParamBlockCopy(&Self(copy)->answered, &Self(self)->answered);
    Self(copy)->host = Self(self)->host;
    return copy;
}

static void Reserved(KVComponentObject* self) {
    (void)self;
}

static void* GetParamsBuffer(KVComponentObject* self) {
    return gAnswerNoBuffer ? NULL : &Self(self)->answered.values;
}

static void Invalidate(KVComponentObject* self) {
    Self(self)->invalidations++;
}

static void HandleEvent(KVComponentObject* self, uint32_t controlID) {
    Self(self)->lastEvent = controlID;
}

static int16_t GetResID(KVComponentObject* self) {
    (void)self;
    return 200;
}

static const KVComponentVtbl kObjectSlots = {
    QueryInterface, AddRef,          Release,    Initialize,  Clone,
    Reserved,       GetParamsBuffer, Invalidate, HandleEvent, GetResID,
};

static KVComponentObject* NewObject(void) {
    TestObject* object = calloc(1, sizeof(TestObject));
    if (object == NULL) return NULL;
    object->base.lpVtbl = &kObjectSlots;
    object->references = 1;
    TestParamBlockInit(&object->inPlace, 7);
    TestParamBlockInit(&object->answered, 7);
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
    if (!SameID(clsid, &kClassID)) return kClassNotAvailable;
    return FactoryQueryInterface(&gFactory, iid, factory);
}

EXPORT void DllInitKVCom(void* host) {
    (void)host;
    ++gInitCalls;
}

EXPORT int32_t DllCanUnloadNow(void) {
    return gLiveObjects == 0 ? kOK : kFalse;
}

EXPORT int32_t TestComLiveObjects(void) {
    return gLiveObjects;
}

EXPORT int32_t TestComInitCalls(void) {
    return gInitCalls;
}

EXPORT void TestComAnswerNoBuffer(int32_t none) {
    gAnswerNoBuffer = none;
}
