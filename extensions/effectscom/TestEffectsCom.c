/* The COM test effects, recording their calls in the library's state:
   - 'atmo' 'catm' (class 7A3C0062-0000-4000-8000-00000000C0DE, interface 7A3C0061-...):
     slot 10 quarters the light, slot 11 records;
   - 'post' 'cpst' (class 7A3C0072-..., interface 7A3C0071-...): slot 10 records its
     arguments, slot 11 adds buffer 4 to the needs word;
   - 'ambi' 'camb' (class 7A3C0082-..., interface 7A3C0081-...): slot 10 answers orange. */

#include <string.h>

#include "extensions/comserver/TestComServer.h"
#include "extensions/effects/TestEffectsState.h"

/* Serves three kinds of recording COM objects: DllGetClassObject looks in gFactories, each factory
   is given NewObject to make its objects, and NewObject ties an object to one of the three slot
   tables. The effect slots write their arguments and name into the one static gState, which
   TestEffectsStateOf hands out for reading. All objects share that state, so a later call
   overwrites what an earlier one left, while the call count keeps growing. */
#define EXPORT __attribute__((visibility("default")))

enum { kOne = 0x10000 };

static const KVGuid kAtmosphereInterface = {
    0x7A3C0061, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};
static const KVGuid kAtmosphereClass = {0x7A3C0062, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};
static const KVGuid kFilterInterface = {0x7A3C0071, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};
static const KVGuid kFilterClass = {0x7A3C0072, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};
static const KVGuid kAmbientInterface = {0x7A3C0081, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};
static const KVGuid kAmbientClass = {0x7A3C0082, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};

static TestEffectsState gState;

EXPORT TestEffectsState* TestEffectsStateOf(void) {
    return &gState;
}

/* Stores both pointers as they are. The slot names passed here are string literals, so lastEntry
   stays readable; no reference is taken on self, so lastData is good only while that object lives. */
static void Record(const char* slot, KVComponentObject* self) {
    ++gState.calls;
    gState.lastEntry = slot;
    gState.lastData = self;
}

static int32_t Local(KVComponentObject* self, const ShadingVector* from, const ShadingVector* to,
                     const ShadingColor* in, ShadingColor* out) {
    gState.lastFrom = *from;
    gState.lastTo = *to;
    Record("AtmosphericLocal", self);
    out->model = in->model;
    /* Integer division drops the remainder towards zero: 1.0 (0x10000) becomes 0x4000, and 7
       becomes 1. */
    out->c1 = in->c1 / 4;
    out->c2 = in->c2 / 4;
    out->c3 = in->c3 / 4;
    out->c4 = in->c4 / 4;
    return kOK;
}

static int32_t Global(KVComponentObject* self, const ShadingVector* origin,
                      const ShadingVector* direction, const ShadingColor* in, ShadingColor* out) {
    (void)in;
    (void)out;
    /* These fields are shared with Local, so lastEntry tells which pair they hold. The colour in
       out is left untouched. */
    gState.lastFrom = *origin;
    gState.lastTo = *direction;
    Record("AtmosphericGlobal", self);
    return kOK;
}

static int32_t Filter(KVComponentObject* self, void* scene, void* picture,
                      void* const buffers[KVPostFilterBufferCount], void* port, void* renderer,
                      void* job) {
    gState.lastScene = scene;
    gState.lastPicture = picture;
    /* The size is taken from the destination because buffers, as a parameter, is only a pointer;
       the caller must supply KVPostFilterBufferCount entries. */
    memcpy(gState.lastBuffers, buffers, sizeof gState.lastBuffers);
    gState.lastPort = port;
    gState.lastRenderer = renderer;
    gState.lastJob = job;
    Record("Filter", self);
    return kOK;
}

static int32_t GetNeeds(KVComponentObject* self, uint32_t* needs, void* renderer) {
    /* Copied before the bit is added, so the record shows the caller's word. With 0x3 on entry,
       needsOnEntry is 0x3 and the caller gets back 0x13. */
    gState.needsOnEntry = *needs;
    gState.lastRenderer = renderer;
    Record("GetNeeds", self);
    *needs |= 1u << 4;
    return kOK;
}

static int32_t GetColor(KVComponentObject* self, ShadingColor* out) {
    Record("GetColor", self);
    out->model = 0;
    out->c1 = kOne;
    out->c2 = kOne / 2;
    out->c3 = 0;
    out->c4 = 0;
    return kOK;
}

static const KVAtmosphereVtbl kAtmosphereSlots = {TEST_COMPONENT_SLOTS, Local, Global};
static const KVPostFilterVtbl kFilterSlots = {TEST_COMPONENT_SLOTS, Filter, GetNeeds};
static const KVAmbientVtbl kAmbientSlots = {TEST_COMPONENT_SLOTS, GetColor};

/* Picks the slot table by interface. Whatever matches neither of the first two becomes an ambient
   object, so a further class needs its own test above the last return. */
static KVComponentObject* NewObject(const KVGuid* interfaceID) {
    if (TestSameID(interfaceID, &kAtmosphereInterface))
        return TestNewObject(&kAtmosphereSlots.component, &kAtmosphereInterface, sizeof(int32_t));
    if (TestSameID(interfaceID, &kFilterInterface))
        return TestNewObject(&kFilterSlots.component, &kFilterInterface, sizeof(int32_t));
    return TestNewObject(&kAmbientSlots.component, &kAmbientInterface, sizeof(int32_t));
}

static TestClassFactory gFactories[] = {
    TEST_CLASS_FACTORY(&kAtmosphereClass, &kAtmosphereInterface, NewObject),
    TEST_CLASS_FACTORY(&kFilterClass, &kFilterInterface, NewObject),
    TEST_CLASS_FACTORY(&kAmbientClass, &kAmbientInterface, NewObject),
};

/* The count must equal the number of entries in gFactories. */
EXPORT int32_t DllGetClassObject(const KVGuid* clsid, const KVGuid* iid, void** factory) {
    return TestGetClassObject(gFactories, 3, clsid, iid, factory);
}

EXPORT int32_t DllCanUnloadNow(void) {
    return TestLiveObjects() == 0 ? kOK : kFalse;
}
