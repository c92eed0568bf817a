/* The COM test link and behaviour:
   - 'link' 'chng' (class 7A3C0042-0000-4000-8000-00000000C0DE, interface 7A3C0041-...):
     the test hinge in slots 10 to 14, its parameters after the object's table pointer;
   - 'treb' 'cbeh' (class 7A3C0052-..., interface 7A3C0051-...): slot 10 records "Apply". */

#include <stdlib.h>

#include "extensions/comserver/TestComServer.h"
#include "extensions/links/TestLinksState.h"

#define EXPORT __attribute__((visibility("default")))

static const KVGuid kLinkInterface = {0x7A3C0041, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};
static const KVGuid kLinkClass = {0x7A3C0042, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};
static const KVGuid kBehaviourInterface = {
    0x7A3C0051, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};
static const KVGuid kBehaviourClass = {0x7A3C0052, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};

typedef struct TestObject {
    KVComponentObject base;
    TestHingeParams params;
    uint32_t references;
    const KVGuid* interfaceID;
} TestObject;

static int32_t gLiveObjects;

static TestObject* Self(KVComponentObject* self) {
    return (TestObject*)self;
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
    if (!TestSameID(iid, &kTestUnknownID) && !TestSameID(iid, Self(self)->interfaceID))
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
    KVComponentObject* copy = NewObject(Self(self)->interfaceID);
    if (copy != NULL) Self(copy)->params = Self(self)->params;
    return copy;
}

static void Nothing(KVComponentObject* self) {
    (void)self;
}

static void* GetParamsBuffer(KVComponentObject* self) {
    return &Self(self)->params;
}

static void HandleEvent(KVComponentObject* self, uint32_t controlID) {
    (void)self;
    (void)controlID;
}

static int16_t GetResID(KVComponentObject* self) {
    (void)self;
    return 0;
}

static int32_t GetNbrFreedom(KVComponentObject* self) {
    (void)self;
    return 1;
}

static int32_t Increment(KVComponentObject* self, int16_t i, const int32_t* delta) {
    TestHingeIncrement(&Self(self)->params, i, *delta);
    return kOK;
}

static int32_t Range(KVComponentObject* self, int16_t i, int32_t* lower, int32_t* upper) {
    TestHingeRange(&Self(self)->params, i, lower, upper);
    return kOK;
}

static int32_t Transform(KVComponentObject* self, KVLinkTransform* transform) {
    TestHingeTransform(&Self(self)->params, transform->columns, &transform->origin);
    return kOK;
}

static int32_t Derivative(KVComponentObject* self, int16_t i, KVLinkTransform* derivative) {
    TestHingeDerivative(&Self(self)->params, i, derivative->columns, &derivative->origin);
    return kOK;
}

static int32_t Apply(KVComponentObject* self, void* node) {
    (void)self;
    ++gTestLinksState.applies;
    gTestLinksState.lastAppliedNode = node;
    return kOK;
}

#define COMPONENT_SLOTS                                                                        \
    {                                                                                          \
        QueryInterface, AddRef, Release, Initialize, Clone, Nothing, GetParamsBuffer, Nothing, \
            HandleEvent, GetResID                                                              \
    }

static const KVLinkVtbl kLinkSlots = {
    COMPONENT_SLOTS, GetNbrFreedom, Increment, Range, Transform, Derivative,
};
static const KVBehaviourVtbl kBehaviourSlots = {COMPONENT_SLOTS, Apply};

static KVComponentObject* NewObject(const KVGuid* interfaceID) {
    TestObject* object = calloc(1, sizeof(TestObject));
    if (object == NULL) return NULL;
    int link = TestSameID(interfaceID, &kLinkInterface);
    object->base.lpVtbl = link ? &kLinkSlots.component : &kBehaviourSlots.component;
    object->interfaceID = link ? &kLinkInterface : &kBehaviourInterface;
    object->references = 1;
    TestHingeInit(&object->params);
    ++gLiveObjects;
    return &object->base;
}

static TestClassFactory gFactories[] = {
    TEST_CLASS_FACTORY(&kLinkClass, &kLinkInterface, NewObject),
    TEST_CLASS_FACTORY(&kBehaviourClass, &kBehaviourInterface, NewObject),
};

EXPORT int32_t DllGetClassObject(const KVGuid* clsid, const KVGuid* iid, void** factory) {
    return TestGetClassObject(gFactories, 2, clsid, iid, factory);
}

EXPORT int32_t DllCanUnloadNow(void) {
    return gLiveObjects == 0 ? kOK : kFalse;
}
