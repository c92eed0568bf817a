#ifndef VELMORA_HOSTAPI_DIRECT_DRAW_RECORD_H
#define VELMORA_HOSTAPI_DIRECT_DRAW_RECORD_H

#include <stddef.h>

/* The display-drawing record handed to C extensions, with its fields widened to pointer
   size. Extensions receive null when the display-drawing library is absent. */
typedef struct DirectDrawRecord {
    void* primaryDisplay;
    void* acceleratedDisplay;
    void* frameWindow;
    void* directDrawCreate;
    void* directDrawEnumerate;
} DirectDrawRecord;

#ifdef __cplusplus
#define VELMORA_DDRAW_ASSERT static_assert
#else
#define VELMORA_DDRAW_ASSERT _Static_assert
#endif
VELMORA_DDRAW_ASSERT(offsetof(DirectDrawRecord, frameWindow) == 2 * sizeof(void*), "window");
VELMORA_DDRAW_ASSERT(sizeof(DirectDrawRecord) == 5 * sizeof(void*), "record size");
#undef VELMORA_DDRAW_ASSERT

#endif
