#ifndef VELMORA_TEST_DEFORMERS_STATE_H
#define VELMORA_TEST_DEFORMERS_STATE_H

#include <stdint.h>

#include "hostapi/GeometryRecords.h"

/* What the test deformers were asked, for the tests to read through the library's
   "TestDeformersStateOf" (the C and the COM library each keep their own). */
typedef struct TestDeformersState {
    int32_t boxes; /* SetBox calls */
    GeometryBox lastBox;
    int32_t points;     /* DeformPoint calls */
    int32_t facetLists; /* list operations called, */
    int32_t patchLists; /* whatever they answered */
    int32_t sinkRefs;   /* the sink's count after the list operation's AddRef */
} TestDeformersState;

typedef TestDeformersState* (*TestDeformersStateProc)(void);

/* 'move' with its 'FAIL' flag set fails with this code after its first record. */
enum { kTestDeformerFailure = 4242 };

#endif
