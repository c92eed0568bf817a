#ifndef VELMORA_TEST_LINKS_STATE_H
#define VELMORA_TEST_LINKS_STATE_H

#include <stdint.h>

#include "hostapi/LinkEntries.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What the test links and behaviours share: the hinge (one rotation about the z axis, in
   radians, kept within its limits) and the record of calls that the tests read through
   the library's "TestLinksStateOf". */

typedef struct TestLinksState {
    int32_t increments;    /* hinge "IncrementFreedomValue" calls */
    int32_t lastIncrement; /* the delta of the last one */
    int32_t applies;       /* behaviour "Apply" calls */
    void* lastAppliedNode;
    int32_t placements; /* "SetGlobalTransform" calls */
    void* lastPlacedNode;
    int16_t lastMode;
    KVLinkVector lastTarget;
    int16_t levels; /* 'leve' of the solver behaviour at its last placement */
} TestLinksState;

typedef TestLinksState* (*TestLinksStateProc)(void);

/* In the order of the hinge's parameter map: 'angl', 'lowr', 'uppr'. */
typedef struct TestHingeParams {
    int32_t angle;
    int32_t lower;
    int32_t upper;
} TestHingeParams;

extern TestLinksState gTestLinksState;

void TestHingeInit(TestHingeParams* params);
void TestHingeRange(const TestHingeParams* params, int16_t i, int32_t* lower, int32_t* upper);
void TestHingeTransform(const TestHingeParams* params, KVLinkVector columns[3],
                        KVLinkVector* origin);
void TestHingeDerivative(const TestHingeParams* params, int16_t i, KVLinkVector columns[3],
                         KVLinkVector* origin);
void TestHingeIncrement(TestHingeParams* params, int16_t i, int32_t delta);

#ifdef __cplusplus
}
#endif

#endif
