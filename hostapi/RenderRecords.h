#ifndef VELMORA_HOSTAPI_RENDER_RECORDS_H
#define VELMORA_HOSTAPI_RENDER_RECORDS_H

#include <stddef.h>
#include <stdint.h>

#include "hostapi/ComSlots.h"
#include "hostapi/RenderEffectEntries.h"

/* Renderers ('rend') and the render environment they are handed; the render effects'
   entries and COM tables are in hostapi/RenderEffectEntries.h.

   Numbers are 16.16 fixed point; a render box is four numbers (minimum x, minimum y,
   maximum x, maximum y) and a point in it two. Nodes, ports, images and handles are the
   host's, handed back to the host's callbacks. The records below keep the byte offsets
   of a 32-bit host for every field before the first address; addresses take
   sizeof(void*) bytes, so the ray-trace record is 84 bytes there and 88 here, the buffer
   record 252 there and 392 here. The host zero-fills every record it builds, the bytes
   it leaves to the renderer included: in C++ every field of the ray-trace record starts
   at zero. */

#ifdef __cplusplus
#include "foundation/geometry/ShortRect.h"
typedef ShortRect RenderRect;
#define VELMORA_RENDER_ZERO = {}
#define VELMORA_RENDER_ASSERT static_assert
#else
typedef struct RenderRect {
    int16_t top, left, bottom, right;
} RenderRect;
#define VELMORA_RENDER_ZERO
#define VELMORA_RENDER_ASSERT _Static_assert
#endif

/* The render environment: an object whose first word is its table. Every slot answers
   a 32-bit status, 0 when done (AddRef and Release: the new count). QueryInterface is not
   supported: it fails with -1, so a renderer uses the object through these slots only.
   Slots are numbered from 0, as in every COM table: slot n is at index n. */
typedef struct KVRenderEnvironment KVRenderEnvironment;
typedef struct KVRenderEnvironmentVtbl {
    int32_t (*QueryInterface)(KVRenderEnvironment* self, const KVGuid* iid, void** object);
    int32_t (*AddRef)(KVRenderEnvironment* self);
    int32_t (*Release)(KVRenderEnvironment* self);
    /* Light travelling from one point to another (world coordinates). */
    int32_t (*AtmosphericLocal)(KVRenderEnvironment* self, const ShadingVector* from,
                                const ShadingVector* to, ShadingColor* color);
    /* Light arriving along a ray from infinity. */
    int32_t (*AtmosphericGlobal)(KVRenderEnvironment* self, const ShadingVector* origin,
                                 const ShadingVector* direction, ShadingColor* color);
    int32_t (*GetBackdropColor)(KVRenderEnvironment* self, const ShadingFixed point[2],
                                const ShadingFixed box[4], ShadingColor* color);
    int32_t (*GetBackgroundColor)(KVRenderEnvironment* self, const ShadingVector* direction,
                                  ShadingColor* color, uint8_t* found);
} KVRenderEnvironmentVtbl;
struct KVRenderEnvironment {
    const KVRenderEnvironmentVtbl* lpVtbl;
};

/* The caller's test of which instance it asks about: 1 for the instance it means. */
typedef uint8_t (*KVInstanceFilterProc)(void* instance);

/* What XRendererRayTrace is given and fills. Bytes named renderer* are the renderer's
   own; the host zero-fills them. */
typedef struct KVRayTraceRecord {
    uint8_t renderer0[16] VELMORA_RENDER_ZERO;
    ShadingVector hitPoint; /* set by the renderer: world coordinates */
    uint8_t renderer1[12] VELMORA_RENDER_ZERO;
    ShadingColor color; /* set by the renderer: the colour seen along the ray */
    uint8_t renderer2[12] VELMORA_RENDER_ZERO;
    uint8_t wantsColor VELMORA_RENDER_ZERO; /* 1 when the caller wants the colour */
    uint8_t renderer3 VELMORA_RENDER_ZERO;
    uint8_t filtersHits VELMORA_RENDER_ZERO; /* 1 when the caller filters hits through filter */
    uint8_t renderer4[4] VELMORA_RENDER_ZERO;
    uint8_t viewFlag VELMORA_RENDER_ZERO; /* handed through from the interactive view */
    KVInstanceFilterProc filter VELMORA_RENDER_ZERO;
} KVRayTraceRecord;

/* One channel of a band: where its first byte is (none when the channel is off) and the
   steps, in bits, from one component, pixel and row to the next. */
