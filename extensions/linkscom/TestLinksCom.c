/* The COM test link and behaviour:
   - 'link' 'chng' (class 7A3C0042-0000-4000-8000-00000000C0DE, interface 7A3C0041-...):
     the test hinge in slots 10 to 14, its parameters after the object's table pointer;
   - 'treb' 'cbeh' (class 7A3C0052-..., interface 7A3C0051-...): slot 10 records "Apply". */

#include "extensions/comserver/TestComServer.h"
#include "extensions/links/TestLinksState.h"

/* Serves a hinge link and a recording behaviour as COM classes from one factory table. Both
   classes create their objects through NewObject, which chooses the slot table by the interface
   asked for. The link's slots unwrap the object's data and hand it to the shared hinge functions,
   returning results through out parameters and kOK as status. The behaviour's slot touches no
   object data and writes to gTestLinksState instead. */
#define EXPORT __attribute__((visibility("default")))

static const KVGuid kLinkInterface = {0x7A3C0041, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};
static const KVGuid kLinkClass = {0x7A3C0042, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};
static const KVGuid kBehaviourInterface = {
    0x7A3C0051, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};
static const KVGuid kBehaviourClass = {0x7A3C0052, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};

static TestHingeParams* Params(KVComponentObject* self) {
    return TestObjectData(self);
}

static int32_t GetNbrFreedom(KVComponentObject* self) {
    (void)self;
    return 1;
}

static int32_t Increment(KVComponentObject* self, int16_t i, const int32_t* delta) {
    /* The slot receives the delta by address while the hinge takes it by value, so delta must not
       be null. */
    TestHingeIncrement(Params(self), i, *delta);
    return kOK;
}

static int32_t Range(KVComponentObject* self, int16_t i, int32_t* lower, int32_t* upper) {
    TestHingeRange(Params(self), i, lower, upper);
    return kOK;
}

static int32_t Transform(KVComponentObject* self, KVLinkTransform* transform) {
    TestHingeTransform(Params(self), transform->columns, &transform->origin);
    return kOK;
}

static int32_t Derivative(KVComponentObject* self, int16_t i, KVLinkTransform* derivative) {
    TestHingeDerivative(Params(self), i, derivative->columns, &derivative->origin);
    return kOK;
}

static int32_t Apply(KVComponentObject* self, void* node) {
    (void)self;
    ++gTestLinksState.applies;
    gTestLinksState.lastAppliedNode = node;
    return kOK;
}

/* The table is filled by position, so the order here must follow KVLinkVtbl: a swapped pair would
   send calls to the wrong method. */
static const KVLinkVtbl kLinkSlots = {
    TEST_COMPONENT_SLOTS, GetNbrFreedom, Increment, Range, Transform, Derivative,
};
static const KVBehaviourVtbl kBehaviourSlots = {TEST_COMPONENT_SLOTS, Apply};

static KVComponentObject* NewObject(const KVGuid* interfaceID) {
    /* Any interface other than the link's yields a behaviour object. That one gets a hinge-sized,
       initialised data block as well, so Params is valid for both kinds. */
    int link = TestSameID(interfaceID, &kLinkInterface);
    KVComponentObject* object =
        TestNewObject(link ? &kLinkSlots.component : &kBehaviourSlots.component,
                      link ? &kLinkInterface : &kBehaviourInterface, sizeof(TestHingeParams));
    if (object != NULL) TestHingeInit(Params(object));
    return object;
}

static TestClassFactory gFactories[] = {
    TEST_CLASS_FACTORY(&kLinkClass, &kLinkInterface, NewObject),
    TEST_CLASS_FACTORY(&kBehaviourClass, &kBehaviourInterface, NewObject),
};

EXPORT int32_t DllGetClassObject(const KVGuid* clsid, const KVGuid* iid, void** factory) {
    /* The 2 must match the number of entries in gFactories when a class is added or removed. */
    return TestGetClassObject(gFactories, 2, clsid, iid, factory);
}

EXPORT int32_t DllCanUnloadNow(void) {
    /* While an object lives, its slot table points into this library, so unloading has to wait. */
    return TestLiveObjects() == 0 ? kOK : kFalse;
}
