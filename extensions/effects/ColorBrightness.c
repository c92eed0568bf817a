/* The default ambient light ('ambi' 'cobr'): its colour scaled by its brightness. Its data
   is its parameter buffer. */

#include <stdlib.h>

#include "extensions/common/StandInHost.h"
#include "hostapi/ParamBuffer.h"
#include "hostapi/RenderEffectEntries.h"

#define EXPORT __attribute__((visibility("default")))

enum { kOne = 0x10000 };

/* In the order of its parameter map. */
typedef struct AmbientParams {
    KVParamColor colour; /* 'colo' */
    int32_t brightness;  /* 'brig' */
} AmbientParams;

/* Starts as white at about a fifth of full brightness: kOne / 5 is 13107, so GetColor answers
   13107 in the first three components. The model and c4 stay 0 from calloc. */
static void* NewAmbient(void) {
    AmbientParams* params = calloc(1, sizeof(AmbientParams));
    if (params == NULL) return NULL;
    params->colour.c1 = kOne;
    params->colour.c2 = kOne;
    params->colour.c3 = kOne;
    params->brightness = kOne / 5;
    return params;
}

static void DeleteAmbient(void* data) {
    free(data);
}

/* A 16.16 component times a 16.16 factor, kept within 0 .. 1.0. */
static int32_t Scaled(int32_t component, int32_t factor) {
    /* The product of two 16.16 values needs 64 bits before the shift. 0xC000 (0.75) times 0x20000
       (2.0) gives 0x18000, which is then cut to 0x10000. */
    int64_t product = ((int64_t)component * factor) >> 16;
    if (product < 0) return 0;
    return product > kOne ? kOne : (int32_t)product;
}

/* The model is passed on unchanged; the brightness applies to all four components, c4 too. */
static void GetColor(void* data, ShadingColor* out) {
    const AmbientParams* params = data;
    out->model = params->colour.model;
    out->c1 = Scaled(params->colour.c1, params->brightness);
    out->c2 = Scaled(params->colour.c2, params->brightness);
    out->c3 = Scaled(params->colour.c3, params->brightness);
    out->c4 = Scaled(params->colour.c4, params->brightness);
}

EXPORT void _JXDLLMain(KVGetHostEntryProc getHostEntry, void* module,
                       DirectDrawRecord* directDraw) {
    (void)module;
    (void)directDraw;
    /* A local is enough here, as no entry calls the host after registration. */
    StandInHost host = StandInHostOpen(getHostEntry);
    host.exportEntry((KVEntry)NewAmbient, "ambi$cobr$ExternComponentNew");
    host.exportEntry((KVEntry)DeleteAmbient, "ambi$cobr$ExternComponentDelete");
    host.exportEntry((KVEntry)GetColor, "ambi$cobr$XAmbientGetColor");
}
