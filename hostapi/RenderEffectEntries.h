#ifndef VELMORA_HOSTAPI_RENDER_EFFECT_ENTRIES_H
#define VELMORA_HOSTAPI_RENDER_EFFECT_ENTRIES_H

#include <stddef.h>
#include <stdint.h>

#include "hostapi/ComSlots.h"
#include "hostapi/ShadingRecords.h"

/* The render-effect families: atmospheres ('atmo'), backgrounds ('back'), backdrops
   ('drop'), ambient lights ('ambi') and post-render filters ('post'). A C entry takes the
   component's private data first, a COM slot the object. Points and directions are in
   world space, numbers 16.16; an output colour starts as the host's answer without the
   effect (the colour in, or black), so an entry may leave what it does not change. */

/* Extra buffers a post-render filter may ask for: bit i of the needs word asks for buffer
   i, a one-channel 32-bit image of the picture's size. Bits above the last are ignored. */
enum { KVPostFilterBufferCount = 20, KVPostFilterNeedsMask = 0xFFFFF };

/* The C entries. */
typedef void (*AtmosphericLocalProc)(void* data, const ShadingVector* from, const ShadingVector* to,
                                     const ShadingColor* in, ShadingColor* out);
typedef void (*AtmosphericGlobalProc)(void* data, const ShadingVector* origin,
                                      const ShadingVector* direction, const ShadingColor* in,
                                      ShadingColor* out);
typedef void (*BgGetDirectionColorProc)(void* data, const ShadingVector* direction,
                                        ShadingColor* out);
/* point: u and v; box: left, top, right and bottom of the render box. */
typedef void (*BgGetUVColorProc)(void* data, const ShadingFixed point[2], const ShadingFixed box[4],
                                 ShadingColor* out);
typedef void (*AmbientGetColorProc)(void* data, ShadingColor* out);
/* scene: the scene master; picture: the finished picture; buffers: the extra buffers, null
   where not asked; port: the result view's graphics port or null; renderer and job: the
   renderer instance and the render job. */
typedef void (*PostRenderFilterFilterProc)(void* data, void* scene, void* picture,
                                           void* const buffers[KVPostFilterBufferCount], void* port,
                                           void* renderer, void* job);
/* The host sets *needs to 0 before the call. */
typedef void (*PostRenderFilterGetNeedsProc)(void* data, uint32_t* needs, void* renderer);

/* The COM objects' tables: the component slots 0 to 9, then the family's. Results are
   negative on failure. A COM filter receives COM objects for the scene, the images and
   the port (null where the host has none), and 0 for the renderer; its needs word keeps
   what the host had in it. */
typedef struct KVAtmosphereVtbl {
    KVComponentVtbl component;
    int32_t (*AtmosphericLocal)(KVComponentObject* self, const ShadingVector* from,
                                const ShadingVector* to, const ShadingColor* in, ShadingColor* out);
    int32_t (*AtmosphericGlobal)(KVComponentObject* self, const ShadingVector* origin,
                                 const ShadingVector* direction, const ShadingColor* in,
                                 ShadingColor* out);
} KVAtmosphereVtbl;

typedef struct KVBackgroundVtbl {
    KVComponentVtbl component;
    int32_t (*GetDirectionColor)(KVComponentObject* self, const ShadingVector* direction,
                                 ShadingColor* out);
} KVBackgroundVtbl;

typedef struct KVBackdropVtbl {
    KVComponentVtbl component;
    int32_t (*GetUVColor)(KVComponentObject* self, const ShadingFixed point[2],
                          const ShadingFixed box[4], ShadingColor* out);
} KVBackdropVtbl;

typedef struct KVAmbientVtbl {
    KVComponentVtbl component;
    int32_t (*GetColor)(KVComponentObject* self, ShadingColor* out);
} KVAmbientVtbl;

typedef struct KVPostFilterVtbl {
    KVComponentVtbl component;
    int32_t (*Filter)(KVComponentObject* self, void* scene, void* picture,
                      void* const buffers[KVPostFilterBufferCount], void* port, void* renderer,
                      void* job);
    int32_t (*GetNeeds)(KVComponentObject* self, uint32_t* needs, void* renderer);
} KVPostFilterVtbl;

#ifdef __cplusplus
#define VELMORA_EFFECT_ASSERT static_assert
#else
#define VELMORA_EFFECT_ASSERT _Static_assert
#endif
#define VELMORA_SLOT(type, field, slot) \
    VELMORA_EFFECT_ASSERT(offsetof(type, field) == (slot) * sizeof(void*), #field " slot")
VELMORA_SLOT(KVAtmosphereVtbl, AtmosphericLocal, 10);
VELMORA_SLOT(KVAtmosphereVtbl, AtmosphericGlobal, 11);
VELMORA_EFFECT_ASSERT(sizeof(KVAtmosphereVtbl) == 12 * sizeof(void*), "atmosphere slots");
VELMORA_SLOT(KVBackgroundVtbl, GetDirectionColor, 10);
VELMORA_EFFECT_ASSERT(sizeof(KVBackgroundVtbl) == 11 * sizeof(void*), "background slots");
VELMORA_SLOT(KVBackdropVtbl, GetUVColor, 10);
VELMORA_EFFECT_ASSERT(sizeof(KVBackdropVtbl) == 11 * sizeof(void*), "backdrop slots");
VELMORA_SLOT(KVAmbientVtbl, GetColor, 10);
VELMORA_EFFECT_ASSERT(sizeof(KVAmbientVtbl) == 11 * sizeof(void*), "ambient slots");
VELMORA_SLOT(KVPostFilterVtbl, Filter, 10);
VELMORA_SLOT(KVPostFilterVtbl, GetNeeds, 11);
VELMORA_EFFECT_ASSERT(sizeof(KVPostFilterVtbl) == 12 * sizeof(void*), "filter slots");
#undef VELMORA_SLOT
#undef VELMORA_EFFECT_ASSERT

#endif
