#ifndef VELMORA_HOSTAPI_PARAM_BUFFER_H
#define VELMORA_HOSTAPI_PARAM_BUFFER_H

#include <stddef.h>
#include <stdint.h>

/* The values of a component's parameter buffer, whose layout the host computes from the
   component's parameter map: the first value at offset 0, each further one at the end of
   the one before, rounded up to 2 for a 2-byte value, to the pointer size for the pointer
   types, and to 4 for every other value except 1-byte ones (which are not aligned). The
   data size is the end of the last value. An extension declares its buffer with these
   types in map order, and the host checks nothing else.

   Reference sizes are those of a 32-bit host; on 64 bits the pointer types ('cstr',
   'str#', 'mptr', 'mvtr', 'ptr ') take sizeof(void*) bytes, aligned to it. The two texts
   in place take 256 bytes aligned to 4: 'c255' a NUL-terminated text of at most 255
   characters, 's255' a length byte and at most 255 characters. A 'cstr' value points at
   a buffer of KVParamCStringCapacity bytes that the component owns; the host copies at
   most 255 characters and the NUL into it. */

#ifdef __cplusplus
#define VELMORA_PARAM_ALIGN(n) alignas(n)
#define VELMORA_PARAM_ALIGNOF alignof
#define VELMORA_PARAM_ASSERT static_assert
#else
#define VELMORA_PARAM_ALIGN(n) _Alignas(n)
#define VELMORA_PARAM_ALIGNOF _Alignof
#define VELMORA_PARAM_ASSERT _Static_assert
#endif

enum {
    KVParamBoolSize = 1,
    KVParamShortSize = 2,
    KVParamLongSize = 4,
    KVParamFixedSize = 4,
    KVParamVector2Size = 8,
    KVParamVector3Size = 12,
    KVParamColorSize = 20,
    KVParamRotationSize = 36,
    KVParamTextSize = 256,
    KVParamPointerSize = sizeof(void*),
    KVParamCStringCapacity = 256,
    KVParamTextLimit = 255,
    /* Where a COM component's buffer begins when its slot 6 answers none: right after
       its interface table pointer. */
    KVParamCOMBufferOffset = sizeof(void*),
};

typedef struct KVParamVector2 {
    int32_t x, y;
} KVParamVector2;

typedef struct KVParamVector3 {
    int32_t x, y, z;
} KVParamVector3;

/* Model 0 RGB, 1 CMYK; components 16.16 from 0 to 1.0. */
typedef struct KVParamColor {
    int32_t model;
    int32_t c1, c2, c3, c4;
} KVParamColor;

/* A 3x3 rotation matrix of 16.16 values, row by row. */
typedef struct KVParamRotation {
    int32_t m[3][3];
} KVParamRotation;

typedef struct KVParamCText {
    VELMORA_PARAM_ALIGN(4) char text[KVParamTextSize];
} KVParamCText;

typedef struct KVParamSText {
    VELMORA_PARAM_ALIGN(4) uint8_t length;
    char characters[KVParamTextLimit];
} KVParamSText;

VELMORA_PARAM_ASSERT(sizeof(KVParamVector2) == KVParamVector2Size, "'qfv2' size");
VELMORA_PARAM_ASSERT(sizeof(KVParamVector3) == KVParamVector3Size, "'qfv3' size");
VELMORA_PARAM_ASSERT(sizeof(KVParamColor) == KVParamColorSize, "'colo' size");
VELMORA_PARAM_ASSERT(sizeof(KVParamRotation) == KVParamRotationSize, "'ROTA' size");
VELMORA_PARAM_ASSERT(sizeof(KVParamCText) == KVParamTextSize, "'c255' size");
VELMORA_PARAM_ASSERT(sizeof(KVParamSText) == KVParamTextSize, "'s255' size");
VELMORA_PARAM_ASSERT(VELMORA_PARAM_ALIGNOF(KVParamCText) == 4, "'c255' alignment");
VELMORA_PARAM_ASSERT(VELMORA_PARAM_ALIGNOF(KVParamSText) == 4, "'s255' alignment");
VELMORA_PARAM_ASSERT(VELMORA_PARAM_ALIGNOF(KVParamColor) == 4, "'colo' alignment");
VELMORA_PARAM_ASSERT(VELMORA_PARAM_ALIGNOF(KVParamRotation) == 4, "'ROTA' alignment");
VELMORA_PARAM_ASSERT(VELMORA_PARAM_ALIGNOF(void*) == KVParamPointerSize, "pointer alignment");

#undef VELMORA_PARAM_ALIGN
#undef VELMORA_PARAM_ASSERT
#undef VELMORA_PARAM_ALIGNOF

#endif
