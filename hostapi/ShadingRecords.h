#ifndef VELMORA_HOSTAPI_SHADING_RECORDS_H
#define VELMORA_HOSTAPI_SHADING_RECORDS_H

#include <stddef.h>
#include <stdint.h>

/* The records shading passes down a shader tree and on to shader and renderer extensions.
   Fixed numbers are 16.16, colours a model word (0 RGB, 1 CMYK) and four components.
   Records the host builds start all zero, so bytes that nothing writes reach extensions
   as zero: in C++ every field starts at zero; C code zero-fills what it builds.

   Sizes are those of a 32-bit host except the request, whose three pointers take
   sizeof(void*) bytes each. */

#ifdef __cplusplus
#include "drawing2d/values/ColorValue.h"
#include "foundation/geometry/FixedVector.h"
typedef FixedNumber ShadingFixed;
typedef ColorValue ShadingColor;
typedef FixedVector3 ShadingVector;
#define VELMORA_SHADING_ZERO = {}
#define VELMORA_SHADING_ASSERT static_assert
#else
typedef int32_t ShadingFixed;
typedef struct ShadingColor {
    int32_t model;
    int32_t c1, c2, c3, c4;
} ShadingColor;
typedef struct ShadingVector {
    int32_t x, y, z;
} ShadingVector;
#define VELMORA_SHADING_ZERO
#define VELMORA_SHADING_ASSERT _Static_assert
#endif

/* The eight shading channels as bits; a mask of them names a set of channels. */
enum {
    ShadingChannelColor = 1,         /* colour */
    ShadingChannelSpecular = 2,      /* colour */
    ShadingChannelDiffuse = 4,       /* value */
    ShadingChannelNormal = 8,        /* vector: the shading normal */
    ShadingChannelReflection = 16,   /* colour */
    ShadingChannelTransparency = 32, /* colour */
    ShadingChannelRefraction = 64,   /* value */
    ShadingChannelGlow = 128,        /* colour */
    ShadingChannelsAll = 255,
    ShadingColorChannels = 1 | 2 | 16 | 32 | 128,
    ShadingValueChannels = 4 | 64
};

/* The surface point. The caller's colour and vector pass through untouched. */
typedef struct ShadingHit {
    ShadingColor callerColor;
    ShadingVector callerVector;
    ShadingVector normal;
    ShadingVector uDirection; /* filled when the flags ask for a direction */
    ShadingVector vDirection;
    ShadingFixed u;
    ShadingFixed v;
    int32_t uvSpace VELMORA_SHADING_ZERO; /* 0 after a domain mapping */
    ShadingVector position;               /* in the object's own coordinates */
} ShadingHit;

/* The results, one slot per channel. */
typedef struct ShadingChannels {
    ShadingColor color;             /* channel 1 */
    ShadingColor specular;          /* channel 2 */
    ShadingFixed diffuse;           /* channel 3 */
    ShadingFixed rendererValues[2]; /* for the renderer; no element writes them */
    ShadingColor reflection;        /* channel 5 */
    ShadingColor transparency;      /* channel 6 */
    ShadingFixed refraction;        /* channel 7 */
    ShadingColor glow;              /* channel 8 */
    ShadingVector normal;           /* channel 4 */
} ShadingChannels;

/* The UV space of the hit. With linear set, u = uCoefficients . (x, y, z) + uOffset and v
   likewise. The owner bytes belong to the object that fills the record. */
typedef struct ShadingUVInfo {
    uint8_t ownerHead[4] VELMORA_SHADING_ZERO;
    ShadingFixed uOrigin;
    ShadingFixed vOrigin;
    ShadingFixed uExtent;
    ShadingFixed vExtent;
    uint8_t uWraps VELMORA_SHADING_ZERO;
    uint8_t vWraps VELMORA_SHADING_ZERO;
    uint8_t linear VELMORA_SHADING_ZERO;
    uint8_t ownerByte VELMORA_SHADING_ZERO;
    ShadingFixed uOffset;
    ShadingFixed vOffset;
    ShadingFixed uCoefficients[3];
    ShadingFixed vCoefficients[3];
    uint8_t ownerTail[36] VELMORA_SHADING_ZERO;
} ShadingUVInfo;

/* What shading at a point needs. The caller zero-fills it and sets constant to 1; elements
   leave the reserved bytes as the caller set them. */
typedef struct ShadingFlags {
    uint8_t constant VELMORA_SHADING_ZERO; /* the result does not depend on the point */
    uint8_t reserved1[2] VELMORA_SHADING_ZERO;
    uint8_t bump VELMORA_SHADING_ZERO; /* a varying bump element: with 4, 5 and 10 */
    uint8_t needsUDirection VELMORA_SHADING_ZERO;
    uint8_t needsVDirection VELMORA_SHADING_ZERO;
    uint8_t needsUV VELMORA_SHADING_ZERO;
    uint8_t reserved7[3] VELMORA_SHADING_ZERO;
    uint8_t normalize VELMORA_SHADING_ZERO; /* normalise the shading normal afterwards */
    uint8_t reserved11 VELMORA_SHADING_ZERO;
    uint32_t constantChannels VELMORA_SHADING_ZERO; /* channels whose result is constant */
} ShadingFlags;

/* The first argument of the shading calls. */
typedef struct ShadingRequest {
    ShadingHit* hit VELMORA_SHADING_ZERO;
    ShadingChannels* channels VELMORA_SHADING_ZERO;
    ShadingUVInfo* uvInfo VELMORA_SHADING_ZERO;
    uint32_t doneMask VELMORA_SHADING_ZERO; /* channels already final */
    uint32_t reserved VELMORA_SHADING_ZERO;
} ShadingRequest;

