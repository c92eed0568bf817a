/* The C test extension: family 'tfam' with component 'tcmp', which has every entry of a
   component with parameters, and component 'tcm2', which makes and deletes its data
   only, so that its data is its parameter buffer. Both have a parameter of every type
   (TestParamValues.h). Handling the event 'fail' raises a failure inside a catch frame of
   its own, notes it and raises it on to the host. */

#include <stdlib.h>
#include <string.h>

#include "extensions/common/StandInHost.h"
#include "extensions/params/TestParamValues.h"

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

static StandInHost gHost;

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
    CatchFrameRecord** top = gHost.topHandler();
    frame.previous = *top;
    *top = &frame;
    if (gHost.setjmp(&frame) == 0) {
        gHost.failure(-36, 0x12345);
        *top = frame.previous; /* not reached */
        return;
    }
    /* The raise took the frame off the chain; note the failure and pass it on. */
    test->caughtCode = frame.code;
    gHost.failure(frame.code, frame.message);
}

EXPORT void _JXDLLMain(KVGetHostEntryProc getHostEntry, void* module,
                       DirectDrawRecord* directDraw) {
    (void)module;
    (void)directDraw;
    gHost = StandInHostOpen(getHostEntry);

    gHost.exportEntry((KVEntry)NewData, "tfam$tcmp$ExternComponentNew");
    gHost.exportEntry((KVEntry)CloneData, "tfam$tcmp$ExternComponentClone");
    gHost.exportEntry((KVEntry)DeleteData, "tfam$tcmp$ExternComponentDelete");
    gHost.exportEntry((KVEntry)Initialize, "tfam$tcmp$Initialize");
    gHost.exportEntry((KVEntry)Terminate, "tfam$tcmp$Terminate");
    gHost.exportEntry((KVEntry)GetResID, "tfam$tcmp$XCodeGetResID");
    gHost.exportEntry((KVEntry)GetParamsBuffer, "tfam$tcmp$XCodeGetParamsBuffer");
    gHost.exportEntry((KVEntry)Inval, "tfam$tcmp$XCodeInval");
    gHost.exportEntry((KVEntry)HandleEvent, "tfam$tcmp$XCodeHandleEvent");
    gHost.exportEntry((KVEntry)SetTimeBased, "tfam$tcmp$XCodeSetTimeBased");
    gHost.exportEntry((KVEntry)NewPlainData, "tfam$tcm2$ExternComponentNew");
    gHost.exportEntry((KVEntry)DeleteData, "tfam$tcm2$ExternComponentDelete");
}
