#ifndef VELMORA_HOSTAPI_LINK_ENTRIES_H
#define VELMORA_HOSTAPI_LINK_ENTRIES_H

#include <stddef.h>
#include <stdint.h>

#include "hostapi/ComSlots.h"

/* Links ('link'), behaviours ('treb') and the chain services of a linked node.

   Numbers are 16.16 fixed point. A transform is a 3x3 matrix given by its columns (the
   images of the x, y and z axes), then an origin: p maps to
   columns[0] * p.x + columns[1] * p.y + columns[2] * p.z + origin. Freedoms are numbered
   from 1. The host sets every output before it calls (ranges and derivatives 0,
   transforms the identity), so an entry may leave what it cannot answer. */

typedef struct KVLinkVector {
    int32_t x;
    int32_t y;
    int32_t z;
} KVLinkVector;

typedef struct KVLinkTransform {
    KVLinkVector columns[3];
    KVLinkVector origin;
} KVLinkTransform;

/* The C entries of a link, after the code-component entries. */
typedef int16_t (*LinkGetNbrFreedomProc)(void* data);
/* How far freedom i may still move down (lower <= 0) and up (upper >= 0). */
typedef void (*LinkGetFreedomRangeProc)(void* data, int16_t i, int32_t* lower, int32_t* upper);
typedef void (*LinkGetTransformProc)(void* data, KVLinkVector columns[3], KVLinkVector* origin);
/* The derivative of the transform with respect to freedom i. */
typedef void (*LinkGetDerivativeProc)(void* data, int16_t i, KVLinkVector columns[3],
                                      KVLinkVector* origin);
typedef void (*LinkIncrementFreedomValueProc)(void* data, int16_t i, const int32_t* delta);

/* The C entries of a behaviour. The node is the host's; extensions hand it back to the
   chain services. The target is the node's wanted global transform (scale and rotation
   columns, origin); mode 2 asks for the whole orientation, others for the position. */
typedef void (*BehaviourApplyProc)(void* data, void* node);
typedef void (*BehaviourSetGlobalTransformProc)(void* data, void* node,
                                                const KVLinkVector columns[3],
                                                const KVLinkVector* origin, int16_t mode);

/* The chain services of a linked node: its chain's freedoms numbered 1..count (the node's
   own link first, then its ancestors' up the linked chain), its global transform, and the
   derivative of that transform with respect to one freedom. */
typedef int16_t (*ZTXTTreeGetNbrFreedomProc)(void* node);
typedef void (*ZTXTTreeGetFreedomRangeProc)(void* node, int16_t entry, int32_t* lower,
                                            int32_t* upper);
typedef void (*ZTXTTreeGetTransformProc)(void* node, KVLinkVector columns[3], KVLinkVector* origin);
typedef void (*ZTXTTreeGetDerivativeProc)(void* node, int16_t entry, KVLinkVector columns[3],
                                          KVLinkVector* origin);
typedef void (*ZTXTTreeIncrementFreedomValueProc)(void* node, int16_t entry, int32_t delta);

/* The COM objects' tables: the component slots 0 to 9, then the family's. A negative
   result means "not done"; slot 10 of a link answers the number of freedoms. */
typedef struct KVLinkVtbl {
    KVComponentVtbl component;
    int32_t (*GetNbrFreedom)(KVComponentObject* self);
    int32_t (*IncrementFreedomValue)(KVComponentObject* self, int16_t i, const int32_t* delta);
    int32_t (*GetFreedomRange)(KVComponentObject* self, int16_t i, int32_t* lower, int32_t* upper);
    int32_t (*GetTransform)(KVComponentObject* self, KVLinkTransform* transform);
    int32_t (*GetDerivative)(KVComponentObject* self, int16_t i, KVLinkTransform* derivative);
} KVLinkVtbl;

/* A COM behaviour is handed the node's COM object. */
typedef struct KVBehaviourVtbl {
    KVComponentVtbl component;
    int32_t (*Apply)(KVComponentObject* self, void* node);
} KVBehaviourVtbl;

#ifdef __cplusplus
#define VELMORA_LINK_ASSERT static_assert
#else
#define VELMORA_LINK_ASSERT _Static_assert
#endif
#define VELMORA_SLOT(type, field, slot) \
    VELMORA_LINK_ASSERT(offsetof(type, field) == (slot) * sizeof(void*), #field " slot")
VELMORA_LINK_ASSERT(sizeof(KVLinkVector) == 12, "vector size");
VELMORA_LINK_ASSERT(offsetof(KVLinkTransform, columns) == 0, "columns first");
VELMORA_LINK_ASSERT(offsetof(KVLinkTransform, origin) == 36, "origin after the 36 matrix bytes");
VELMORA_LINK_ASSERT(sizeof(KVLinkTransform) == 48, "transform size");
VELMORA_SLOT(KVLinkVtbl, GetNbrFreedom, 10);
VELMORA_SLOT(KVLinkVtbl, IncrementFreedomValue, 11);
VELMORA_SLOT(KVLinkVtbl, GetFreedomRange, 12);
VELMORA_SLOT(KVLinkVtbl, GetTransform, 13);
VELMORA_SLOT(KVLinkVtbl, GetDerivative, 14);
VELMORA_LINK_ASSERT(sizeof(KVLinkVtbl) == 15 * sizeof(void*), "link slots");
VELMORA_SLOT(KVBehaviourVtbl, Apply, 10);
VELMORA_LINK_ASSERT(sizeof(KVBehaviourVtbl) == 11 * sizeof(void*), "behaviour slots");
#undef VELMORA_SLOT
#undef VELMORA_LINK_ASSERT

#endif
