#ifndef VELMORA_TEST_X3DIO_LOG_H
#define VELMORA_TEST_X3DIO_LOG_H

#include <stdint.h>

/* The call record of the test 3D importers and exporters, C and COM alike. Each library
   keeps its own and offers two functions: "TestX3DIOCallLog" answers the record and
   "TestX3DIOReset" empties it and sets what the components answer from then on (null:
   the defaults, every boolean 1 and nothing raised). */

enum { kTestX3DIOLogCapacity = 64, kTestX3DIOPathCapacity = 64 };

typedef struct TestX3DIOCall {
    uint32_t component;    /* the identifier of the component called */
    const char* operation; /* the entry's name after "X3DIOImporter" or "X3DIOExporter" */
    char path[kTestX3DIOPathCapacity]; /* cut to fit; empty when the call has none */
    void* scene;
    void* top;
    void* image;
    void* resourceFile;   /* the head of the resource chain during the call (C only) */
    int16_t widthOnEntry; /* "PreviewSize": the values found in the out arguments */
    int16_t heightOnEntry;
} TestX3DIOCall;

typedef struct TestX3DIOLog {
    int32_t count; /* calls made; only the first kTestX3DIOLogCapacity are kept */
    TestX3DIOCall calls[kTestX3DIOLogCapacity];
} TestX3DIOLog;

/* Raw answers, so that a host's truth rules can be seen. */
typedef struct TestX3DIOAnswers {
    int32_t prepare; /* "DoPrepare" of importers and exporters */
    int32_t optionDialog;
    int32_t topScene;
    int32_t wantsPreview;
    int16_t previewWidth;
    int16_t previewHeight;
    int32_t diskFirst;
    int32_t diskSecond;
    int16_t importFailure; /* non-zero: "DoImport" raises it, with importMessage (C only) */
    int32_t importMessage;
} TestX3DIOAnswers;

typedef const TestX3DIOLog* (*TestX3DIOCallLogProc)(void);
typedef void (*TestX3DIOResetProc)(const TestX3DIOAnswers* answers);

#endif
