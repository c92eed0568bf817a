#ifndef VELMORA_EXTENSIONS_STAND_IN_HOST_H
#define VELMORA_EXTENSIONS_STAND_IN_HOST_H

/* What every C stand-in does with the host: ask for host entries by name and register
   its own entries as "fami$comp$EntryName". The host reads names of any length and keeps
   its own copy, so names are built in blocks of exactly their size: a fixed buffer would
   cut a long entry name and register it under the wrong name. */

#include <stdlib.h>
#include <string.h>

#include "hostapi/ExtensionEntries.h"

enum { kStandInOutOfMemory = -108 };

/* The host entries every stand-in keeps from its main entry on. */
typedef struct StandInHost {
    KVDLLExportProc exportEntry;
    KVDLLFailureProc failure;
    KVDLLsetjmpProc setjmp;
    GetGTopHandlerProc topHandler;
} StandInHost;

/* The host entry of that name. When no request can be made for it, the answer for an
   unknown name: an entry that raises the missing-entry failure when called. */
static inline KVEntry StandInHostEntry(KVGetHostEntryProc getHostEntry, const char* name) {
    static const uint8_t unknown[5] = {0};
    size_t length = strlen(name);
    uint8_t* request = (uint8_t*)malloc(offsetof(HostEntryRequest, name) + length + 1);
    if (request == NULL) return getHostEntry((const HostEntryRequest*)unknown);
    memset(request, 0, offsetof(HostEntryRequest, name));
    memcpy(request + offsetof(HostEntryRequest, name), name, length + 1);
    KVEntry entry = getHostEntry((const HostEntryRequest*)request);
    free(request);
    return entry;
}

static inline StandInHost StandInHostOpen(KVGetHostEntryProc getHostEntry) {
    StandInHost host;
    host.exportEntry = (KVDLLExportProc)StandInHostEntry(getHostEntry, "KVDLLExport");
    host.failure = (KVDLLFailureProc)StandInHostEntry(getHostEntry, "KVDLLFailure");
    host.setjmp = (KVDLLsetjmpProc)StandInHostEntry(getHostEntry, "KVDLLsetjmp");
    host.topHandler = (GetGTopHandlerProc)StandInHostEntry(getHostEntry, "GetGTopHandler");
    return host;
}

/* Registers the function as the entry of the family's component; raises -108 when the
   name cannot be built. A failure of the host's registration passes on after the name's
   block is freed. */
static inline void StandInExport(const StandInHost* host, const char* family,
                                 const char* component, const char* entry, KVEntry function) {
    size_t familyLength = strlen(family);
    size_t componentLength = strlen(component);
    size_t entryLength = strlen(entry);
    char* name = (char*)malloc(familyLength + componentLength + entryLength + 3);
    if (name == NULL) {
        host->failure(kStandInOutOfMemory, 0);
        return;
    }
    char* end = name;
    memcpy(end, family, familyLength);
    end += familyLength;
    *end++ = '$';
    memcpy(end, component, componentLength);
    end += componentLength;
    *end++ = '$';
    memcpy(end, entry, entryLength + 1);

    CatchFrameRecord frame;
    CatchFrameRecord** top = host->topHandler();
    frame.previous = *top;
    *top = &frame;
    if (host->setjmp(&frame) == 0) {
        host->exportEntry(function, name);
        *top = frame.previous;
        free(name);
        return;
    }
    /* The raise took the frame off the chain. */
    free(name);
    host->failure(frame.code, frame.message);
}

#endif
