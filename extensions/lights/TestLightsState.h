#ifndef VELMORA_TEST_LIGHTS_STATE_H
#define VELMORA_TEST_LIGHTS_STATE_H

#include <stdint.h>

#include "hostapi/LightEntries.h"
#include "hostapi/ParamBuffer.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The test lights and gel, and the record of their calls that the tests read through the
   library's "TestLightsStateOf".

   Every light shines along its 'dire' (in its own space, (0, 0, -1) at first) turned by
   the rotation of the last transform it was sent, with 'colo' times 'brit', and answers
   lit wherever it shines, whatever that colour:
   - 'spot' from the transform's origin, lighting only inside the cone of half-angle
     'cone' (degrees) around that axis;
   - 'tops' from the transform's origin in every direction; the perspective views do not
     show it;
   - 'dist' from infinitely far, everywhere along its axis;
   - 'bare' binds none of the light entries;
   - 'volu' shines as 'tops' and has a volume, the box -1.0 to 1.0 on each axis: its
     volumetric effect answers out = in + length of the piece * 'brit' * 'colo'.
   The gels 'half', 'movi' and 'bmap' (which holds a picture it does not read) pass the
   half-plane u >= 0 in their 'colo'. 'spot' is shown
   by the primitive 'sp  '. */

typedef struct TestLightParams {
    KVParamVector3 direction; /* 'dire' */
    int32_t brightness;       /* 'brit' */
    uint8_t shadows;          /* 'shad' */
    KVParamColor color;       /* 'colo' */
    int32_t cone;             /* 'cone', the spot's only */
} TestLightParams;

typedef struct TestLightData {
    TestLightParams params; /* first: the data is the parameter buffer */
    KVNodeTransform transform;
    uint8_t placed;
} TestLightData;

typedef struct TestGelData {
    KVParamColor color; /* 'colo' */
    void* picture;      /* 'MAPV' of 'bmap', the host's */
} TestGelData;

enum { kTestLightsKeptInvalidations = 8 };

typedef struct TestLightsState {
    int32_t invalidations; /* "XCodeInval" calls of the lights */
    /* The parameters at call n in entry n modulo the count: the last calls. */
    TestLightParams invalidated[kTestLightsKeptInvalidations];
    int32_t transforms; /* "XLightSetTransform" calls */
    KVNodeTransform lastTransform;
    int32_t colors; /* "XLightGetColor" calls */
    ShadingVector lastPoint;
    ShadingVector lastDirection;
    int32_t gelValues; /* "XGelGetValue" calls */
    KVGelUV lastUV;
    int32_t volumes; /* "XLightGetVolume" calls */
    /* "XLightVolumetricEffect" calls, the data of the first calls in order, the last
       call's points. */
    int32_t volumetricEffects;
    void* volumetricOrder[kTestLightsKeptInvalidations];
    ShadingVector lastExit;
    ShadingVector lastEntry;
} TestLightsState;

typedef TestLightsState* (*TestLightsStateProc)(void);

#ifdef __cplusplus
#define VELMORA_TEST_LIGHTS_ASSERT static_assert
#else
#define VELMORA_TEST_LIGHTS_ASSERT _Static_assert
#endif
VELMORA_TEST_LIGHTS_ASSERT(offsetof(TestLightParams, brightness) == 12, "'brit' offset");
VELMORA_TEST_LIGHTS_ASSERT(offsetof(TestLightParams, shadows) == 16, "'shad' offset");
VELMORA_TEST_LIGHTS_ASSERT(offsetof(TestLightParams, color) == 20, "'colo' offset");
VELMORA_TEST_LIGHTS_ASSERT(offsetof(TestLightParams, cone) == 40, "'cone' offset");
#undef VELMORA_TEST_LIGHTS_ASSERT

#ifdef __cplusplus
}
#endif

#endif
