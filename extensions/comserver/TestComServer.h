#pragma once
/* What the COM test extensions share: the result codes, the identifiers every COM object
   answers, the test objects and the class factories. A library lists one factory per class
   it serves; each makes its objects through the library's maker and hands out the
   interface asked for. */

#include <stddef.h>

#include "hostapi/ComSlots.h"

enum {
    kOK = 0,
    kFalse = 1,
    kNoInterface = (int32_t)0x80004002,
    kPointer = (int32_t)0x80004003,
    kOutOfMemory = (int32_t)0x8007000E,
    kNoAggregation = (int32_t)0x80040110,
    kClassNotAvailable = (int32_t)0x80040111,
};

extern const KVGuid kTestUnknownID;

int TestSameID(const KVGuid* a, const KVGuid* b);

/* Makes an object answering the interface, with one reference, or none. */
typedef KVComponentObject* (*TestObjectMaker)(const KVGuid* interfaceID);

typedef struct TestClassFactory {
    KVClassFactory base;
    const KVGuid* classID;
    const KVGuid* interfaceID;
    TestObjectMaker make;
} TestClassFactory;

extern const KVClassFactoryVtbl kTestFactorySlots;
#define TEST_CLASS_FACTORY(classID, interfaceID, make) \
    { {&kTestFactorySlots}, classID, interfaceID, make }

/* DllGetClassObject over the library's factories. */
int32_t TestGetClassObject(TestClassFactory* factories, size_t count, const KVGuid* classID,
                           const KVGuid* iid, void** factory);

/* A test object: the slot table pointer, then the library's data (zeroed at creation),
   where a host reads parameters in place; its references and the interface it answers
   are kept in front of it. None when memory is short. */
KVComponentObject* TestNewObject(const KVComponentVtbl* slots, const KVGuid* interfaceID,
                                 size_t dataSize);
/* The library's data of a test object. */
void* TestObjectData(KVComponentObject* object);
/* The test objects of this library still alive. */
int32_t TestLiveObjects(void);

/* The slots that every test object answers alike: the interface it was made for and the
   unknown interface; a clone copies the slots, the interface and the data; the parameter
   buffer is the data (none without any); the rest does nothing (resource 0). */
int32_t TestQueryInterface(KVComponentObject* self, const KVGuid* iid, void** object);
uint32_t TestAddRef(KVComponentObject* self);
uint32_t TestRelease(KVComponentObject* self);
int32_t TestInitialize(KVComponentObject* self, void* host);
KVComponentObject* TestClone(KVComponentObject* self);
void TestNothing(KVComponentObject* self);
void* TestGetParamsBuffer(KVComponentObject* self);
void TestHandleEvent(KVComponentObject* self, uint32_t controlID);
int16_t TestGetResID(KVComponentObject* self);

#define TEST_COMPONENT_SLOTS                                                             \
    {                                                                                    \
        TestQueryInterface, TestAddRef, TestRelease, TestInitialize, TestClone,          \
            TestNothing, TestGetParamsBuffer, TestNothing, TestHandleEvent, TestGetResID \
    }
