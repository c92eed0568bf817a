/* The stand-in renderer 'rend' 'wmqR': every one of the 43 renderer entries, none of
   which draws a scene. It can ray-trace, but its rays hit nothing; each band it is asked
   for is filled with the ambient colour it was last given (black before that), in every
   channel that is on, and reported finished row by row. */

#include <stdlib.h>

#include "extensions/common/StandInHost.h"
#include "hostapi/RenderRecords.h"

/* Gives the host a complete renderer that accepts a scene and keeps nothing of it but an ambient
   colour. _JXDLLMain opens the host first, then exports the data functions and a table of entries,
   many of which share stubs grouped by parameter list. SetAmbientLight turns the colour into three
   bytes in the renderer's own data, and a later DrawRT paints the band from them. */
#define EXPORT __attribute__((visibility("default")))

/* One renderer's data, allocated by New or Clone and released by Delete. It holds no pointers, so
   copying the struct duplicates it entirely. */
typedef struct PlainRenderer {
    uint8_t rgb[3];
} PlainRenderer;

static StandInHost gHost;

/* The zeroed allocation is what makes a new renderer black until SetAmbientLight runs. A failed
   allocation goes back as null. */
static void* New(void) {
    return calloc(1, sizeof(PlainRenderer));
}

static void* Clone(void* data) {
    PlainRenderer* copy = malloc(sizeof(PlainRenderer));
    if (copy != NULL) *copy = *(const PlainRenderer*)data;
    return copy;
}

static void Delete(void* data) {
    free(data);
}

/* A 16.16 component between 0 and 1.0 as a byte. */
static uint8_t Byte(int32_t component) {
    /* Clamping first keeps the result within a byte and the product below within 32 bits: the
       largest component left is 0xFFFF, which gives about 16.7 million. */
    if (component <= 0) return 0;
    if (component >= 0x10000) return 255;
    /* Adding 0x8000 rounds to the nearest byte: 0x8000 (0.5) gives (8355840 + 32768) >> 16 = 128,
       where truncation would give 127. */
    return (uint8_t)((component * 255 + 0x8000) >> 16);
}

static void SetAmbientLight(void* data, const ShadingColor* color) {
    PlainRenderer* renderer = data;
    renderer->rgb[0] = Byte(color->c1);
    renderer->rgb[1] = Byte(color->c2);
    renderer->rgb[2] = Byte(color->c3);
}

/* Writes one byte per component at every pixel of the band. Null values mean zeros throughout, and
   components from the fourth on get zero too, since values holds three. A width or height of zero
   or less writes nothing. */
static void FillChannel(const KVChannelDescriptor* channel, int16_t width, int16_t height,
                        const uint8_t* values) {
    /* A channel that is off has a null base, so it must be skipped before an address is formed
       from it. */
    if (channel->base == NULL) return;
    for (int16_t row = 0; row < height; ++row)
        for (int16_t column = 0; column < width; ++column)
            for (int16_t component = 0; component < channel->components; ++component) {
                /* The steps count bits, hence the division by 8 below. With steps of 1024, 32 and
                   8, row 1, column 2, component 1 lies at bit 1024 + 64 + 8 = 1096, which is byte
                   137. The 64-bit casts keep large row offsets from overflowing. */
                int64_t bit = (int64_t)row * channel->rowStep +
                              (int64_t)column * channel->pixelStep +
                              (int64_t)component * channel->componentStep;
                channel->base[bit / 8] = values != NULL && component < 3 ? values[component] : 0;
            }
}

/* Paints the whole band before the first progress report. It allocates nothing, so a progress call
   that does not return leaves nothing to release. */
static void DrawRT(void* data, int16_t width, int16_t height, const ShadingFixed area[4],
                   KVBufferRecord* buffers, KVBandProgressProc progress, void* record) {
    const PlainRenderer* renderer = data;
    (void)area;
    FillChannel(&buffers->channels[KVChannelColor], width, height, renderer->rgb);
    /* The channels from KVChannelDepth on are cleared to zero; the ambient bytes go to the colour
       channel alone. */
    for (int position = KVChannelDepth; position < KVChannelCount; ++position)
        FillChannel(&buffers->channels[position], width, height, NULL);
    /* The reports count finished rows, so a band of 3 rows reports 1, 2, 3. */
    if (progress != NULL)
        for (int32_t rows = 1; rows <= height; ++rows) progress(rows, record);
}

