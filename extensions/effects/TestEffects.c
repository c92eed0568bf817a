/* The C test effects, each recording its calls in the library's state:
   - 'atmo' 'tfog': light dimmed by its density ('dens') locally, halved globally; it
     counts its invalidations;
   - 'back' 'colo' and 'tsky': the colour 'colo' (the sky's only above the horizon);
   - 'drop' 'bmap' (a picture named by 'MAPV') and 'tgrd': the colour (u, v, 0);
   - 'post' 'tinv': asks for buffers 1 and 7 (and bit 24, beyond the last buffer);
   - 'post' 'tbar': a filter without the needs entry;
   - 'ambi' 'tamb': no colour entry.
   The data of each is its parameter buffer. */

#include <stdlib.h>
#include <string.h>

#include "extensions/common/StandInHost.h"
#include "extensions/effects/TestEffectsState.h"
#include "hostapi/ParamBuffer.h"

#define EXPORT __attribute__((visibility("default")))

/* One block size for all effects: a parameter map that outgrows 512 bytes would need a larger
   value here. */
enum { kOne = 0x10000, kParamsSize = 512 };

static StandInHost gHost;
static TestEffectsState gState;

EXPORT TestEffectsState* TestEffectsStateOf(void) {
    return &gState;
}

/* Every map's values fit; values start at 0. */
static void* NewParams(void) {
    return calloc(1, kParamsSize);
}

/* The density is the first value of the block, where FogLocal reads it. The default 0x4000 (0.25)
   lets 0xC000, three quarters of the light, through. */
static void* NewFog(void) {
    int32_t* density = NewParams();
    if (density != NULL) *density = kOne / 4;
    return density;
}

/* Does not go through Record, so an invalidation changes neither calls nor lastEntry, and it
   leaves a pending failure for the next recorded entry. */
static void CountInvalidation(void* data) {
    (void)data;
    ++gState.invalidations;
}

static void DeleteParams(void* data) {
    free(data);
}

/* Notes the call first, so it is visible even when it fails. The entry name is kept as a pointer,
   which works because callers pass string literals. */
static void Record(const char* entry, void* data) {
    ++gState.calls;
    gState.lastEntry = entry;
    gState.lastData = data;
    if (gState.failure == 0) return;
    int16_t code = gState.failure;
    /* Cleared before the raise, since control need not come back from it. A failure set by a test
       therefore hits one call, and the next one succeeds. */
    gState.failure = 0;
    gHost.failure(code, gState.failureMessage);
}

/* Multiplies in 64 bits before shifting back to 16.16: 0x8000 (0.5) times 0xC000 (0.75) gives
   0x6000 (0.375). The result is not clamped. */
static int32_t Scaled(int32_t component, int32_t factor) {
    return (int32_t)(((int64_t)component * factor) >> 16);
}

static void ScaleColour(const ShadingColor* in, int32_t factor, ShadingColor* out) {
    out->model = in->model;
    out->c1 = Scaled(in->c1, factor);
    out->c2 = Scaled(in->c2, factor);
    out->c3 = Scaled(in->c3, factor);
    out->c4 = Scaled(in->c4, factor);
}

/* The points are stored before Record, which may raise; in that case they can still be read while
   out has not been written. */
static void FogLocal(void* data, const ShadingVector* from, const ShadingVector* to,
                     const ShadingColor* in, ShadingColor* out) {
    gState.lastFrom = *from;
    gState.lastTo = *to;
    Record("XAtmosphericLocal", data);
    ScaleColour(in, kOne - *(const int32_t*)data, out);
}

/* The origin and direction share the fields that FogLocal uses for its two points, so lastEntry
   tells how to read them. The density is not used: the factor is 0x8000 whatever 'dens' holds. */
static void FogGlobal(void* data, const ShadingVector* origin, const ShadingVector* direction,
                      const ShadingColor* in, ShadingColor* out) {
    gState.lastFrom = *origin;
    gState.lastTo = *direction;
    Record("XAtmosphericGlobal", data);
    ScaleColour(in, kOne / 2, out);
}

/* Copies the start of the parameter block as the colour, so 'colo' must be its first value and
   laid out as a ShadingColor. */
static void ColourInEveryDirection(void* data, const ShadingVector* direction, ShadingColor* out) {
    gState.lastTo = *direction;
    Record("XBgGetDirectionColor", data);
    memcpy(out, data, sizeof *out);
}

