#ifndef VELMORA_TEST_X3DIO_RECORD_H
#define VELMORA_TEST_X3DIO_RECORD_H

#include "extensions/x3dio/TestX3DIOLog.h"

/* The recording that the C and the COM test libraries each carry a copy of. */

/* Notes a call; the entry of the record, or null once the record is full. */
TestX3DIOCall* TestX3DIONote(uint32_t component, const char* operation, const char* path,
                             void* scene, void* top);
const TestX3DIOAnswers* TestX3DIOCurrentAnswers(void);

#endif
