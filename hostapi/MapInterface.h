#ifndef VELMORA_HOSTAPI_MAP_INTERFACE_H
#define VELMORA_HOSTAPI_MAP_INTERFACE_H

#include "hostapi/ComSlots.h"

/* The face of an image or movie map given to COM extensions. The map owns it: AddRef and
   Release do nothing. GetColor looks the map up at (u, v) of the unit square, colour
   components 0 to 0xFFFF, the value a 16.16 darkness; GetTime and SetTime are the movie
   map's time (0 and E_NOTIMPL for an image map). */

typedef struct KVColor16 {
    uint16_t red;
    uint16_t green;
    uint16_t blue;
} KVColor16;

typedef struct KVMapInterface KVMapInterface;
typedef struct KVMapInterfaceVtbl {
    int32_t (*QueryInterface)(KVMapInterface* self, const KVGuid* iid, void** object);
    uint32_t (*AddRef)(KVMapInterface* self);
    uint32_t (*Release)(KVMapInterface* self);
    int32_t (*GetColor)(KVMapInterface* self, int32_t u, int32_t v, KVColor16* color,
                        int32_t* value);
    int32_t (*Invalidate)(KVMapInterface* self);
    int32_t (*GetTime)(KVMapInterface* self);
    int32_t (*SetTime)(KVMapInterface* self, int32_t time);
} KVMapInterfaceVtbl;
struct KVMapInterface {
    const KVMapInterfaceVtbl* lpVtbl;
};

#define KV_E_NOINTERFACE ((int32_t)0x80004002)
#define KV_E_NOTIMPL ((int32_t)0x80004001)

#ifdef __cplusplus
static_assert(offsetof(KVMapInterfaceVtbl, GetColor) == 3 * sizeof(void*), "GetColor slot");
static_assert(offsetof(KVMapInterfaceVtbl, SetTime) == 6 * sizeof(void*), "SetTime slot");
static_assert(sizeof(KVColor16) == 6, "colour size");
#else
_Static_assert(offsetof(KVMapInterfaceVtbl, SetTime) == 6 * sizeof(void*), "SetTime slot");
#endif

#endif