static uint8_t RayTrace(void* data, const ShadingFixed point[2], KVRayTraceRecord* record) {
    (void)data, (void)point, (void)record;
    /* Zero means no hit, and the record stays as the caller passed it. */
    return 0;
}

static uint8_t Collide(void* data, const ShadingVector* start, const ShadingVector* end,
                       ShadingVector* hit, ShadingVector* second, KVInstanceFilterProc filter) {
    (void)data, (void)start, (void)end, (void)hit, (void)second, (void)filter;
    /* Both output vectors stay unwritten and the filter is not asked. */
    return 0;
}

static uint8_t Yes(void* data) {
    (void)data;
    return 1;
}

static uint8_t No(void* data) {
    (void)data;
    return 0;
}

static int32_t NoTime(void* data) {
    (void)data;
    return 0;
}

static uint16_t NoFlags(void* data) {
    (void)data;
    return 0;
}

static intptr_t PreDraw(void* data, int32_t zero, const RenderRect* area, const ShadingFixed* zoom,
                        int32_t mode, int32_t flag) {
    (void)data, (void)zero, (void)area, (void)zoom, (void)mode, (void)flag;
    /* PostDraw is bound to TakeHandle, which ignores the handle, so zero needs no cleanup. */
    return 0;
}

static intptr_t PreZCache(void* data, int32_t zero, const RenderRect* area,
                          const ShadingFixed* zoom, int32_t mode) {
    (void)data, (void)zero, (void)area, (void)zoom, (void)mode;
    return 0;
}

/* The entries that only take note of what the scene is: this renderer keeps none of it. */
static void TakePointer(void* data, void* pointer) {
    (void)data, (void)pointer;
}

static void TakeEnvironment(void* data, KVRenderEnvironment* environment) {
    (void)data, (void)environment;
}

static void TakeArea(void* data, const RenderRect* area) {
    (void)data, (void)area;
}

static void TakeBox(void* data, const ShadingFixed box[4]) {
    (void)data, (void)box;
}

static void TakePointerAndWord(void* data, void* pointer, int32_t word) {
    (void)data, (void)pointer, (void)word;
}

static void TakeWord(void* data, int32_t word) {
    (void)data, (void)word;
}

static void TakeHandle(void* data, intptr_t handle) {
    (void)data, (void)handle;
}

static void TakeNothing(void* data) {
    (void)data;
}

/* Takes the rectangle by value where TakeArea takes a pointer, so the two cannot share a stub:
   each parameter list has to match the way the host calls the entry. */
static void TakeRect(void* data, RenderRect rect) {
    (void)data, (void)rect;
}

static void Draw(void* data, void* port, RenderRect area, int32_t mode) {
    (void)data, (void)port, (void)area, (void)mode;
}

static void PrepareDraw(void* data, void* port, void* image, const RenderRect* view,
                        const ShadingFixed origin[2], KVDrawProgressProc progress,
                        void* callerData) {
    (void)data, (void)port, (void)image, (void)view, (void)origin, (void)progress;
    (void)callerData;
}

static void DrawInstance(void* data, intptr_t handle, void* instance, const RenderRect* area,
                         const ShadingFixed* zoom, int32_t mode, uint8_t* result) {
    (void)data, (void)handle, (void)instance, (void)area, (void)zoom, (void)mode, (void)result;
}

static void DrawAll(void* data, const KVDrawAllTarget* target, const ShadingFixed* scale,
                    int32_t pass) {
    (void)data, (void)target, (void)scale, (void)pass;
}

static void SetRTPixelSize(void* data, ShadingFixed horizontal, ShadingFixed vertical) {
    (void)data, (void)horizontal, (void)vertical;
}

static void Register(const char* entry, KVEntry function) {
    StandInExport(&gHost, "rend", "wmqR", entry, function);
}

