#ifndef VELMORA_HOSTAPI_ANIMATION_MODULE_ENTRIES_H
#define VELMORA_HOSTAPI_ANIMATION_MODULE_ENTRIES_H

#include <stdint.h>

/* The 24 functions of the animation module ('anim'), bound by name. The first argument
   of most is the opaque handle of one animatable object's animation data, which the
   module makes in "New" and frees in "Delete". Parameters are numbered from 1 in the
   order the object declared them. Four-character codes are 32-bit values; booleans are
   8-bit, 0 or 1. The host object behind a time-based pointer is the host's; the module
   hands it back unread. */

typedef void* AnimData;

/* Where the module appends values or times: each call copies one element (a 32-bit
   value or tick count) into the host's array. A failure inside append reaches the
   module's innermost catch frame. */
typedef struct AnimArraySink {
    void* array;
    void (*append)(void* array, const void* element);
} AnimArraySink;

typedef void (*AnimWriteWithKeywordProc)(AnimData data, void* stream, uint32_t tag);
typedef void (*AnimReadProc)(AnimData data, void* stream);
typedef void (*AnimCopyDataProc)(AnimData source, AnimData target);
/* The time manager's instance data, or null for none. */
typedef void (*AnimSetTimeManagerProc)(AnimData data, void* timeManager);
typedef uint8_t (*AnimCheckParamForReadProc)(AnimData data, int16_t n);
typedef void (*AnimSetParamProc)(AnimData data, void* address, const char* name, uint32_t id,
                                 uint32_t valueType);
typedef void (*AnimSetParamGroupProc)(AnimData data, void* subObject, const char* name,
                                      uint32_t id);
typedef void (*AnimSetTypeProc)(AnimData data, uint32_t type, void* extra);
typedef void (*AnimClearParamsProc)(AnimData data);
typedef void (*AnimChangeParamGroupProc)(AnimData data, void* subObject, int16_t n);
typedef void (*AnimEnableParamProc)(AnimData data, int16_t n, uint8_t enabled);
typedef int16_t (*AnimGetNbrSonsProc)(AnimData data);
/* The son's pointer; the two values are the module's own; isTimeBased tells whether the
   son is itself an animatable object (a parameter group). */
typedef void* (*AnimGetSonIndProc)(AnimData data, int16_t index, intptr_t* value1,
                                   intptr_t* value2, uint8_t* isTimeBased);
typedef void* (*AnimGetFatherProc)(AnimData data);
typedef uint32_t (*AnimGetTypeProc)(AnimData data);
typedef void (*AnimMarkModifiedProc)(AnimData data, int16_t n);
typedef void (*AnimSetXTimeBasedProc)(AnimData data, void* timeBased);
typedef AnimData (*AnimNewProc)(void);
typedef void (*AnimDeleteProc)(AnimData data);
/* Values of parameter n sampled from begin to end every step ticks. */
typedef uint8_t (*AnimReadAnimDataArrayProc)(AnimData data, int16_t n, int32_t begin,
                                             int32_t end, int32_t step, AnimArraySink* out);
/* The keys of parameter n in [begin, end], values and times, in time order. */
typedef uint8_t (*AnimReadKeyTimePosArrayProc)(AnimData data, int16_t n, int32_t begin,
                                               int32_t end, AnimArraySink* outValues,
                                               AnimArraySink* outTimes);
/* The value of parameter n at time, written to out in the parameter's value layout. */
typedef uint8_t (*AnimCalculateParamProc)(AnimData data, void* out, int16_t n, int32_t time);
typedef void* (*AnimGetTweenerProc)(AnimData data, int32_t time, int16_t n);
typedef void (*AnimSetTweenerProc)(AnimData data, int32_t time, int16_t n, void* tweener);

#endif
