/* The checker shader element ('shdr' 'chkr'): two colours in squares over (u, v), so many
   squares to a unit of u and of v as its scale says. It binds only "XShGetColor"; its
   values and bump are the host's defaults. Its data is its parameter buffer.

   Built with CHECKER_VARIANTS it registers the variants of CheckerVariants.h instead. */

#include <stdlib.h>
#include <string.h>

#include "extensions/common/StandInHost.h"
#include "hostapi/ParamBuffer.h"
#include "hostapi/ShaderEntries.h"
#ifdef CHECKER_VARIANTS
#include "extensions/checker/CheckerVariants.h"
#endif

#define EXPORT __attribute__((visibility("default")))

enum { kOne = 0x10000 };

/* In the order of its parameter map. */
typedef struct CheckerParams {
    KVParamColor first;  /* 'col1' */
    KVParamColor second; /* 'col2' */
    int32_t scale;       /* 'scal' */
} CheckerParams;

static StandInHost gHost;

static KVParamColor Grey(int32_t level) {
    KVParamColor colour = {0, level, level, level, 0};
    return colour;
}

static void* NewChecker(void) {
    CheckerParams* params = calloc(1, sizeof(CheckerParams));
    if (params == NULL) return NULL;
    params->first = Grey(kOne);
    params->second = Grey(0);
    params->scale = 8 * kOne;
    return params;
}

static void DeleteChecker(void* data) {
    free(data);
}

/* The square of a 16.16 coordinate at a 16.16 scale, rounded down. */
static int64_t Square(int32_t coordinate, int32_t scale) {
    int64_t product = (int64_t)coordinate * scale;
    return product >= 0 ? product / ((int64_t)1 << 32)
                        : -((-product + ((int64_t)1 << 32) - 1) / ((int64_t)1 << 32));
}

static int IsFirst(const CheckerParams* params, const ShadingHit* hit) {
    return ((Square(hit->u, params->scale) + Square(hit->v, params->scale)) & 1) == 0;
}

static void GetColor(void* data, ShadingColor* color, ShadingRequest* request,
                     ShadingShapePublic* shape) {
    (void)shape;
    const CheckerParams* params = data;
    const KVParamColor* chosen = IsFirst(params, request->hit) ? &params->first : &params->second;
    memcpy(color, chosen, sizeof *color);
}

static void Register(const char* component, const char* entry, KVEntry function) {
    StandInExport(&gHost, "shdr", component, entry, function);
}

static void RegisterChecker(const char* component) {
    Register(component, "ExternComponentNew", (KVEntry)NewChecker);
    Register(component, "ExternComponentDelete", (KVEntry)DeleteChecker);
    Register(component, "XShGetColor", (KVEntry)GetColor);
}

#ifdef CHECKER_VARIANTS
static CheckerVariantsState gState;

EXPORT CheckerVariantsState* CheckerVariantsStateOf(void) {
    return &gState;
}

/* 1.0 on the first colour's squares, 0 on the others. */
static void GetValue(void* data, ShadingFixed* value, ShadingRequest* request,
                     ShadingShapePublic* shape) {
    (void)shape;
    *value = IsFirst(data, request->hit) ? kOne : 0;
}

/* The checker colour into channels 1 and 2, whatever the coverage. */
static void DoShade(void* data, ShadingRequest* request, ShadingShapePublic* shape) {
    GetColor(data, &request->channels->color, request, shape);
    GetColor(data, &request->channels->specular, request, shape);
}

static void Inval(void* data) {
    (void)data;
    ++gState.invalidations;
}

static uint8_t IsEqualTo(void* data, void* other) {
    (void)data;
    (void)other;
    ++gState.equalityCalls;
    return 1;
}

static uint8_t DependsOnShElem(void* data) {
    (void)data;
    return 1;
}

static ShadingFlags* GetShadingFlags(void* data, ShadingFlags* flags) {
    (void)data;
    flags->constant = 0;
    flags->needsUDirection = 1;
    flags->needsVDirection = 1;
    return flags;
}

static void FailingColor(void* data, ShadingColor* color, ShadingRequest* request,
                         ShadingShapePublic* shape) {
    if (gState.failure != 0) gHost.failure(gState.failure, gState.failureMessage);
    GetColor(data, color, request, shape);
}

static void RegisterFull(const char* component) {
    Register(component, "ExternComponentNew", (KVEntry)NewChecker);
    Register(component, "ExternComponentDelete", (KVEntry)DeleteChecker);
    Register(component, "XShInval", (KVEntry)Inval);
    Register(component, "XShIsEqualTo", (KVEntry)IsEqualTo);
    Register(component, "XShDependsOnShElem", (KVEntry)DependsOnShElem);
    Register(component, "XShGetColor", (KVEntry)FailingColor);
    Register(component, "XShGetShadingFlags", (KVEntry)GetShadingFlags);
}

static void RegisterVariants(void) {
    Register("chkV", "ExternComponentNew", (KVEntry)NewChecker);
    Register("chkV", "ExternComponentDelete", (KVEntry)DeleteChecker);
    Register("chkV", "XShGetQuickFixValue", (KVEntry)GetValue);
    RegisterChecker("chkD");
    Register("chkD", "XShDoShade", (KVEntry)DoShade);
    RegisterFull("chkA");
    RegisterFull("chkB");
}
#endif

EXPORT void _JXDLLMain(KVGetHostEntryProc getHostEntry, void* module,
                       DirectDrawRecord* directDraw) {
    (void)module;
    (void)directDraw;
    gHost = StandInHostOpen(getHostEntry);
#ifdef CHECKER_VARIANTS
    RegisterVariants();
#else
    RegisterChecker("chkr");
#endif
}