EXPORT void _JXDLLMain(KVGetHostEntryProc getHostEntry, void* module,
                       DirectDrawRecord* directDraw) {
    (void)module;
    (void)directDraw;
    /* Must come before the first Register call, which exports through gHost. */
    gHost = StandInHostOpen(getHostEntry);
    Register("ExternComponentNew", (KVEntry)New);
    Register("ExternComponentClone", (KVEntry)Clone);
    Register("ExternComponentDelete", (KVEntry)Delete);
    /* The cast to KVEntry hides each function's real signature from the compiler, so a stub with
       the wrong parameter list would still build. Check the signature by hand when changing a row. */
    const struct {
        const char* name;
        KVEntry function;
    } entries[] = {
        {"XRendererSetUniverseTree", (KVEntry)TakePointer},
        {"XRendererSetCamera", (KVEntry)TakePointer},
        {"XRendererSetBackdrop", (KVEntry)TakeEnvironment},
        {"XRendererSetBackground", (KVEntry)TakeEnvironment},
        {"XRendererSetAtmosphere", (KVEntry)TakeEnvironment},
        {"XRendererAddLightSource", (KVEntry)TakePointer},
        {"XRendererRemoveLightSource", (KVEntry)TakePointer},
        {"XRendererLightSourceModified", (KVEntry)TakePointer},
        {"XRendererAddInstance", (KVEntry)TakePointer},
        {"XRendererRemoveInstance", (KVEntry)TakePointer},
        {"XRendererInstanceModified", (KVEntry)TakePointerAndWord},
        {"XRendererDraw", (KVEntry)Draw},
        {"XRendererInvalAllFCaches", (KVEntry)TakeWord},
        {"XRendererPreDraw", (KVEntry)PreDraw},
        {"XRendererPostDraw", (KVEntry)TakeHandle},
        {"XRendererDrawGridLine", (KVEntry)TakeNothing},
        {"XRendererPreZCache", (KVEntry)PreZCache},
        {"XRendererPostZCache", (KVEntry)TakeHandle},
        {"XRendererGetZBDoesFlags", (KVEntry)NoFlags},
        {"XRendererGetNumZBs", (KVEntry)TakeNothing},
        {"XRendererCopyMainToCache", (KVEntry)TakeNothing},
        {"XRendererGetZBNames", (KVEntry)TakeNothing},
        {"XRendererRayTrace", (KVEntry)RayTrace},
        {"XRendererCollide", (KVEntry)Collide},
        {"XRendererDrawRT", (KVEntry)DrawRT},
        {"XRendererPrepareDraw", (KVEntry)PrepareDraw},
        {"XRendererZBufferClear", (KVEntry)TakeArea},
        {"XRendererDrawInstance", (KVEntry)DrawInstance},
        {"XRendererInvalZCache", (KVEntry)TakeNothing},
        {"XRendererValidateSizes", (KVEntry)TakeRect},
        {"XRendererDrawAll", (KVEntry)DrawAll},
        {"XRendererCanRayTrace", (KVEntry)Yes},
        {"XRendererCanZBuffer", (KVEntry)No},
        {"XRendererCanLineArt", (KVEntry)TakeNothing},
        {"XRendererCanGBMask", (KVEntry)No},
        {"XRendererCanGBOther", (KVEntry)No},
        {"XRendererSetAmbientLight", (KVEntry)SetAmbientLight},
        {"XRendererSetRenderBounds", (KVEntry)TakeBox},
        {"XRendererDehydrate", (KVEntry)TakeWord},
        {"XRendererGetPreprocessTime", (KVEntry)NoTime},
        {"XRendererSetZBClipFurther", (KVEntry)TakeRect},
        {"XRendererSetRTPixelSize", (KVEntry)SetRTPixelSize},
        {"XRendererGetExtraBufferParameters", (KVEntry)TakeNothing},
    };
    /* Stops the build when a row is dropped or added. It counts rows and does not notice a
       misspelt or repeated name. */
    _Static_assert(sizeof entries / sizeof entries[0] == 43, "every renderer entry");
    for (size_t i = 0; i < sizeof entries / sizeof entries[0]; ++i)
        Register(entries[i].name, entries[i].function);
}
