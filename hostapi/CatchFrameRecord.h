#ifndef VELMORA_HOSTAPI_CATCH_FRAME_RECORD_H
#define VELMORA_HOSTAPI_CATCH_FRAME_RECORD_H

#include <stddef.h>
#include <stdint.h>

/* A catch frame as host and extension code share it. An extension links a frame into the
   chain whose head GetGTopHandler answers (previous = *GetGTopHandler(), then
   *GetGTopHandler() = frame), saves its context with KVDLLsetjmp and reads the code and
   message after KVDLLFailure resumed it. The host's own frames are built on the same
   record, so the offsets below are fixed. */
typedef struct CatchFrameRecord {
    uint8_t jumpContext[64]; /* written by KVDLLsetjmp; all zero in a host frame */
    int16_t code;
    int16_t reserved;
    int32_t message;
    struct CatchFrameRecord* previous;
} CatchFrameRecord;

#ifdef __cplusplus
#define VELMORA_FRAME_ASSERT static_assert
#else
#define VELMORA_FRAME_ASSERT _Static_assert
#endif
VELMORA_FRAME_ASSERT(offsetof(CatchFrameRecord, code) == 64, "frame code offset");
VELMORA_FRAME_ASSERT(offsetof(CatchFrameRecord, message) == 68, "frame message offset");
VELMORA_FRAME_ASSERT(offsetof(CatchFrameRecord, previous) == 72, "previous frame offset");
VELMORA_FRAME_ASSERT(sizeof(CatchFrameRecord) == 80, "frame size");
#undef VELMORA_FRAME_ASSERT

#endif
