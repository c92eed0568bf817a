#ifndef VELMORA_HOSTAPI_COM_SLOTS_H
#define VELMORA_HOSTAPI_COM_SLOTS_H

#include <stddef.h>
#include <stdint.h>

/* COM objects as C sees them: a pointer to a table of functions, each taking the object
   first. Slots 0 to 2 are QueryInterface, AddRef and Release; a component's object has
   the host's operations in slots 3 to 9 and its family's from slot 10. Result codes are
   32-bit, negative on failure. */

typedef struct KVGuid {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
} KVGuid;

typedef struct KVComponentObject KVComponentObject;
typedef struct KVComponentVtbl {
    int32_t (*QueryInterface)(KVComponentObject* self, const KVGuid* iid, void** object);
    uint32_t (*AddRef)(KVComponentObject* self);
    uint32_t (*Release)(KVComponentObject* self);
    int32_t (*Initialize)(KVComponentObject* self, void* comHost);
    KVComponentObject* (*Clone)(KVComponentObject* self);
    void (*Reserved5)(KVComponentObject* self);
    void* (*GetParamsBuffer)(KVComponentObject* self);
    void (*Invalidate)(KVComponentObject* self);
    void (*HandleEvent)(KVComponentObject* self, uint32_t controlID);
    int16_t (*GetResID)(KVComponentObject* self);
} KVComponentVtbl;
struct KVComponentObject {
    const KVComponentVtbl* lpVtbl;
};

typedef struct KVClassFactory KVClassFactory;
typedef struct KVClassFactoryVtbl {
    int32_t (*QueryInterface)(KVClassFactory* self, const KVGuid* iid, void** object);
    uint32_t (*AddRef)(KVClassFactory* self);
    uint32_t (*Release)(KVClassFactory* self);
    int32_t (*CreateInstance)(KVClassFactory* self, void* outer, const KVGuid* iid, void** object);
    int32_t (*LockServer)(KVClassFactory* self, int32_t lock);
} KVClassFactoryVtbl;
struct KVClassFactory {
    const KVClassFactoryVtbl* lpVtbl;
};

/* "DllGetClassObject" and "DllInitKVCom". */
typedef int32_t (*DllGetClassObjectProc)(const KVGuid* clsid, const KVGuid* iid, void** factory);
typedef void (*DllInitKVComProc)(void* comHost);

#ifdef __cplusplus
#define VELMORA_COM_ASSERT static_assert
#else
#define VELMORA_COM_ASSERT _Static_assert
#endif
#define VELMORA_SLOT(type, field, slot) \
    VELMORA_COM_ASSERT(offsetof(type, field) == (slot) * sizeof(void*), #field " slot")
VELMORA_COM_ASSERT(sizeof(KVGuid) == 16, "guid size");
VELMORA_SLOT(KVComponentVtbl, Release, 2);
VELMORA_SLOT(KVComponentVtbl, Initialize, 3);
VELMORA_SLOT(KVComponentVtbl, Clone, 4);
VELMORA_SLOT(KVComponentVtbl, GetParamsBuffer, 6);
VELMORA_SLOT(KVComponentVtbl, Invalidate, 7);
VELMORA_SLOT(KVComponentVtbl, HandleEvent, 8);
VELMORA_SLOT(KVComponentVtbl, GetResID, 9);
VELMORA_SLOT(KVClassFactoryVtbl, CreateInstance, 3);
VELMORA_SLOT(KVClassFactoryVtbl, LockServer, 4);
#undef VELMORA_SLOT
#undef VELMORA_COM_ASSERT

#endif
