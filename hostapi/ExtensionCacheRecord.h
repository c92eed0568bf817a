#ifndef VELMORA_HOSTAPI_EXTENSION_CACHE_RECORD_H
#define VELMORA_HOSTAPI_EXTENSION_CACHE_RECORD_H

#include <stddef.h>

/* A record that an extension keeps in an instance's caches (by key or by UV space). The
   extension owns what follows the two fields; the instance calls dispose with the record
   when it frees the entry. */
typedef struct KVExtensionCacheRecord KVExtensionCacheRecord;
struct KVExtensionCacheRecord {
    void* owner;
    void (*dispose)(KVExtensionCacheRecord* record);
};

#ifdef __cplusplus
#define VELMORA_CACHE_ASSERT static_assert
#else
#define VELMORA_CACHE_ASSERT _Static_assert
#endif
VELMORA_CACHE_ASSERT(offsetof(KVExtensionCacheRecord, dispose) == sizeof(void*),
                     "dispose is the second, pointer-sized field");
VELMORA_CACHE_ASSERT(sizeof(KVExtensionCacheRecord) == 2 * sizeof(void*), "cache record size");
#undef VELMORA_CACHE_ASSERT

#endif