typedef struct KVChannelDescriptor {
    uint8_t* base;
    int32_t bitsPerComponent; /* always 8 */
    int32_t componentStep;
    int32_t pixelStep;
    int32_t rowStep;
    int16_t components;
    int16_t padding;
} KVChannelDescriptor;

/* The descriptors' positions in the buffer record. */
enum {
    KVChannelColor = 0,    /* 'C   ': three components in a 32-bit pixel */
    KVChannelDepth = 1,    /* 'D   ' */
    KVChannelPosition = 2, /* 'P   ': three planes */
    KVChannelNormal = 3,   /* 'N   ': three planes */
    KVChannelAlpha = 4,    /* 'A   ' */
    KVChannelID = 5,       /* 'I   ' */
    KVChannelSurface = 6,  /* 'S   ': two planes */
    KVChannelCount = 7
};

/* What XRendererDrawRT fills for one band. */
typedef struct KVBufferRecord {
    KVChannelDescriptor channels[KVChannelCount];
    int16_t bandLeft; /* the band's top-left pixel in the whole image */
    int16_t bandTop;
    /* The extra buffers that the post-render filters' needs words ask for, none elsewhere. */
    void* extraBuffers[KVPostFilterBufferCount];
} KVBufferRecord;

/* What XRendererDrawAll draws into: the image rectangle (0, 0, height, width) and the
   pixel scale (width in pixels over the render box's width). */
typedef struct KVDrawAllTarget {
    RenderRect image;
    ShadingFixed scale;
} KVDrawAllTarget;

/* XRendererDrawRT's progress: rows finished so far, and the record handed with it. The
   host may stop the band from it with failure -128. */
typedef void (*KVBandProgressProc)(int32_t rows, void* record);
/* XRendererPrepareDraw's progress: value of maximum, and the caller's data. The host may
   stop the drawing from it with failure -128. */
typedef void (*KVDrawProgressProc)(int32_t value, int32_t maximum, void* data);

/* The 43 entries of a renderer, after the external-component entries, in table order.
   Each receives the instance data first. Answers of type uint8_t are 1 for yes. The
   entries marked "never called" are bound but not called by the host; their arguments
   are the renderer's. */
typedef void (*XRendererSetUniverseTreeProc)(void* data, void* universe);                 /* 1 */
typedef void (*XRendererSetCameraProc)(void* data, void* camera);                         /* 2 */
typedef void (*XRendererSetBackdropProc)(void* data, KVRenderEnvironment* environment);   /* 3 */
typedef void (*XRendererSetBackgroundProc)(void* data, KVRenderEnvironment* environment); /* 4 */
typedef void (*XRendererSetAtmosphereProc)(void* data, KVRenderEnvironment* environment); /* 5 */
typedef void (*XRendererAddLightSourceProc)(void* data, void* light);                     /* 6 */
typedef void (*XRendererRemoveLightSourceProc)(void* data, void* light);                  /* 7 */
typedef void (*XRendererLightSourceModifiedProc)(void* data, void* light);                /* 8 */
typedef void (*XRendererAddInstanceProc)(void* data, void* instance);                     /* 9 */
typedef void (*XRendererRemoveInstanceProc)(void* data, void* instance);                  /* 10 */
typedef void (*XRendererInstanceModifiedProc)(void* data, void* instance, int32_t what);  /* 11 */
typedef void (*XRendererDrawProc)(void* data, void* port, RenderRect area, int32_t mode); /* 12 */
typedef void (*XRendererInvalAllFCachesProc)(void* data, int32_t what);                   /* 13 */
/* zoom: pixels per unit of the camera plane. */
typedef intptr_t (*XRendererPreDrawProc)(void* data, int32_t zero, const RenderRect* area,
                                         const ShadingFixed* zoom, int32_t mode,
                                         int32_t flag);             /* 14 */
typedef void (*XRendererPostDrawProc)(void* data, intptr_t handle); /* 15 */
typedef void (*XRendererDrawGridLineProc)(void* data);              /* 16, never called */
typedef intptr_t (*XRendererPreZCacheProc)(void* data, int32_t zero, const RenderRect* area,
                                           const ShadingFixed* zoom, int32_t mode); /* 17 */
