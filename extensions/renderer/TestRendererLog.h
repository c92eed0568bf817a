#ifndef VELMORA_TEST_RENDERER_LOG_H
#define VELMORA_TEST_RENDERER_LOG_H

#include <stdint.h>

#include "hostapi/RenderRecords.h"

/* The call record of the test renderers: 'rend' 'reco' with all 43 entries, 'rend' 'zbuf'
   with the set-up entries, CanRayTrace (no), CanZBuffer (yes), PrepareDraw and DrawAll,
   and 'rend' 'bare' with none of them. The library offers "TestRendererCalls", which
   answers the record, and "TestRendererReset", which empties it and sets what the
   renderers answer from then on (null: all zero). */

enum { kTestRendererLogCapacity = 128 };

typedef struct TestRendererCall {
    const char* entry;   /* the entry's name after "XRenderer" */
    intptr_t number;     /* the word, mode, pass or handle passed, 0 else */
    const void* pointer; /* the node, environment, record or colour passed, or none */
} TestRendererCall;

typedef struct TestRendererAnswers {
    uint8_t canRayTrace; /* 'reco' only; 'zbuf' answers no */
    uint8_t canZBuffer;  /* 'reco' only; 'zbuf' answers yes */
    uint8_t canGBMask;
    uint8_t canGBOther;
    uint8_t rayHits;
    uint16_t zbFlags;
    intptr_t handle; /* PreDraw's and PreZCache's */
    int32_t preprocessTime;
    /* DrawRT: with catchInBand its progress reports run under a frame of its own, which
       notes a failure and ends the band normally; without, a failure passes through. */
    uint8_t catchInBand;
    /* Collide asks its filter about this instance, when there is one and a filter. */
    void* collideAsks;
} TestRendererAnswers;

typedef struct TestRendererLog {
    int32_t count; /* calls made; only the first kTestRendererLogCapacity are kept */
    TestRendererCall calls[kTestRendererLogCapacity];
    /* The last DrawRT's arguments, with its buffer record as it arrived. */
    int16_t bandWidth, bandHeight;
    ShadingFixed bandArea[4];
    KVBufferRecord buffers;
    int32_t rowsReported; /* progress reports that returned */
    int16_t caughtCode;   /* what the band's own frame caught, 0 for nothing */
    /* The last RayTrace's point and record as they arrived. */
    ShadingFixed rayPoint[2];
    KVRayTraceRecord ray;
    /* What the last Collide's filter answered (-1: not asked), and its segment's end. */
    int16_t filterAnswer;
    ShadingVector collideEnd;
    /* The last PrepareDraw's origin and DrawAll's target and scale. */
    ShadingFixed origin[2];
    KVDrawAllTarget drawAllTarget;
    ShadingFixed drawAllScale;
} TestRendererLog;

typedef const TestRendererLog* (*TestRendererCallsProc)(void);
typedef void (*TestRendererResetProc)(const TestRendererAnswers* answers);

#endif
