/* The COM test extension: one class, 7A3C0002-0000-4000-8000-00000000C0DE, whose objects
   answer the component interface 7A3C0001-0000-4000-8000-00000000C0DE with the host's
   slots 3 to 9. An object keeps a parameter of every type (TestParamValues.h) twice: the
   block that slot 6 answers, and one right after its interface table pointer for the
   host to use while "TestComAnswerNoBuffer" has made slot 6 answer none.
   "TestComLiveObjects" and "TestComInitCalls" let a host check that every object is
   given back and that "DllInitKVCom" ran. */

#include <stdlib.h>
#include <string.h>

#include "extensions/comserver/TestComServer.h"
#include "extensions/params/TestParamValues.h"
#include "hostapi/ComSlots.h"

/* Default visibility keeps a function in the library's dynamic symbols even when the build hides
   symbols, so the host can look it up by name. */
#define EXPORT __attribute__((visibility("default")))

/* The last eight bytes are spelled out singly: 0x80, 0 is the group 8000 and the other six are
   00000000C0DE. */
static const KVGuid kComponentID = {0x7A3C0001, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};
static const KVGuid kClassID = {0x7A3C0002, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};

/* "base" must stay the first member, because Self turns the interface pointer into the object by a
   plain cast. The two parameter blocks are independent, so a change to one does not show in the
   other. */
typedef struct TestObject {
    KVComponentObject base;
    TestParamBlock inPlace;
    uint32_t references;
    void* host;
    TestParamBlock answered;
    uint32_t lastEvent;
    int32_t invalidations;
} TestObject;

/* Stops the build if a member added before "inPlace", or padding, moves the block away from the
   offset the host reads. */
_Static_assert(offsetof(TestObject, inPlace) == KVParamCOMBufferOffset, "buffer in place");

static int32_t gLiveObjects;
static int32_t gInitCalls;
static int32_t gAnswerNoBuffer;

static TestObject* Self(KVComponentObject* object) {
    return (TestObject*)object;
}

static uint32_t AddRef(KVComponentObject* self) {
    return ++Self(self)->references;
}

/* A new object starts at 1; a successful QueryInterface makes it 2, and two releases then bring it
   to 0 and free it. The count is held in "left" because the object can't be read after free. */
static uint32_t Release(KVComponentObject* self) {
    uint32_t left = --Self(self)->references;
    if (left == 0) {
        free(self);
        --gLiveObjects;
    }
    return left;
}

/* A refused interface leaves null in the out argument. On success the caller gets a reference of
   its own and must release it. */
static int32_t QueryInterface(KVComponentObject* self, const KVGuid* iid, void** object) {
    if (object == NULL) return kPointer;
    *object = NULL;
    if (!TestSameID(iid, &kTestUnknownID) && !TestSameID(iid, &kComponentID)) return kNoInterface;
    AddRef(self);
    *object = self;
    return kOK;
}

static int32_t Initialize(KVComponentObject* self, void* host) {
    Self(self)->host = host;
    return kOK;
}

/* Declared early because Clone calls NewObject, which needs the slot table, which in turn lists
   Clone. */
static KVComponentObject* NewObject(const KVGuid* interfaceID);

/* The copy starts with one reference and counts as a live object of its own. Both blocks and the
   host pointer are carried over, while "lastEvent" and "invalidations" start at 0. */
static KVComponentObject* Clone(KVComponentObject* self) {
    KVComponentObject* copy = NewObject(&kComponentID);
    if (copy == NULL) return NULL;
    TestParamBlockCopy(&Self(copy)->inPlace, &Self(self)->inPlace);
    TestParamBlockCopy(&Self(copy)->answered, &Self(self)->answered);
    Self(copy)->host = Self(self)->host;
    return copy;
}

/* Fills slot 5, so that GetParamsBuffer stays at slot 6 and the entries after it keep their
   places. */
static void Reserved(KVComponentObject* self) {
    (void)self;
}

/* The switch is global, so it takes effect at the next call for objects that already exist too. */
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

/* The host calls by position: QueryInterface is slot 0, Initialize 3 and GetResID 9. Reordering
   the entries would send its calls to the wrong functions. */
static const KVComponentVtbl kObjectSlots = {
    QueryInterface, AddRef,          Release,    Initialize,  Clone,
    Reserved,       GetParamsBuffer, Invalidate, HandleEvent, GetResID,
};

static KVComponentObject* NewObject(const KVGuid* interfaceID) {
    (void)interfaceID;
    TestObject* object = calloc(1, sizeof(TestObject));
    if (object == NULL) return NULL;
    object->base.lpVtbl = &kObjectSlots;
    object->references = 1;
    TestParamBlockInit(&object->inPlace, 7);
    TestParamBlockInit(&object->answered, 7);
    /* Counted only once the allocation has worked, so each count is matched by the last Release of
       an object. */
    ++gLiveObjects;
    return &object->base;
}

/* The count passed in DllGetClassObject must match the number of entries here. */
static TestClassFactory gFactories[] = {TEST_CLASS_FACTORY(&kClassID, &kComponentID, NewObject)};

EXPORT int32_t DllGetClassObject(const KVGuid* clsid, const KVGuid* iid, void** factory) {
    return TestGetClassObject(gFactories, 1, clsid, iid, factory);
}

EXPORT void DllInitKVCom(void* host) {
    (void)host;
    ++gInitCalls;
}

EXPORT int32_t DllCanUnloadNow(void) {
    /* Only component objects hold the library; references to the factory do not enter this count. */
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
