/* The C test extension: family 'tfam' with component 'tcmp', which has every entry of a
   component with parameters, and component 'tcm2', which makes and deletes its data
   only, so that its data is its parameter buffer. Both have a parameter of every type
   (TestParamValues.h). Handling the event 'fail' raises a failure inside a catch frame of
   its own, notes it and raises it on to the host. */

#include <stdlib.h>
#include <string.h>

#include "extensions/params/TestParamValues.h"
#include "hostapi/ExtensionEntries.h"

#define EXPORT __attribute__((visibility("default")))

enum { kFailEvent = 0x6661696C /* 'fail' */ };

typedef struct TestData {
    int32_t params[4];
    uint32_t lastEvent;
    int16_t caughtCode;
    int32_t invalidations;
    void* timeBased;
    TestParamBlock block;
} TestData;

static KVDLLsetjmpProc gSetjmp;
static GetGTopHandlerProc gGetTopHandler;
static KVDLLFailureProc gFailure;

static KVEntry HostEntry(KVGetHostEntryProc getHostEntry, const char* name) {
    struct {
        uint8_t reserved[4];
        char name[32];
    } request = {{0}, {0}};
    strncpy(request.name, name, sizeof request.name - 1);
    return getHostEntry((const HostEntryRequest*)&request);
}

static void* NewData(void) {
    TestData* data = calloc(1, sizeof(TestData));
    if (data == NULL) return NULL;
    data->params[0] = 1;
    TestParamBlockInit(&data->block, 1);
    return data;
}

static void* CloneData(void* source) {
    TestData* data = malloc(sizeof(TestData));
    if (data == NULL) return NULL;
    /* Copies every byte, the host's lists and maps included, as a careless extension
       would; only the text buffer is its own. */
    memcpy(data, source, sizeof(TestData));
    data->block.values.cstring = data->block.text;
    return data;
}

/* The plain component's data is its parameter buffer. */
static void* NewPlainData(void) {
    TestParamBlock* block = malloc(sizeof(TestParamBlock));
    if (block != NULL) TestParamBlockInit(block, 2);
    return block;
}

static void DeleteData(void* data) {
    free(data);
}

static void Initialize(void) {}
static void Terminate(void) {}

static int16_t GetResID(void* data) {
    (void)data;
    return 128;
}

static void* GetParamsBuffer(void* data) {
    return &((TestData*)data)->block.values;
}

static void Inval(void* data) {
    ((TestData*)data)->invalidations++;
}

static void SetTimeBased(void* data, void* timeBased) {
    ((TestData*)data)->timeBased = timeBased;
}

static void HandleEvent(void* data, uint32_t controlID) {
    TestData* volatile test = data;
    test->lastEvent = controlID;
    if (controlID != kFailEvent) return;
    CatchFrameRecord frame;
    memset(&frame, 0, sizeof frame);
    CatchFrameRecord** top = gGetTopHandler();
    frame.previous = *top;
    *top = &frame;
    if (gSetjmp(&frame) == 0) {
        gFailure(-36, 0x12345);
        *top = frame.previous; /* not reached */
        return;
    }
    /* The raise took the frame off the chain; note the failure and pass it on. */
    test->caughtCode = frame.code;
    gFailure(frame.code, frame.message);
}

EXPORT void _JXDLLMain(KVGetHostEntryProc getHostEntry, void* module,
                       DirectDrawRecord* directDraw) {
    (void)module;
    (void)directDraw;
    KVDLLExportProc export = (KVDLLExportProc)HostEntry(getHostEntry, "KVDLLExport");
    gSetjmp = (KVDLLsetjmpProc)HostEntry(getHostEntry, "KVDLLsetjmp");
    gGetTopHandler = (GetGTopHandlerProc)HostEntry(getHostEntry, "GetGTopHandler");
    gFailure = (KVDLLFailureProc)HostEntry(getHostEntry, "KVDLLFailure");

    export((KVEntry)NewData, "tfam$tcmp$ExternComponentNew");
    export((KVEntry)CloneData, "tfam$tcmp$ExternComponentClone");
    export((KVEntry)DeleteData, "tfam$tcmp$ExternComponentDelete");
    export((KVEntry)Initialize, "tfam$tcmp$Initialize");
    export((KVEntry)Terminate, "tfam$tcmp$Terminate");
    export((KVEntry)GetResID, "tfam$tcmp$XCodeGetResID");
    export((KVEntry)GetParamsBuffer, "tfam$tcmp$XCodeGetParamsBuffer");
    export((KVEntry)Inval, "tfam$tcmp$XCodeInval");
    export((KVEntry)HandleEvent, "tfam$tcmp$XCodeHandleEvent");
    export((KVEntry)SetTimeBased, "tfam$tcmp$XCodeSetTimeBased");
    export((KVEntry)NewPlainData, "tfam$tcm2$ExternComponentNew");
    export((KVEntry)DeleteData, "tfam$tcm2$ExternComponentDelete");
}