/* Recording and a pending failure are left to ColourInEveryDirection, so the sky appears under the
   same entry name. A direction exactly on the horizon (z = 0) counts as below it and gets zero
   components, while the model is kept. */
static void Sky(void* data, const ShadingVector* direction, ShadingColor* out) {
    ColourInEveryDirection(data, direction, out);
    if (direction->z <= 0) out->c1 = out->c2 = out->c3 = out->c4 = 0;
}

/* The sizes come from the state's arrays because the array parameters are really pointers. The box
   is only recorded and does not affect the colour. */
static void PointColour(void* data, const ShadingFixed point[2], const ShadingFixed box[4],
                        ShadingColor* out) {
    memcpy(gState.lastPoint, point, sizeof gState.lastPoint);
    memcpy(gState.lastBox, box, sizeof gState.lastBox);
    Record("XBgGetUVColor", data);
    out->model = 0;
    out->c1 = point[0];
    out->c2 = point[1];
    out->c3 = 0;
    out->c4 = 0;
}

/* Records its arguments and changes no pixels. Only the buffer pointers are copied, so their
   contents must be looked at while the host still keeps them. */
static void Filter(void* data, void* scene, void* picture,
                   void* const buffers[KVPostFilterBufferCount], void* port, void* renderer,
                   void* job) {
    gState.lastScene = scene;
    gState.lastPicture = picture;
    memcpy(gState.lastBuffers, buffers, sizeof gState.lastBuffers);
    gState.lastPort = port;
    gState.lastRenderer = renderer;
    gState.lastJob = job;
    Record("XPostRenderFilterFilter", data);
}

/* The incoming mask is noted before it changes, and its bits are kept: 0x1 on entry becomes
   0x01000083. If Record raises, the mask stays as the host passed it. */
static void GetNeeds(void* data, uint32_t* needs, void* renderer) {
    gState.needsOnEntry = *needs;
    gState.lastRenderer = renderer;
    Record("XPostRenderFilterGetNeeds", data);
    *needs |= (1u << 1) | (1u << 7) | (1u << 24);
}

static void Register(const char* family, const char* component, const char* entry,
                     KVEntry function) {
    StandInExport(&gHost, family, component, entry, function);
}

/* One delete entry fits every maker, as NewFog's block also comes from NewParams. No clone entry
   is registered for these components. */
static void RegisterComponent(const char* family, const char* component, KVEntry make) {
    Register(family, component, "ExternComponentNew", make);
    Register(family, component, "ExternComponentDelete", (KVEntry)DeleteParams);
}

EXPORT void _JXDLLMain(KVGetHostEntryProc getHostEntry, void* module,
                       DirectDrawRecord* directDraw) {
    (void)module;
    (void)directDraw;
    /* Must come first: registration exports through gHost, and Record later raises failures
       through it. */
    gHost = StandInHostOpen(getHostEntry);
    RegisterComponent("atmo", "tfog", (KVEntry)NewFog);
    Register("atmo", "tfog", "XAtmosphericLocal", (KVEntry)FogLocal);
    Register("atmo", "tfog", "XAtmosphericGlobal", (KVEntry)FogGlobal);
    Register("atmo", "tfog", "XCodeInval", (KVEntry)CountInvalidation);
    RegisterComponent("back", "colo", (KVEntry)NewParams);
    Register("back", "colo", "XBgGetDirectionColor", (KVEntry)ColourInEveryDirection);
    RegisterComponent("back", "tsky", (KVEntry)NewParams);
    Register("back", "tsky", "XBgGetDirectionColor", (KVEntry)Sky);
    RegisterComponent("drop", "bmap", (KVEntry)NewParams);
    Register("drop", "bmap", "XBgGetUVColor", (KVEntry)PointColour);
    RegisterComponent("drop", "tgrd", (KVEntry)NewParams);
    Register("drop", "tgrd", "XBgGetUVColor", (KVEntry)PointColour);
    RegisterComponent("post", "tinv", (KVEntry)NewParams);
    Register("post", "tinv", "XPostRenderFilterFilter", (KVEntry)Filter);
    Register("post", "tinv", "XPostRenderFilterGetNeeds", (KVEntry)GetNeeds);
    RegisterComponent("post", "tbar", (KVEntry)NewParams);
    /* Shares Filter with 'tinv', so the recorded entry name is the same for both and only lastData
       tells the instances apart. */
    Register("post", "tbar", "XPostRenderFilterFilter", (KVEntry)Filter);
    RegisterComponent("ambi", "tamb", (KVEntry)NewParams);
}