typedef void (*XRendererPostZCacheProc)(void* data, intptr_t handle);               /* 18 */
typedef uint16_t (*XRendererGetZBDoesFlagsProc)(void* data);                        /* 19 */
typedef void (*XRendererGetNumZBsProc)(void* data);       /* 20, never called */
typedef void (*XRendererCopyMainToCacheProc)(void* data); /* 21, never called */
typedef void (*XRendererGetZBNamesProc)(void* data);      /* 22, never called */
typedef uint8_t (*XRendererRayTraceProc)(void* data, const ShadingFixed point[2],
                                         KVRayTraceRecord* record); /* 23 */
/* The segment from start to end (world); hit and second are the renderer's results. */
typedef uint8_t (*XRendererCollideProc)(void* data, const ShadingVector* start,
                                        const ShadingVector* end, ShadingVector* hit,
                                        ShadingVector* second,
                                        KVInstanceFilterProc filter); /* 24 */
/* area: the part of the render box the band covers. */
typedef void (*XRendererDrawRTProc)(void* data, int16_t width, int16_t height,
                                    const ShadingFixed area[4], KVBufferRecord* buffers,
                                    KVBandProgressProc progress, void* progressRecord); /* 25 */
/* view: none from the render job; origin: the render box origin's pixel position. */
typedef void (*XRendererPrepareDrawProc)(void* data, void* port, void* image,
                                         const RenderRect* view, const ShadingFixed origin[2],
                                         KVDrawProgressProc progress, void* callerData); /* 26 */
typedef void (*XRendererZBufferClearProc)(void* data, const RenderRect* area); /* 27, none: all */
typedef void (*XRendererDrawInstanceProc)(void* data, intptr_t handle, void* instance,
                                          const RenderRect* area, const ShadingFixed* zoom,
                                          int32_t mode, uint8_t* result); /* 28 */
typedef void (*XRendererInvalZCacheProc)(void* data);                     /* 29 */
typedef void (*XRendererValidateSizesProc)(void* data, RenderRect view);  /* 30 */
typedef void (*XRendererDrawAllProc)(void* data, const KVDrawAllTarget* target,
                                     const ShadingFixed* scale, int32_t pass); /* 31 */
typedef uint8_t (*XRendererCanRayTraceProc)(void* data);                       /* 32 */
typedef uint8_t (*XRendererCanZBufferProc)(void* data);                        /* 33 */
typedef void (*XRendererCanLineArtProc)(void* data);    /* 34, never called */
typedef uint8_t (*XRendererCanGBMaskProc)(void* data);  /* 35 */
typedef uint8_t (*XRendererCanGBOtherProc)(void* data); /* 36 */
typedef void (*XRendererSetAmbientLightProc)(void* data, const ShadingColor* color); /* 37 */
typedef void (*XRendererSetRenderBoundsProc)(void* data, const ShadingFixed box[4]); /* 38 */
typedef void (*XRendererDehydrateProc)(void* data, int32_t what);                    /* 39 */
/* In ticks of the program's clock. */
typedef int32_t (*XRendererGetPreprocessTimeProc)(void* data);              /* 40 */
typedef void (*XRendererSetZBClipFurtherProc)(void* data, RenderRect area); /* 41 */
/* The size of one pixel in render-box units. */
typedef void (*XRendererSetRTPixelSizeProc)(void* data, ShadingFixed horizontal,
                                            ShadingFixed vertical); /* 42 */
typedef void (*XRendererGetExtraBufferParametersProc)(void* data);  /* 43, never called */

