/* The COM test light 'lite' 'clit' (class 7A3C0082-0000-4000-8000-00000000C0DE,
   interface 7A3C0081-...): grey of its 'brit' everywhere, a trace count of 7; it answers
   "not implemented" for its direction, its visibility and its shape, so the host answers
   those. The COM test gel 'gel ' 'cgel' (class 7A3C0092-..., interface 7A3C0091-...)
   answers "not implemented" for its value. Both record their calls (TestLightsState.h). */

#include <string.h>

#include "extensions/comserver/TestComServer.h"
#include "extensions/lights/TestLightsState.h"

/* Serves a COM light and a COM gel that leave part of their work to the host. DllGetClassObject
   picks a factory from gFactories, whose NewLight or NewGel ties an object to its slot table; the
   host then calls through those slots. Some slots give fixed answers, others also write to the
   static gState, which belongs to this library and is shared by all its objects. TestLightsStateOf
   exposes it. */
#define EXPORT __attribute__((visibility("default")))

/* The cast keeps the code's bit pattern in a signed 32-bit value, which makes it negative, as COM
   failure codes are. */
enum { kNotImplemented = (int32_t)0x80004001, kTrace = 7 };

static const KVGuid kLightInterface = {0x7A3C0081, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};
static const KVGuid kLightClass = {0x7A3C0082, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};
static const KVGuid kGelInterface = {0x7A3C0091, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};
static const KVGuid kGelClass = {0x7A3C0092, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE}};

static TestLightsState gState;

EXPORT TestLightsState* TestLightsStateOf(void) {
    return &gState;
}

typedef struct ComLightData {
    int32_t brightness; /* 'brit' */
} ComLightData;

static int32_t SetTransform(KVComponentObject* self, const KVNodeTransform* transform) {
    (void)self;
    ++gState.transforms;
    gState.lastTransform = *transform;
    return kOK;
}

static int32_t GetDirection(KVComponentObject* self, const ShadingVector* point,
                            ShadingVector* direction, ShadingFixed* distance) {
    (void)self;
    (void)point;
    (void)direction;
    (void)distance;
    return kNotImplemented;
}

static int32_t GetColor(KVComponentObject* self, const ShadingVector* point,
                        const ShadingVector* direction, void* request, ShadingColor* color,
                        void* shadow) {
    (void)request;
    (void)shadow;
    ++gState.colors;
    gState.lastPoint = *point;
    gState.lastDirection = *direction;
    /* The brightness is read from the object's own data, not from gState, so two lights can
       differ. It is copied to the three components without clamping, and memset has already
       cleared the model and c4. */
    const ComLightData* light = TestObjectData(self);
    memset(color, 0, sizeof *color);
    color->c1 = color->c2 = color->c3 = light->brightness;
    return 1;
}

static int32_t NotImplemented(KVComponentObject* self) {
    (void)self;
    return kNotImplemented;
}

static int32_t ShadowEffect(KVComponentObject* self, ShadingFixed amount, ShadingColor* color) {
    (void)self;
    (void)color;
    /* The amount is kept in the u of lastUV, the field GelValue also writes, so read it before a
       gel value is asked for. The colour is not changed. */
    gState.lastUV.u = amount;
    return kOK;
}

static int32_t GetNewTrace(KVComponentObject* self, void* trace) {
    (void)self;
    (void)trace;
    return kTrace;
}

static uint32_t NoShape(KVComponentObject* self) {
    (void)self;
    return 0;
}

static int32_t ForEachShadowBuffer(KVComponentObject* self, KVShadowBufferProc proc, void* refcon) {
    (void)self;
    /* Calls back exactly once, with a null buffer, so the given procedure must accept NULL. */
    proc(refcon, NULL);
    return kOK;
}

static int32_t GelValue(KVComponentObject* self, const KVGelUV* uv, ShadingColor* color) {
    (void)self;
    (void)color;
    /* The call is recorded although the answer is a refusal, so a test can see that the gel was
       asked. The colour is left unwritten. */
    ++gState.gelValues;
    gState.lastUV = *uv;
    return kNotImplemented;
}

/* The order is the interface: each function must stand at the position KVLightVtbl gives it, and
   the two null entries close the table. */
static const KVLightVtbl kLightSlots = {
    TEST_COMPONENT_SLOTS, SetTransform, GetDirection,        GetColor, NotImplemented, ShadowEffect,
    GetNewTrace,          NoShape,      ForEachShadowBuffer,
    NULL, /* no volume: GetVolume and VolumetricEffect left out */
    NULL,
};
static const KVGelVtbl kGelSlots = {TEST_COMPONENT_SLOTS, GelValue};

static KVComponentObject* NewLight(const KVGuid* interfaceID) {
    KVComponentObject* object =
        TestNewObject(&kLightSlots.component, interfaceID, sizeof(ComLightData));
    /* The starting brightness is 0.5 in 16.16, so a new light answers mid grey. It is set only if
       the object was made. */
    if (object != NULL) ((ComLightData*)TestObjectData(object))->brightness = 0x8000;
    return object;
}

static KVComponentObject* NewGel(const KVGuid* interfaceID) {
    return TestNewObject(&kGelSlots.component, interfaceID, sizeof(KVParamColor));
}

static TestClassFactory gFactories[] = {
    TEST_CLASS_FACTORY(&kLightClass, &kLightInterface, NewLight),
    TEST_CLASS_FACTORY(&kGelClass, &kGelInterface, NewGel),
};

/* The count must follow the number of entries in gFactories. */
EXPORT int32_t DllGetClassObject(const KVGuid* clsid, const KVGuid* iid, void** factory) {
    return TestGetClassObject(gFactories, 2, clsid, iid, factory);
}

EXPORT int32_t DllCanUnloadNow(void) {
    return TestLiveObjects() == 0 ? kOK : kFalse;
}
