#ifndef VELMORA_TEST_PRIMS_COM_STATE_H
#define VELMORA_TEST_PRIMS_COM_STATE_H

#include <stdint.h>

#include "hostapi/GeometryRecords.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What the COM test primitive records, read by the tests through the library's
   "TestPrimsComStateOf". */
typedef struct TestPrimsComState {
    int32_t facetCalls;
    GeometryFixed lastFidelity; /* the fidelity of the last facet call */
    int32_t samples;            /* deform samples asked */
    int32_t boxCalls;           /* deform boxes set */
    GeometryBox deformBox;      /* the last one */
} TestPrimsComState;

typedef TestPrimsComState* (*TestPrimsComStateProc)(void);

/* In the order of the primitive's parameter map: 'size', 'dirq'. */
typedef struct TestComPrimParams {
    int32_t halfSize;    /* the box reaches this far from the origin on each axis */
    uint8_t directQuery; /* the deform query answers itself instead of being sampled */
} TestComPrimParams;

#ifdef __cplusplus
}
#endif

#endif
