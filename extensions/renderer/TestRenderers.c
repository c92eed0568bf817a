/* The test renderers of TestRendererLog.h. Every call is recorded; the answers are those
   the test last set. */

#include <stdlib.h>
#include <string.h>

#include "extensions/common/StandInHost.h"
#include "extensions/renderer/TestRendererLog.h"

/* Exports three renderer components that log how the host calls them and return what a test has
   asked for. The log and the answers are single globals shared by all renderers in the library, so
   calls from different instances land in one sequence. A test calls TestRendererReset to clear the
   log and choose answers, lets the host drive the renderers, then reads the log through
   TestRendererCalls. The entries pass through Note first and then copy the arguments that need
   more room than one log row offers. */
#define EXPORT __attribute__((visibility("default")))

/* The flag separates 'zbuf' data from the rest, which lets both components share the same entry
   functions. */
typedef struct TestRenderer {
    uint8_t zBufferOnly;
} TestRenderer;

static StandInHost gHost;
static TestRendererLog gLog;
static TestRendererAnswers gAnswers;

/* Appends one row to the log. The strings and pointers are stored as addresses without copying, so
   a logged pointer may outlive its object and is fit for comparison, not for reading through. */
static void Note(const char* entry, intptr_t number, const void* pointer) {
    /* The count rises even when the log is full: after 130 calls it is 130 while the last row kept
       is calls[127]. Readers must bound their index by the capacity as well. */
    int32_t index = gLog.count++;
    if (index >= kTestRendererLogCapacity) return;
    gLog.calls[index].entry = entry;
    gLog.calls[index].number = number;
    gLog.calls[index].pointer = pointer;
}

static void* NewRecording(void) {
    return calloc(1, sizeof(TestRenderer));
}

static void* NewZBuffer(void) {
    TestRenderer* renderer = calloc(1, sizeof(TestRenderer));
    if (renderer != NULL) renderer->zBufferOnly = 1;
    return renderer;
}

/* Copies the flag along, so a cloned 'zbuf' renderer still answers as one. */
static void* Clone(void* data) {
    TestRenderer* copy = malloc(sizeof(TestRenderer));
    if (copy != NULL) *copy = *(const TestRenderer*)data;
    return copy;
}

static void Delete(void* data) {
    free(data);
}

/* The name serves as both function name and logged text, and ENTRY below builds the exported name
   from it too, so the log and the export cannot drift apart. The type parameter keeps each
   signature as the host calls it. */
