#ifndef VELMORA_HOSTAPI_CATCH_FRAME_RECORD_H
#define VELMORA_HOSTAPI_CATCH_FRAME_RECORD_H

#include <stddef.h>
#include <stdint.h>

/* The catch frame as extension code sees it. An extension links a frame into the chain
   whose head GetGTopHandler answers, saves its context with KVDLLsetjmp and reads the
   code and message after KVDLLFailure resumed it. The host's own frames have the same
   layout. */
typedef struct ExtensionCatchFrame {
    uint8_t jumpContext[64]; /* reserved for KVDLLsetjmp */
    int16_t code;
    int16_t reserved;
    int32_t message;
    struct ExtensionCatchFrame* previous;
} ExtensionCatchFrame;

#ifdef __cplusplus
#define VELMORA_FRAME_ASSERT static_assert
#else
#define VELMORA_FRAME_ASSERT _Static_assert
#endif
VELMORA_FRAME_ASSERT(offsetof(ExtensionCatchFrame, code) == 64, "frame code offset");
VELMORA_FRAME_ASSERT(offsetof(ExtensionCatchFrame, message) == 68, "frame message offset");
VELMORA_FRAME_ASSERT(offsetof(ExtensionCatchFrame, previous) == 72, "previous frame offset");
VELMORA_FRAME_ASSERT(sizeof(ExtensionCatchFrame) == 80, "frame size");
#undef VELMORA_FRAME_ASSERT

#endif
