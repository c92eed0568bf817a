#ifndef VELMORA_TEST_ANIM_LOG_H
#define VELMORA_TEST_ANIM_LOG_H

#include <stdint.h>

/* The call record of the test animation module, which the tests read through the
   module's extra entry "TestCallLog" (a function without arguments answering the
   record) and empty through "TestClearLog". */

enum { kTestAnimLogCapacity = 8192 };

typedef struct TestAnimCall {
    const char* name;     /* the module function, as bound */
    void* timeBased;      /* the host object the handle stands for, or null */
    int32_t n;            /* the parameter number or index, or 0 */
} TestAnimCall;

typedef struct TestAnimLog {
    int32_t count; /* calls made; only the first kTestAnimLogCapacity are kept */
    TestAnimCall calls[kTestAnimLogCapacity];
} TestAnimLog;

typedef const TestAnimLog* (*TestCallLogProc)(void);
typedef void (*TestClearLogProc)(void);

#endif
