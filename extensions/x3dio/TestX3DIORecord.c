/*
 * Keeps the call record and the current answers in two static variables, so all components of one
 * library share them. Component entries call TestX3DIONote and then read TestX3DIOCurrentAnswers;
 * the host reads and resets both through the exported functions.
 */
#include "extensions/x3dio/TestX3DIORecord.h"

#include <string.h>

#define EXPORT __attribute__((visibility("default")))

/* A macro, because C does not portably allow one static object to be initialized from another. The
   four ones are the booleans, in member order. */
#define DEFAULT_ANSWERS \
    { 1, 1, 1, 1, 0, 0, 0, 0, 0, 0 }

static const TestX3DIOAnswers kDefaultAnswers = DEFAULT_ANSWERS;
static TestX3DIOLog gLog;
static TestX3DIOAnswers gAnswers = DEFAULT_ANSWERS;

TestX3DIOCall* TestX3DIONote(uint32_t component, const char* operation, const char* path,
                             void* scene, void* top) {
    /* The count goes on past the capacity: the 65th call gets index 64 and no entry, yet the count
       becomes 65. */
    int32_t at = gLog.count++;
    if (at >= kTestX3DIOLogCapacity) return NULL;
    TestX3DIOCall* call = &gLog.calls[at];
    memset(call, 0, sizeof *call);
    call->component = component;
    call->operation = operation;
    /* The entry was zeroed and the last byte is left alone, so a path of 70 characters is cut to
       63 and still terminated. */
    if (path != NULL) strncpy(call->path, path, sizeof call->path - 1);
    call->scene = scene;
    call->top = top;
    return call;
}

const TestX3DIOAnswers* TestX3DIOCurrentAnswers(void) {
    return &gAnswers;
}

EXPORT const TestX3DIOLog* TestX3DIOCallLog(void) {
    return &gLog;
}

EXPORT void TestX3DIOReset(const TestX3DIOAnswers* answers) {
    memset(&gLog, 0, sizeof gLog);
    gAnswers = answers != NULL ? *answers : kDefaultAnswers;
}
