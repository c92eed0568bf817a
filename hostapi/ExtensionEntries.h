#ifndef VELMORA_HOSTAPI_EXTENSION_ENTRIES_H
#define VELMORA_HOSTAPI_EXTENSION_ENTRIES_H

#include <stddef.h>
#include <stdint.h>

#include "hostapi/CatchFrameRecord.h"
#include "hostapi/DirectDrawRecord.h"

/* How a C extension and the host find each other's functions. The host hands
   "_JXDLLMain" a lookup function; the extension asks it for host entries by name and
   registers its own entries with "KVDLLExport" under "fami$comp$EntryName". Every call
   uses the C convention; a function is cast to the type of its entry before the call. */

typedef void (*KVEntry)(void);

/* The host reads only the name, which starts at offset 4. */
typedef struct HostEntryRequest {
    uint8_t reserved[4];
    char name[];
} HostEntryRequest;

typedef KVEntry (*KVGetHostEntryProc)(const HostEntryRequest* request);
typedef void (*KVJXDLLMainProc)(KVGetHostEntryProc getHostEntry, void* module,
                                DirectDrawRecord* directDraw);

/* Host entries. */
typedef int16_t (*KVDLLExportProc)(KVEntry function, const char* name);
typedef int32_t (*KVDLLsetjmpProc)(CatchFrameRecord* frame);
typedef void (*KVDLLlongjmpProc)(CatchFrameRecord* frame, int32_t value);
typedef CatchFrameRecord** (*GetGTopHandlerProc)(void);
typedef void (*KVDLLFailureProc)(int16_t code, int32_t message);
typedef uint32_t (*KVDLLTickCountProc)(void);
typedef int32_t (*KVDLLStackSpaceProc)(void);
typedef void (*KVDLLxSetupResourceProc)(void* module, void** savedFile);
typedef void (*KVDLLxRestoreResourceProc)(void* ignored, void** savedFile);

/* Entries of an extension component; the instance data comes first. */
typedef void (*InitializeProc)(void);
typedef void (*TerminateProc)(void);
typedef void* (*ExternComponentNewProc)(void);
typedef void* (*ExternComponentCloneProc)(void* data);
typedef void (*ExternComponentDeleteProc)(void* data);
typedef int16_t (*XCodeGetResIDProc)(void* data);
typedef void* (*XCodeGetParamsBufferProc)(void* data);
typedef void (*XCodeInvalProc)(void* data);
typedef void (*XCodeHandleEventProc)(void* data, uint32_t controlID);
typedef void (*XCodeSetTimeBasedProc)(void* data, void* timeBased);

#ifdef __cplusplus
#define VELMORA_ENTRIES_ASSERT static_assert
#else
#define VELMORA_ENTRIES_ASSERT _Static_assert
#endif
VELMORA_ENTRIES_ASSERT(offsetof(HostEntryRequest, name) == 4, "request name offset");
#undef VELMORA_ENTRIES_ASSERT

#endif
