#pragma once
/* What the COM test extensions share: the result codes, the identifiers every COM object
   answers, and the class factories. A library lists one factory per class it serves; each
   makes its objects through the library's maker and hands out the interface asked for. */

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
