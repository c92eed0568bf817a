#ifndef VELMORA_TEST_PARAM_VALUES_H
#define VELMORA_TEST_PARAM_VALUES_H

#include <stddef.h>
#include <string.h>

#include "hostapi/ParamBuffer.h"

/* The parameter buffer of the stand-in components whose maps hold every value type once,
   in the order of their maps ('pMAP' 128 and 'PAMP' 129 of the C test extension, "PMAP" 1
   of the COM one). The 'cstr' value points at the component's own text buffer. The host
   owns the list and the maps: a copy of the data never shares them. */
typedef struct TestParamValues {
    int32_t lng;              /* 'long' */
    int16_t shrt;             /* 'shrt' */
    int32_t fix;              /* 'qfix' */
    int32_t fix16;            /* 'qf16' */
    KVParamVector2 v2;        /* 'qfv2' */
    KVParamVector3 v3;        /* 'qfv3' */
    KVParamVector3 direction; /* 'dire' */
    KVParamColor colour;      /* 'colo' */
    KVParamRotation rotation; /* 'ROTA' */
    KVParamCText ctext;       /* 'c255' */
    KVParamSText stext;       /* 's255' */
    uint8_t flag;             /* 'bool' */
    char* cstring;            /* 'cstr' */
    void* list;               /* 'str#' */
    void* imageMap;           /* 'mptr' */
    void* movieMap;           /* 'mvtr' */
    void* opaque;             /* 'ptr ' */
} TestParamValues;

/* The values with their text buffer, as the components keep them. */
typedef struct TestParamBlock {
    TestParamValues values;
    char text[KVParamCStringCapacity];
} TestParamBlock;

static inline void TestParamBlockInit(TestParamBlock* block, int32_t first) {
    memset(block, 0, sizeof *block);
    block->values.lng = first;
    block->values.cstring = block->text;
}

/* Copies the values, keeping the target's own text buffer and none of the host's objects. */
static inline void TestParamBlockCopy(TestParamBlock* target, const TestParamBlock* source) {
    memcpy(target, source, sizeof *target);
    target->values.cstring = target->text;
    target->values.list = NULL;
    target->values.imageMap = NULL;
    target->values.movieMap = NULL;
}

#ifdef __cplusplus
#define VELMORA_TEST_PARAM_ASSERT static_assert
#else
#define VELMORA_TEST_PARAM_ASSERT _Static_assert
#endif
VELMORA_TEST_PARAM_ASSERT(offsetof(TestParamValues, shrt) == 4, "'shrt' offset");
VELMORA_TEST_PARAM_ASSERT(offsetof(TestParamValues, fix) == 8, "'qfix' offset");
VELMORA_TEST_PARAM_ASSERT(offsetof(TestParamValues, ctext) == 104, "'c255' offset");
VELMORA_TEST_PARAM_ASSERT(offsetof(TestParamValues, flag) == 616, "'bool' offset");
VELMORA_TEST_PARAM_ASSERT(offsetof(TestParamValues, cstring) == 624, "'cstr' offset");
VELMORA_TEST_PARAM_ASSERT(offsetof(TestParamValues, opaque) == 656, "'ptr ' offset");
VELMORA_TEST_PARAM_ASSERT(sizeof(TestParamValues) == 664, "data size");
#undef VELMORA_TEST_PARAM_ASSERT

#endif
