#ifndef VELMORA_TEST_EFFECTS_STATE_H
#define VELMORA_TEST_EFFECTS_STATE_H

#include <stdint.h>

#include "hostapi/RenderEffectEntries.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What the test effect libraries record of their calls, read through the library's
   "TestEffectsStateOf". A failure code other than 0 is raised (with its message) by the
   next entry called, which then clears it. */
typedef struct TestEffectsState {
    int32_t calls;                  /* every effect entry or slot called */
    const char* lastEntry;          /* the last one's name */
    void* lastData;                 /* its private data, or its object */
    ShadingVector lastFrom, lastTo; /* atmosphere: from and to, or origin and direction */
    ShadingFixed lastPoint[2];
    ShadingFixed lastBox[4];
    /* Post-render filter arguments. */
    void* lastScene;
    void* lastPicture;
    void* lastBuffers[KVPostFilterBufferCount];
    void* lastPort;
    void* lastRenderer;
    void* lastJob;
    uint32_t needsOnEntry; /* the needs word when the needs query began */
    int32_t invalidations; /* "XCodeInval" calls of the fog */
    int16_t failure;
    int32_t failureMessage;
} TestEffectsState;

typedef TestEffectsState* (*TestEffectsStateProc)(void);

#ifdef __cplusplus
}
#endif

#endif