#define VELMORA_SLOT(type, field, slot) \
    VELMORA_RENDER_ASSERT(offsetof(type, field) == (slot) * sizeof(void*), #field " slot")
#define VELMORA_WORDS(n) ((n) * sizeof(void*))
VELMORA_SLOT(KVRenderEnvironmentVtbl, QueryInterface, 0);
VELMORA_SLOT(KVRenderEnvironmentVtbl, AddRef, 1);
VELMORA_SLOT(KVRenderEnvironmentVtbl, Release, 2);
VELMORA_SLOT(KVRenderEnvironmentVtbl, AtmosphericLocal, 3);
VELMORA_SLOT(KVRenderEnvironmentVtbl, AtmosphericGlobal, 4);
VELMORA_SLOT(KVRenderEnvironmentVtbl, GetBackdropColor, 5);
VELMORA_SLOT(KVRenderEnvironmentVtbl, GetBackgroundColor, 6);
VELMORA_RENDER_ASSERT(sizeof(KVRenderEnvironmentVtbl) == VELMORA_WORDS(7), "environment slots");

VELMORA_RENDER_ASSERT(sizeof(RenderRect) == 8, "rectangle size");
VELMORA_RENDER_ASSERT(offsetof(KVRayTraceRecord, hitPoint) == 16, "ray hit point");
VELMORA_RENDER_ASSERT(offsetof(KVRayTraceRecord, renderer1) == 28, "ray renderer bytes");
VELMORA_RENDER_ASSERT(offsetof(KVRayTraceRecord, color) == 40, "ray colour");
VELMORA_RENDER_ASSERT(offsetof(KVRayTraceRecord, renderer2) == 60, "ray renderer bytes");
VELMORA_RENDER_ASSERT(offsetof(KVRayTraceRecord, wantsColor) == 72, "ray wants colour");
VELMORA_RENDER_ASSERT(offsetof(KVRayTraceRecord, renderer3) == 73, "ray renderer byte");
VELMORA_RENDER_ASSERT(offsetof(KVRayTraceRecord, filtersHits) == 74, "ray filters hits");
VELMORA_RENDER_ASSERT(offsetof(KVRayTraceRecord, renderer4) == 75, "ray renderer bytes");
VELMORA_RENDER_ASSERT(offsetof(KVRayTraceRecord, viewFlag) == 79, "ray view flag");
VELMORA_RENDER_ASSERT(offsetof(KVRayTraceRecord, filter) == 80, "ray filter");
VELMORA_RENDER_ASSERT(sizeof(KVRayTraceRecord) == 80 + VELMORA_WORDS(1), "ray record size");

VELMORA_RENDER_ASSERT(offsetof(KVChannelDescriptor, base) == 0, "channel base");
VELMORA_RENDER_ASSERT(offsetof(KVChannelDescriptor, bitsPerComponent) == VELMORA_WORDS(1),
                      "channel bits");
VELMORA_RENDER_ASSERT(offsetof(KVChannelDescriptor, componentStep) == VELMORA_WORDS(1) + 4,
                      "channel component step");
VELMORA_RENDER_ASSERT(offsetof(KVChannelDescriptor, pixelStep) == VELMORA_WORDS(1) + 8,
                      "channel pixel step");
VELMORA_RENDER_ASSERT(offsetof(KVChannelDescriptor, rowStep) == VELMORA_WORDS(1) + 12,
                      "channel row step");
VELMORA_RENDER_ASSERT(offsetof(KVChannelDescriptor, components) == VELMORA_WORDS(1) + 16,
                      "channel components");
VELMORA_RENDER_ASSERT(offsetof(KVChannelDescriptor, padding) == VELMORA_WORDS(1) + 18,
                      "channel padding");
/* 24 bytes with 4-byte addresses; 8-byte ones also round the size up to their multiple. */
VELMORA_RENDER_ASSERT(sizeof(KVChannelDescriptor) == (VELMORA_WORDS(1) + 20 + sizeof(void*) - 1) /
                                                         sizeof(void*) * sizeof(void*),
                      "channel descriptor size");
#define VELMORA_CHANNELS_END (KVChannelCount * sizeof(KVChannelDescriptor))
VELMORA_RENDER_ASSERT(offsetof(KVBufferRecord, channels) == 0, "buffer channels");
VELMORA_RENDER_ASSERT(offsetof(KVBufferRecord, bandLeft) == VELMORA_CHANNELS_END, "band left");
VELMORA_RENDER_ASSERT(offsetof(KVBufferRecord, bandTop) == VELMORA_CHANNELS_END + 2, "band top");
VELMORA_RENDER_ASSERT(offsetof(KVBufferRecord, extraBuffers) ==
                          (VELMORA_CHANNELS_END + 4 + sizeof(void*) - 1) / sizeof(void*) *
                              sizeof(void*),
                      "extra buffers");
VELMORA_RENDER_ASSERT(sizeof(KVBufferRecord) ==
                          offsetof(KVBufferRecord, extraBuffers) + VELMORA_WORDS(20),
                      "buffer record size");
VELMORA_RENDER_ASSERT(offsetof(KVDrawAllTarget, scale) == 8, "draw-all scale");
VELMORA_RENDER_ASSERT(sizeof(KVDrawAllTarget) == 12, "draw-all target size");

#undef VELMORA_CHANNELS_END
#undef VELMORA_WORDS
#undef VELMORA_SLOT
#undef VELMORA_RENDER_ASSERT
#undef VELMORA_RENDER_ZERO

#endif