#define NOTE_POINTER(name, type)                 \
    static void name(void* data, type pointer) { \
        (void)data;                              \
        Note(#name, 0, pointer);                 \
    }
NOTE_POINTER(SetUniverseTree, void*)
NOTE_POINTER(SetCamera, void*)
NOTE_POINTER(SetBackdrop, KVRenderEnvironment*)
NOTE_POINTER(SetBackground, KVRenderEnvironment*)
NOTE_POINTER(SetAtmosphere, KVRenderEnvironment*)
NOTE_POINTER(AddLightSource, void*)
NOTE_POINTER(RemoveLightSource, void*)
NOTE_POINTER(LightSourceModified, void*)
NOTE_POINTER(AddInstance, void*)
NOTE_POINTER(RemoveInstance, void*)
NOTE_POINTER(ZBufferClear, const RenderRect*)
NOTE_POINTER(SetAmbientLight, const ShadingColor*)
NOTE_POINTER(SetRenderBounds, const ShadingFixed*)

#define NOTE_WORD(name, type)                 \
    static void name(void* data, type word) { \
        (void)data;                           \
        Note(#name, (intptr_t)word, NULL);    \
    }
NOTE_WORD(InvalAllFCaches, int32_t)
NOTE_WORD(PostDraw, intptr_t)
NOTE_WORD(PostZCache, intptr_t)
NOTE_WORD(Dehydrate, int32_t)

#define NOTE_NOTHING(name)         \
    static void name(void* data) { \
        (void)data;                \
        Note(#name, 0, NULL);      \
    }
NOTE_NOTHING(DrawGridLine)
NOTE_NOTHING(GetNumZBs)
NOTE_NOTHING(CopyMainToCache)
NOTE_NOTHING(GetZBNames)
NOTE_NOTHING(InvalZCache)
NOTE_NOTHING(CanLineArt)
NOTE_NOTHING(GetExtraBufferParameters)

static void InstanceModified(void* data, void* instance, int32_t what) {
    (void)data;
    Note("InstanceModified", what, instance);
}

static void Draw(void* data, void* port, RenderRect area, int32_t mode) {
    (void)data, (void)area;
    Note("Draw", mode, port);
}

static intptr_t PreDraw(void* data, int32_t zero, const RenderRect* area, const ShadingFixed* zoom,
                        int32_t mode, int32_t flag) {
    (void)data, (void)zero, (void)zoom, (void)flag;
    Note("PreDraw", mode, area);
    /* The same handle should come back through PostDraw, which logs it as its number, so a test
       can match the pair. */
    return gAnswers.handle;
}

static intptr_t PreZCache(void* data, int32_t zero, const RenderRect* area,
                          const ShadingFixed* zoom, int32_t mode) {
    (void)data, (void)zero, (void)zoom;
    Note("PreZCache", mode, area);
    return gAnswers.handle;
}

static uint16_t GetZBDoesFlags(void* data) {
    (void)data;
    Note("GetZBDoesFlags", 0, NULL);
    return gAnswers.zbFlags;
}

static uint8_t RayTrace(void* data, const ShadingFixed point[2], KVRayTraceRecord* record) {
    (void)data;
    Note("RayTrace", 0, record);
    /* The size is taken from the log's array because point is a pointer here and its sizeof would
       be that of an address. */
    memcpy(gLog.rayPoint, point, sizeof gLog.rayPoint);
    /* Copied as it arrived; the record is not changed, even when the answer is a hit. */
    gLog.ray = *record;
    return gAnswers.rayHits;
}

static uint8_t Collide(void* data, const ShadingVector* start, const ShadingVector* end,
                       ShadingVector* hit, ShadingVector* second, KVInstanceFilterProc filter) {
    (void)data, (void)second;
    Note("Collide", 0, start);
    gLog.collideEnd = *end;
    /* Set on every call, so that -1 can tell a filter that was not asked from one that answered 0. */
    gLog.filterAnswer = -1;
    if (filter != NULL && gAnswers.collideAsks != NULL)
        gLog.filterAnswer = filter(gAnswers.collideAsks);
    /* A hit is placed at the end of the segment. The second vector is left unwritten. */
    if (gAnswers.rayHits) *hit = *end;
    return gAnswers.rayHits;
}

/* Reports every row; the band's own frame, when it has one, ends at the first failure. */
static void ReportRows(int16_t height, KVBandProgressProc progress, void* record) {
    for (int32_t rows = 1; rows <= height; ++rows) {
        progress(rows, record);
        /* Counted after the call returns, so a failure raised in row 3 leaves 2 added. The count
           runs on over several bands until TestRendererReset. */
        gLog.rowsReported++;
    }
}

/* Runs the reports under a catch frame linked into the host's handler chain. If row 3 of 5 raises,
   two rows are counted, the failure's code is kept and the band returns normally. */
static void ReportRowsCatching(int16_t height, KVBandProgressProc progress, void* record) {
    CatchFrameRecord frame;
    memset(&frame, 0, sizeof frame);
    CatchFrameRecord** top = gHost.topHandler();
    /* The old top must be saved before the frame replaces it, or the handlers outside this band
       would be lost. */
    frame.previous = *top;
    *top = &frame;
    /* Returns 0 when the frame is set up; a raise inside ReportRows comes back here with another
       value and falls through to the code below. */
    if (gHost.setjmp(&frame) == 0) {
        /* On the normal path the frame has to be unlinked by hand, since it lives on this
           function's stack and would dangle in the chain after the return. */
        ReportRows(height, progress, record);
        *top = frame.previous;
        return;
    }
    /* The raise took the frame off the chain. */
    gLog.caughtCode = frame.code;
}

/* Records the band without painting it. All arguments are stored before the first report, because
   a failure in progress may leave this function early. */
static void DrawRT(void* data, int16_t width, int16_t height, const ShadingFixed area[4],
                   KVBufferRecord* buffers, KVBandProgressProc progress, void* record) {
    (void)data;
    Note("DrawRT", width, buffers);
    gLog.bandWidth = width;
    gLog.bandHeight = height;
    memcpy(gLog.bandArea, area, sizeof gLog.bandArea);
    gLog.buffers = *buffers;
    if (gAnswers.catchInBand)
        ReportRowsCatching(height, progress, record);
    else
        ReportRows(height, progress, record);
}

static void PrepareDraw(void* data, void* port, void* image, const RenderRect* view,
                        const ShadingFixed origin[2], KVDrawProgressProc progress,
                        void* callerData) {
    (void)data, (void)port, (void)view;
    Note("PrepareDraw", 0, image);
    memcpy(gLog.origin, origin, sizeof gLog.origin);
    /* One report is enough to show that the callback and its data arrive; it comes last so the
       record is already complete. */
    if (progress != NULL) progress(1, 2, callerData);
}

static void DrawInstance(void* data, intptr_t handle, void* instance, const RenderRect* area,
                         const ShadingFixed* zoom, int32_t mode, uint8_t* result) {
    (void)data, (void)area, (void)zoom, (void)mode;
    Note("DrawInstance", handle, instance);
    if (result != NULL) *result = 1;
}

/* The rectangle arrives by value, so there is no caller's address to log. */
static void ValidateSizes(void* data, RenderRect view) {
    (void)data, (void)view;
    Note("ValidateSizes", 0, NULL);
}

static void SetZBClipFurther(void* data, RenderRect area) {
    (void)data, (void)area;
    Note("SetZBClipFurther", 0, NULL);
}

static void DrawAll(void* data, const KVDrawAllTarget* target, const ShadingFixed* scale,
                    int32_t pass) {
    (void)data;
    Note("DrawAll", pass, target);
    /* Target and scale are copied out, so they stay readable after the caller's own go away.
       Neither may be null. */
    gLog.drawAllTarget = *target;
    gLog.drawAllScale = *scale;
}

/* The call is logged under the same name for 'reco' and 'zbuf'; the flag in the data alone decides
   whether the test's answer applies. */
static uint8_t CanRayTrace(void* data) {
    Note("CanRayTrace", 0, NULL);
    return ((const TestRenderer*)data)->zBufferOnly ? 0 : gAnswers.canRayTrace;
}

static uint8_t CanZBuffer(void* data) {
    Note("CanZBuffer", 0, NULL);
    return ((const TestRenderer*)data)->zBufferOnly ? 1 : gAnswers.canZBuffer;
}

static uint8_t CanGBMask(void* data) {
    (void)data;
    Note("CanGBMask", 0, NULL);
    return gAnswers.canGBMask;
}

static uint8_t CanGBOther(void* data) {
    (void)data;
    Note("CanGBOther", 0, NULL);
    return gAnswers.canGBOther;
}

static int32_t GetPreprocessTime(void* data) {
    (void)data;
    Note("GetPreprocessTime", 0, NULL);
    return gAnswers.preprocessTime;
}

static void SetRTPixelSize(void* data, ShadingFixed horizontal, ShadingFixed vertical) {
    (void)data, (void)vertical;
    Note("SetRTPixelSize", horizontal, NULL);
}

/* Hands out the live log, not a snapshot: later calls and resets show through the same pointer. */
EXPORT const TestRendererLog* TestRendererCalls(void) {
    return &gLog;
}

/* The answers are copied, so the caller's struct may go, but the instance in collideAsks must stay
   valid while Collide can use it. */
EXPORT void TestRendererReset(const TestRendererAnswers* answers) {
    memset(&gLog, 0, sizeof gLog);
    if (answers != NULL)
        gAnswers = *answers;
    else
        memset(&gAnswers, 0, sizeof gAnswers);
}

typedef struct NamedEntry {
    const char* name;
    KVEntry function;
} NamedEntry;

#define ENTRY(name) \
    { "XRenderer" #name, (KVEntry)name }
/* Entries shared by 'reco' and 'zbuf'; a row added here reaches both, while one in kOtherEntries
   reaches 'reco' alone. */
static const NamedEntry kSetUpEntries[] = {
    ENTRY(SetUniverseTree), ENTRY(SetCamera),       ENTRY(SetBackdrop),     ENTRY(SetBackground),
    ENTRY(SetAtmosphere),   ENTRY(SetRenderBounds), ENTRY(SetAmbientLight), ENTRY(CanRayTrace),
    ENTRY(CanZBuffer),      ENTRY(PrepareDraw),     ENTRY(DrawAll),
};
static const NamedEntry kOtherEntries[] = {
    ENTRY(AddLightSource),
    ENTRY(RemoveLightSource),
    ENTRY(LightSourceModified),
    ENTRY(AddInstance),
    ENTRY(RemoveInstance),
    ENTRY(InstanceModified),
    ENTRY(Draw),
    ENTRY(InvalAllFCaches),
    ENTRY(PreDraw),
    ENTRY(PostDraw),
    ENTRY(DrawGridLine),
    ENTRY(PreZCache),
    ENTRY(PostZCache),
    ENTRY(GetZBDoesFlags),
    ENTRY(GetNumZBs),
    ENTRY(CopyMainToCache),
    ENTRY(GetZBNames),
    ENTRY(RayTrace),
    ENTRY(Collide),
    ENTRY(DrawRT),
    ENTRY(ZBufferClear),
    ENTRY(DrawInstance),
    ENTRY(InvalZCache),
    ENTRY(ValidateSizes),
    ENTRY(CanLineArt),
    ENTRY(CanGBMask),
    ENTRY(CanGBOther),
    ENTRY(Dehydrate),
    ENTRY(GetPreprocessTime),
    ENTRY(SetZBClipFurther),
    ENTRY(SetRTPixelSize),
    ENTRY(GetExtraBufferParameters),
};
#undef ENTRY
/* Holds the two tables together to the full set, now 11 + 32. Moving a row between them keeps the
   sum. */
_Static_assert(sizeof kSetUpEntries / sizeof kSetUpEntries[0] +
                       sizeof kOtherEntries / sizeof kOtherEntries[0] ==
                   43,
               "every renderer entry");

static void Register(const char* component, const char* entry, KVEntry function) {
    StandInExport(&gHost, "rend", component, entry, function);
}

static void RegisterAll(const char* component, const NamedEntry* entries, size_t count) {
    for (size_t i = 0; i < count; ++i) Register(component, entries[i].name, entries[i].function);
}

/* Clone and Delete fit both components because each constructor allocates a TestRenderer. */
static void RegisterData(const char* component, KVEntry newData) {
    Register(component, "ExternComponentNew", newData);
    Register(component, "ExternComponentClone", (KVEntry)Clone);
    Register(component, "ExternComponentDelete", (KVEntry)Delete);
}

/* Works on true arrays only; inside RegisterAll the table is a pointer, which is why the count is
   passed in. */
#define COUNT(entries) (sizeof entries / sizeof entries[0])

EXPORT void _JXDLLMain(KVGetHostEntryProc getHostEntry, void* module,
                       DirectDrawRecord* directDraw) {
    (void)module;
    (void)directDraw;
    /* Comes first because Register exports through gHost, and DrawRT later uses its handler chain
       and setjmp. */
    gHost = StandInHostOpen(getHostEntry);
    RegisterData("reco", (KVEntry)NewRecording);
    RegisterAll("reco", kSetUpEntries, COUNT(kSetUpEntries));
    RegisterAll("reco", kOtherEntries, COUNT(kOtherEntries));
    RegisterData("zbuf", (KVEntry)NewZBuffer);
    RegisterAll("zbuf", kSetUpEntries, COUNT(kSetUpEntries));
    /* 'bare' can be made and deleted but has no clone and no renderer entries. */
    Register("bare", "ExternComponentNew", (KVEntry)NewRecording);
    Register("bare", "ExternComponentDelete", (KVEntry)Delete);
}
