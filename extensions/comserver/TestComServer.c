#include "extensions/comserver/TestComServer.h"

#include <string.h>

const KVGuid kTestUnknownID = {0, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const KVGuid kFactoryID = {1, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

int TestSameID(const KVGuid* a, const KVGuid* b) {
    return memcmp(a, b, sizeof(KVGuid)) == 0;
}

/* The factories are static: counting their references would change nothing. */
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
    if (!TestSameID(iid, &kTestUnknownID) && !TestSameID(iid, &kFactoryID)) return kNoInterface;
    *object = self;
    return kOK;
}

static int32_t CreateInstance(KVClassFactory* self, void* outer, const KVGuid* iid, void** object) {
    if (object == NULL) return kPointer;
    *object = NULL;
    if (outer != NULL) return kNoAggregation;
    const TestClassFactory* factory = (const TestClassFactory*)self;
    KVComponentObject* made = factory->make(factory->interfaceID);
    if (made == NULL) return kOutOfMemory;
    int32_t result = made->lpVtbl->QueryInterface(made, iid, object);
    made->lpVtbl->Release(made);
    return result;
}

static int32_t LockServer(KVClassFactory* self, int32_t lock) {
    (void)self;
    (void)lock;
    return kOK;
}

const KVClassFactoryVtbl kTestFactorySlots = {
    FactoryQueryInterface, FactoryAddRef, FactoryRelease, CreateInstance, LockServer,
};

int32_t TestGetClassObject(TestClassFactory* factories, size_t count, const KVGuid* classID,
                           const KVGuid* iid, void** factory) {
    if (factory == NULL) return kPointer;
    *factory = NULL;
    for (size_t i = 0; i < count; ++i)
        if (TestSameID(classID, factories[i].classID))
            return FactoryQueryInterface(&factories[i].base, iid, factory);
    return kClassNotAvailable;
}
