#ifndef VELMORA_PRIM_RENDERER_LOG_H
#define VELMORA_PRIM_RENDERER_LOG_H

#include <stdint.h>

#include "hostapi/PrimitiveEntries.h"

/* The call record of the test primitive renderers ('main' 'ver1' and 'bare', 'wmqP'
   'ver1'). The library offers "TestPrimRendererCalls", which answers the record, and
   "TestPrimRendererReset", which empties it and sets what the renderers answer from then
   on (null: all zero, no facets). */

enum { kTestPrimRendererLogCapacity = 64 };

typedef struct TestPrimRendererCall {
    const char* entry;   /* the entry's name after "XPrimRenderer", or "New", "Clone", "Delete" */
    uint32_t family;     /* of the instance called */
    int32_t serial;      /* of the instance called: 1 for the first made after a reset */
    int32_t number;      /* the mode, value, index, UV space, code or flag passed */
    const void* pointer; /* the primitive, the ray, the user data or the UV point passed */
    GeometryFixed tolerance; /* ForEachRenderedFacet */
} TestPrimRendererCall;

typedef struct TestPrimRendererLog {
    int32_t count; /* calls made; only the first kTestPrimRendererLogCapacity are kept */
    TestPrimRendererCall calls[kTestPrimRendererLogCapacity];
} TestPrimRendererLog;

typedef struct TestPrimRendererAnswers {
    GeometryBox box;
    uint8_t hit; /* RayHit's answer; with it, hitRecord is copied out */
    KVPrimHit hitRecord;
    KVPrimInfo info;    /* GetAllInfo copies it out */
    uint8_t pointFound; /* UV2XYZ's answer; with it, point is copied out */
    GeometryVector3 point;
    int32_t uvSpaces;    /* GetNbrUVSpace */
    UVSpaceInfo uvSpace; /* GetUVSpace copies it out */
    int32_t facets;      /* ForEachRenderedFacet delivers this many copies of facet */
    FacetRecord facet;
} TestPrimRendererAnswers;

typedef const TestPrimRendererLog* (*TestPrimRendererCallsProc)(void);
typedef void (*TestPrimRendererResetProc)(const TestPrimRendererAnswers* answers);

#endif