/* A rectangle of (u, v) space. */
typedef struct ShadingUVRect {
    ShadingFixed top;  /* least v */
    ShadingFixed left; /* least u */
    ShadingFixed bottom;
    ShadingFixed right;
} ShadingUVRect;

/* The part of a shading shape that elements and shader extensions see. Elements read the
   coverage (0 to 1.0) and may set it to 0 to let the layer below show through. */
typedef struct ShadingShapePublic {
    ShadingUVRect placement;
    ShadingUVRect mapRect;
    ShadingFixed coverage;
} ShadingShapePublic;

VELMORA_SHADING_ASSERT(sizeof(ShadingColor) == 20, "colour size");
VELMORA_SHADING_ASSERT(sizeof(ShadingVector) == 12, "vector size");

VELMORA_SHADING_ASSERT(offsetof(ShadingHit, callerVector) == 20, "hit vector");
VELMORA_SHADING_ASSERT(offsetof(ShadingHit, normal) == 32, "hit normal");
VELMORA_SHADING_ASSERT(offsetof(ShadingHit, uDirection) == 44, "hit u direction");
VELMORA_SHADING_ASSERT(offsetof(ShadingHit, vDirection) == 56, "hit v direction");
VELMORA_SHADING_ASSERT(offsetof(ShadingHit, u) == 68, "hit u");
VELMORA_SHADING_ASSERT(offsetof(ShadingHit, v) == 72, "hit v");
VELMORA_SHADING_ASSERT(offsetof(ShadingHit, uvSpace) == 76, "hit UV space");
VELMORA_SHADING_ASSERT(offsetof(ShadingHit, position) == 80, "hit position");
VELMORA_SHADING_ASSERT(sizeof(ShadingHit) == 92, "hit size");

VELMORA_SHADING_ASSERT(offsetof(ShadingChannels, specular) == 20, "channel 2");
VELMORA_SHADING_ASSERT(offsetof(ShadingChannels, diffuse) == 40, "channel 3");
VELMORA_SHADING_ASSERT(offsetof(ShadingChannels, rendererValues) == 44, "renderer values");
VELMORA_SHADING_ASSERT(offsetof(ShadingChannels, reflection) == 52, "channel 5");
VELMORA_SHADING_ASSERT(offsetof(ShadingChannels, transparency) == 72, "channel 6");
VELMORA_SHADING_ASSERT(offsetof(ShadingChannels, refraction) == 92, "channel 7");
VELMORA_SHADING_ASSERT(offsetof(ShadingChannels, glow) == 96, "channel 8");
VELMORA_SHADING_ASSERT(offsetof(ShadingChannels, normal) == 116, "channel 4");
VELMORA_SHADING_ASSERT(sizeof(ShadingChannels) == 128, "channels size");

VELMORA_SHADING_ASSERT(offsetof(ShadingUVInfo, uOrigin) == 4, "u origin");
VELMORA_SHADING_ASSERT(offsetof(ShadingUVInfo, vExtent) == 16, "v extent");
VELMORA_SHADING_ASSERT(offsetof(ShadingUVInfo, uWraps) == 20, "u wraps");
VELMORA_SHADING_ASSERT(offsetof(ShadingUVInfo, linear) == 22, "linear mapping");
VELMORA_SHADING_ASSERT(offsetof(ShadingUVInfo, uOffset) == 24, "u offset");
VELMORA_SHADING_ASSERT(offsetof(ShadingUVInfo, vOffset) == 28, "v offset");
VELMORA_SHADING_ASSERT(offsetof(ShadingUVInfo, uCoefficients) == 32, "u coefficients");
VELMORA_SHADING_ASSERT(offsetof(ShadingUVInfo, vCoefficients) == 44, "v coefficients");
VELMORA_SHADING_ASSERT(sizeof(ShadingUVInfo) == 92, "UV information size");

VELMORA_SHADING_ASSERT(offsetof(ShadingFlags, bump) == 3, "bump flag");
VELMORA_SHADING_ASSERT(offsetof(ShadingFlags, needsUV) == 6, "UV flag");
VELMORA_SHADING_ASSERT(offsetof(ShadingFlags, normalize) == 10, "normalise flag");
VELMORA_SHADING_ASSERT(offsetof(ShadingFlags, constantChannels) == 12, "constant mask");
VELMORA_SHADING_ASSERT(sizeof(ShadingFlags) == 16, "flags size");

VELMORA_SHADING_ASSERT(offsetof(ShadingRequest, channels) == sizeof(void*), "request channels");
VELMORA_SHADING_ASSERT(offsetof(ShadingRequest, uvInfo) == 2 * sizeof(void*), "request UV");
VELMORA_SHADING_ASSERT(offsetof(ShadingRequest, doneMask) == 3 * sizeof(void*), "done mask");
VELMORA_SHADING_ASSERT(sizeof(ShadingRequest) == 3 * sizeof(void*) + 8, "request size");

VELMORA_SHADING_ASSERT(offsetof(ShadingShapePublic, mapRect) == 16, "map rectangle");
VELMORA_SHADING_ASSERT(offsetof(ShadingShapePublic, coverage) == 32, "coverage");
VELMORA_SHADING_ASSERT(sizeof(ShadingShapePublic) == 36, "shape part size");

#undef VELMORA_SHADING_ZERO
#undef VELMORA_SHADING_ASSERT

#endif
