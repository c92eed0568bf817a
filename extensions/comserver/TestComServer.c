/*
 * Serves reference-counted test objects and the class factories that make them. TestGetClassObject
 * finds a factory by class, its CreateInstance calls the library's maker, and the maker comes back
 * here to TestNewObject. Each object sits behind a private header holding its count, interface and
 * data size, which the shared slots reach by stepping back from the object pointer. One counter
 * follows creation and final release, so a library can tell whether it may be unloaded.
 */
#include "extensions/comserver/TestComServer.h"

#include <stdlib.h>
#include <string.h>

const KVGuid kTestUnknownID = {0, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const KVGuid kFactoryID = {1, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

/* Compares the whole structure byte by byte, which relies on KVGuid having no padding. */
int TestSameID(const KVGuid* a, const KVGuid* b) {
    return memcmp(a, b, sizeof(KVGuid)) == 0;
}

/* Lies directly before the object in the same block, so the host sees only the slot pointer and
   the data after it. */
typedef struct TestObjectHeader {
    uint32_t references;
    const KVGuid* interfaceID;
    size_t dataSize;
} TestObjectHeader;

static int32_t gLiveObjects;

/* Valid only for pointers that TestNewObject returned; for another object it would read memory in
   front of it that is no header. */
static TestObjectHeader* HeaderOf(KVComponentObject* object) {
    return (TestObjectHeader*)((char*)object - sizeof(TestObjectHeader));
}

KVComponentObject* TestNewObject(const KVComponentVtbl* slots, const KVGuid* interfaceID,
                                 size_t dataSize) {
    TestObjectHeader* header =
        calloc(1, sizeof(TestObjectHeader) + sizeof(KVComponentObject) + dataSize);
    if (header == NULL) return NULL;
    header->references = 1;
    header->interfaceID = interfaceID;
    header->dataSize = dataSize;
    KVComponentObject* object = (KVComponentObject*)(header + 1);
    object->lpVtbl = slots;
    ++gLiveObjects;
    return object;
}

void* TestObjectData(KVComponentObject* object) {
    return object + 1;
}

int32_t TestLiveObjects(void) {
    return gLiveObjects;
}

/* The result is cleared before the identifiers are compared, so a refused caller is left with
   NULL. On success the caller owns the added reference. */
int32_t TestQueryInterface(KVComponentObject* self, const KVGuid* iid, void** object) {
    if (object == NULL) return kPointer;
    *object = NULL;
    if (!TestSameID(iid, &kTestUnknownID) && !TestSameID(iid, HeaderOf(self)->interfaceID))
        return kNoInterface;
    TestAddRef(self);
    *object = self;
    return kOK;
}

uint32_t TestAddRef(KVComponentObject* self) {
    return ++HeaderOf(self)->references;
}

/* The count is kept in a local because the header is gone once the last reference is dropped. */
uint32_t TestRelease(KVComponentObject* self) {
    TestObjectHeader* header = HeaderOf(self);
    uint32_t left = --header->references;
    if (left == 0) {
        free(header);
        --gLiveObjects;
    }
    return left;
}

int32_t TestInitialize(KVComponentObject* self, void* host) {
    (void)self;
    (void)host;
    return kOK;
}

/* Goes through TestNewObject, so the copy starts with one reference of its own, whatever the
   original's count, and is counted as alive. The data is copied bytewise: a pointer in it would be
   shared by both. */
KVComponentObject* TestClone(KVComponentObject* self) {
    const TestObjectHeader* header = HeaderOf(self);
    KVComponentObject* copy = TestNewObject(self->lpVtbl, header->interfaceID, header->dataSize);
    if (copy != NULL) memcpy(TestObjectData(copy), TestObjectData(self), header->dataSize);
    return copy;
}

void TestNothing(KVComponentObject* self) {
    (void)self;
}

void* TestGetParamsBuffer(KVComponentObject* self) {
    return HeaderOf(self)->dataSize != 0 ? TestObjectData(self) : NULL;
}

void TestHandleEvent(KVComponentObject* self, uint32_t controlID) {
    (void)self;
    (void)controlID;
}

int16_t TestGetResID(KVComponentObject* self) {
    (void)self;
    return 0;
}

/* The factories are static: counting their references would change nothing. */
static uint32_t FactoryAddRef(KVClassFactory* self) {
    (void)self;
    return 2;
}

/* The fixed answers 2 and 1 never reach 0, so a caller does not see a static factory as destroyed. */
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

/* The maker's reference is held only while the interface is asked for. On success the count goes
   1, 2, 1 and the caller owns what is left; on refusal it goes 1, 0, which frees the object and
   leaves the result NULL. */
static int32_t CreateInstance(KVClassFactory* self, void* outer, const KVGuid* iid, void** object) {
    if (object == NULL) return kPointer;
    *object = NULL;
    if (outer != NULL) return kNoAggregation;
    /* The cast works because base is the first member of TestClassFactory. */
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

/* An unlisted class answers kClassNotAvailable, while a listed class asked for an unsuitable
   interface answers kNoInterface. */
int32_t TestGetClassObject(TestClassFactory* factories, size_t count, const KVGuid* classID,
                           const KVGuid* iid, void** factory) {
    if (factory == NULL) return kPointer;
    *factory = NULL;
    for (size_t i = 0; i < count; ++i)
        if (TestSameID(classID, factories[i].classID))
            return FactoryQueryInterface(&factories[i].base, iid, factory);
    return kClassNotAvailable;
}
