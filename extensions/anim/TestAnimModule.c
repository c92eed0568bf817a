/* The test animation module ('anim' 'ver1') and its time manager ('TMgr' 'ver1'). Every
   declared parameter of type 'qfix' keeps keys: "MarkModified" sets one at the time
   manager's time (replacing a key at that time) while the time manager creates events,
   and values between keys are interpolated linearly, held before the first key and after
   the last. Parameters of other types are declared and noted but keep no keys. Every
   call of a module function is recorded in order (TestAnimLog.h). "WriteWithKeyword"
   and "Read" are not offered: the host has no stream callbacks for them yet. */

#include <stdlib.h>
#include <string.h>

#include "extensions/anim/TestAnimLog.h"
#include "extensions/common/StandInHost.h"
#include "hostapi/AnimationModuleEntries.h"

/* Keeps per-object keyframe tracks for a host and plays them back, logging the traffic for tests.
   Handles sit on one global list, where lookups by host object find the sons and fathers of
   groups. The host describes an object first (its host object, type, parameters and time manager);
   then a marked change turns the value in host memory into a key, and the read functions compute
   values from those keys. Time comes from a separately created manager that an object holds
   directly or reaches through its fathers. The entry point opens the host interface before it
   exports the function table. */
#define EXPORT __attribute__((visibility("default")))

enum { kFixedType = 0x71666978 /* 'qfix' */ };

/* A track is an array of these in strictly ascending time, with no two at the same time. SetKey
   keeps that order, and ValueAt relies on it for its search and its division. */
typedef struct Key {
    int32_t time;
    int32_t value;
} Key;

typedef struct Param {
    /* Points into the host's memory and is never freed here. Values are read through it at the
       moment of a call, so it has to stay valid as long as the parameter is declared. */
    void* address; /* the value, or the sub-object of a group */
    uint32_t id;
    uint32_t valueType;
    uint8_t isGroup;
    /* Consulted only by MarkModified: a disabled parameter takes no new keys, but the keys it has
       still play back. */
    uint8_t enabled;
    /* Owned by the parameter; null while keyCount is 0. */
    Key* keys;
    int32_t keyCount;
} Param;

typedef struct TimeManager {
    int32_t time;
    /* While 0, MarkModified is still logged but sets no key. */
    uint8_t createsEvents;
} TimeManager;

/* What an AnimData handle points to. It owns its parameters and their keys; the time manager and
   the host objects are only borrowed, so Delete leaves them alone. */
typedef struct AnimObject {
    struct AnimObject* next;
    void* timeBased;
    /* The father's host object, not its handle, so reaching the father's data takes a FindObject
       each time. */
    void* father;
    uint32_t type;
    TimeManager* timeManager;
    Param* params;
    int32_t paramCount;
} AnimObject;

static TestAnimLog gLog;
static AnimObject* gObjects;
static StandInHost gHost;

/* Stores the name pointer itself, which is fine for the string literals passed here. The host
   object is read at the time of the call, so it matters whether a function notes before or after
   its change: SetXTimeBased notes afterwards and logs the new object. */
static void Note(const char* name, AnimObject* object, int32_t n) {
    if (gLog.count < kTestAnimLogCapacity) {
        TestAnimCall* call = &gLog.calls[gLog.count];
        call->name = name;
        call->timeBased = object != NULL ? object->timeBased : NULL;
        call->n = n;
    }
    /* Counts beyond the capacity too, so a reader can tell that calls were dropped but must limit
       its loop to the capacity. */
    gLog.count++;
}

/* memcpy with a size of 0 still wants valid pointers. */
static void CopyBytes(void* to, const void* from, size_t size) {
    if (size > 0) memcpy(to, from, size);
}

/* The zero fill is relied on: new parameters start without keys and ungrouped, new handles without
   a father or time manager, and new managers at time 0. */
static void* Allocate(size_t size) {
    void* block = calloc(1, size);
    if (block == NULL) gHost.failure(-108, 0);
    return block;
}

/* Null never matches, because handles fresh from New have a null host object and would otherwise
   be found by mistake. */
static AnimObject* FindObject(void* timeBased) {
    for (AnimObject* object = gObjects; object != NULL; object = object->next)
        if (object->timeBased == timeBased && timeBased != NULL) return object;
    return NULL;
}

/* Parameters are numbered from 1, so 0 and anything above paramCount give null. */
static Param* ParamAt(AnimObject* object, int16_t n) {
    return n >= 1 && n <= object->paramCount ? &object->params[n - 1] : NULL;
}

/* The gate for everything that treats the address as a 32-bit value: groups and parameters of
   other types give null. */
static Param* FixedParam(AnimObject* object, int16_t n) {
    Param* param = ParamAt(object, n);
    return param != NULL && !param->isGroup && param->valueType == kFixedType ? param : NULL;
}

/* A group's sons keep time by their father's manager unless they were given their own. */
static TimeManager* ManagerOf(AnimObject* object) {
    /* The depth limit ends the walk should the father links form a loop. */
    for (int depth = 0; object != NULL && depth < 64; ++depth) {
        if (object->timeManager != NULL) return object->timeManager;
        object = FindObject(object->father);
    }
    return NULL;
}

/* For example, with keys 0 -> 0 and 10 -> 100, time 4 gives 0 + 100 * 4 / 10 = 40, time -5 gives 0
   and time 12 gives 100. Without keys the value now in host memory is the answer. */
static int32_t ValueAt(const Param* param, int32_t time) {
    if (param->keyCount == 0) return *(const int32_t*)param->address;
    const Key* keys = param->keys;
    if (time <= keys[0].time) return keys[0].value;
    for (int32_t i = 1; i < param->keyCount; ++i) {
        /* Stops at the first key at or after the time. The earlier return for times up to the
           first key means key i - 1 lies strictly before it, so span is at least 1. */
        if (time > keys[i].time) continue;
        /* Widened to 64 bits because the difference of two 32-bit times or values may not fit in
           32. */
        int64_t span = (int64_t)keys[i].time - keys[i - 1].time;
        int64_t rise = (int64_t)keys[i].value - keys[i - 1].value;
        return (int32_t)(keys[i - 1].value + rise * (time - keys[i - 1].time) / span);
    }
    return keys[param->keyCount - 1].value;
}

/* Inserts in order or overwrites. With keys at 0 and 10, time 5 stops at index 1: one key is
   copied in front of the new one and one behind it. */
static void SetKey(Param* param, int32_t time, int32_t value) {
    int32_t at = 0;
    while (at < param->keyCount && param->keys[at].time < time) at++;
    if (at < param->keyCount && param->keys[at].time == time) {
        param->keys[at].value = value;
        return;
    }
    Key* keys = Allocate(sizeof(Key) * (size_t)(param->keyCount + 1));
    CopyBytes(keys, param->keys, sizeof(Key) * (size_t)at);
    CopyBytes(keys + at + 1, param->keys + at, sizeof(Key) * (size_t)(param->keyCount - at));
    keys[at].time = time;
    keys[at].value = value;
    free(param->keys);
    param->keys = keys;
    param->keyCount++;
}

/* The key arrays go first, since the parameter array holds the only pointers to them. The object
   is left empty and can be given parameters again. */
static void ClearAll(AnimObject* object) {
    for (int32_t i = 0; i < object->paramCount; ++i) free(object->params[i].keys);
    free(object->params);
    object->params = NULL;
    object->paramCount = 0;
}

/* The array moves on each addition, so a returned pointer holds only until the next AddParam or
   ClearAll on the object. */
static Param* AddParam(AnimObject* object, void* address, uint32_t id) {
    Param* params = Allocate(sizeof(Param) * (size_t)(object->paramCount + 1));
    CopyBytes(params, object->params, sizeof(Param) * (size_t)object->paramCount);
    /* Frees only the old array: the copied entries have taken over its key pointers. */
    free(object->params);
    object->params = params;
    Param* param = &params[object->paramCount++];
    param->address = address;
    param->id = id;
    param->enabled = 1;
    return param;
}

static AnimData New(void) {
    AnimObject* object = Allocate(sizeof(AnimObject));
    object->next = gObjects;
    gObjects = object;
    Note("New", NULL, 0);
    return object;
}

static void Delete(AnimData data) {
    AnimObject* object = data;
    Note("Delete", object, 0);
    /* Walks the links rather than the objects, so the head of the list needs no special case.
       Unlinking comes before the free, or later lookups would read released memory. */
    for (AnimObject** link = &gObjects; *link != NULL; link = &(*link)->next) {
        if (*link != object) continue;
        *link = object->next;
        break;
    }
    ClearAll(object);
    free(object);
}

static void SetXTimeBased(AnimData data, void* timeBased) {
    AnimObject* object = data;
    object->timeBased = timeBased;
    Note("SetXTimeBased", object, 0);
}

static void SetType(AnimData data, uint32_t type, void* extra) {
    (void)extra;
    ((AnimObject*)data)->type = type;
    Note("SetType", data, 0);
}

static void SetParam(AnimData data, void* address, const char* name, uint32_t id,
                     uint32_t valueType) {
    (void)name;
    AnimObject* object = data;
    AddParam(object, address, id)->valueType = valueType;
    /* The count after the addition is also the new parameter's number, which is what the log
       records. */
    Note("SetParam", object, object->paramCount);
}

static void SetParamGroup(AnimData data, void* subObject, const char* name, uint32_t id) {
    (void)name;
    AnimObject* object = data;
    AddParam(object, subObject, id)->isGroup = 1;
    AnimObject* son = FindObject(subObject);
    /* The link is made only if the sub-object already has a handle bound by SetXTimeBased, and it
       copies this object's host object as it is now. Both bindings therefore have to come before
       this call. */
    if (son != NULL) son->father = object->timeBased;
    Note("SetParamGroup", object, object->paramCount);
}

static void ClearParams(AnimData data) {
    ClearAll(data);
    Note("ClearParams", data, 0);
}

static void ChangeParamGroup(AnimData data, void* subObject, int16_t n) {
    AnimObject* object = data;
    Note("ChangeParamGroup", object, n);
    Param* param = ParamAt(object, n);
    if (param == NULL || !param->isGroup) return;
    param->address = subObject;
    AnimObject* son = FindObject(subObject);
    if (son != NULL) son->father = object->timeBased;
}

static void EnableParam(AnimData data, int16_t n, uint8_t enabled) {
    Note("EnableParam", data, n);
    Param* param = ParamAt(data, n);
    if (param != NULL) param->enabled = enabled;
}

static int16_t GetNbrSons(AnimData data) {
    Note("GetNbrSons", data, 0);
    /* Counts groups and plain parameters alike, the same numbering GetSonInd takes. */
    return (int16_t)((AnimObject*)data)->paramCount;
}

/* Each output pointer may be null; for a number out of range none is written. */
static void* GetSonInd(AnimData data, int16_t index, intptr_t* value1, intptr_t* value2,
                       uint8_t* isTimeBased) {
    Note("GetSonInd", data, index);
    Param* param = ParamAt(data, index);
    if (param == NULL) return NULL;
    if (value1 != NULL) *value1 = (intptr_t)param->id;
    if (value2 != NULL) *value2 = index;
    if (isTimeBased != NULL) *isTimeBased = param->isGroup;
    return param->address;
}

static void* GetFather(AnimData data) {
    Note("GetFather", data, 0);
    return ((AnimObject*)data)->father;
}

static uint32_t GetType(AnimData data) {
    Note("GetType", data, 0);
    return ((AnimObject*)data)->type;
}

static void SetTimeManager(AnimData data, void* timeManager) {
    ((AnimObject*)data)->timeManager = timeManager;
    Note("SetTimeManager", data, 0);
}

/* The key takes its value from host memory, so the host must store the new value before calling.
   The call is logged even when no key results. */
static void MarkModified(AnimData data, int16_t n) {
    AnimObject* object = data;
    Note("MarkModified", object, n);
    Param* param = FixedParam(object, n);
    TimeManager* manager = ManagerOf(object);
    if (param == NULL || !param->enabled || manager == NULL || !manager->createsEvents) return;
    SetKey(param, manager->time, *(const int32_t*)param->address);
}

/* A group changed when a keyed value of its sub-object differs from its value at the
   time; those values are written in place, so that the owner reads the sub-object anew. */
static uint8_t RefreshGroup(const Param* group, int32_t time) {
    AnimObject* son = FindObject(group->address);
    uint8_t changed = 0;
    for (int32_t i = 0; son != NULL && i < son->paramCount; ++i) {
        Param* param = &son->params[i];
        if (param->isGroup || param->valueType != kFixedType || param->keyCount == 0) continue;
        int32_t value = ValueAt(param, time);
        if (value == *(const int32_t*)param->address) continue;
        *(int32_t*)param->address = value;
        changed = 1;
    }
    return changed;
}

/* A plain parameter is only compared, and the host fetches the new value itself; a group has its
   sub-object's values overwritten. A group is judged at this object's time, even if the sub-object
   has its own manager. */
static uint8_t CheckParamForRead(AnimData data, int16_t n) {
    AnimObject* object = data;
    Note("CheckParamForRead", object, n);
    Param* group = ParamAt(object, n);
    if (group != NULL && group->isGroup && ManagerOf(object) != NULL)
        return RefreshGroup(group, ManagerOf(object)->time);
    Param* param = FixedParam(object, n);
    TimeManager* manager = ManagerOf(object);
    if (param == NULL || param->keyCount == 0 || manager == NULL) return 0;
    return ValueAt(param, manager->time) != *(const int32_t*)param->address;
}

/* Pairs parameters by position up to the shorter list and replaces the target's keys there.
   Addresses, ids and enabled flags stay the target's own; its parameters past the source's count
   keep their keys. */
static void CopyData(AnimData source, AnimData target) {
    AnimObject* from = source;
    AnimObject* to = target;
    Note("CopyData", from, 0);
    for (int32_t i = 0; i < from->paramCount && i < to->paramCount; ++i) {
        Param* param = &to->params[i];
        free(param->keys);
        param->keys = NULL;
        param->keyCount = 0;
        for (int32_t k = 0; k < from->params[i].keyCount; ++k)
            SetKey(param, from->params[i].keys[k].time, from->params[i].keys[k].value);
    }
}

static uint8_t ReadAnimDataArray(AnimData data, int16_t n, int32_t begin, int32_t end,
                                 int32_t step, AnimArraySink* out) {
    Note("ReadAnimDataArray", data, n);
    Param* param = FixedParam(data, n);
    if (param == NULL || step <= 0 || end < begin) return 0;
    /* Samples each step and always the end itself: 0 to 10 by 4 gives times 0, 4, 8 and 10, and
       begin equal to end gives one sample. The 64-bit counter keeps the last addition from
       overflowing near the 32-bit limit. */
    for (int64_t time = begin;; time += step) {
        int32_t at = time < end ? (int32_t)time : end;
        int32_t value = ValueAt(param, at);
        out->append(out->array, &value);
        if (at == end) break;
    }
    return 1;
}

static uint8_t ReadKeyTimePosArray(AnimData data, int16_t n, int32_t begin, int32_t end,
                                   AnimArraySink* outValues, AnimArraySink* outTimes) {
    Note("ReadKeyTimePosArray", data, n);
    Param* param = FixedParam(data, n);
    if (param == NULL) return 0;
    for (int32_t k = 0; k < param->keyCount; ++k) {
        const Key* key = &param->keys[k];
        /* Both ends of the range are included. Values and times are appended in pairs, so equal
           positions in the two outputs belong to one key. */
        if (key->time < begin || key->time > end) continue;
        outValues->append(outValues->array, &key->value);
        outTimes->append(outTimes->array, &key->time);
    }
    return 1;
}

/* Needs no time manager, as the caller names the time. */
static uint8_t CalculateParam(AnimData data, void* out, int16_t n, int32_t time) {
    Note("CalculateParam", data, n);
    Param* param = FixedParam(data, n);
    if (param == NULL) return 0;
    *(int32_t*)out = ValueAt(param, time);
    return 1;
}

static void* GetTweener(AnimData data, int32_t time, int16_t n) {
    (void)time;
    Note("GetTweener", data, n);
    return NULL;
}

static void SetTweener(AnimData data, int32_t time, int16_t n, void* tweener) {
    (void)time;
    (void)tweener;
    Note("SetTweener", data, n);
}

static const TestAnimLog* TestCallLog(void) {
    /* This is the live record, not a copy: it changes with further calls. */
    return &gLog;
}

static void TestClearLog(void) {
    /* Old entries stay in the array; only those below count are meaningful. */
    gLog.count = 0;
}

/* The time manager: its instance data is what the module's "SetTimeManager" receives. */
static void* NewTimeManager(void) {
    TimeManager* manager = Allocate(sizeof(TimeManager));
    /* Keys are created from the start, until EnableEventCreater turns that off. */
    manager->createsEvents = 1;
    return manager;
}

static void DeleteTimeManager(void* data) {
    free(data);
}

static void SetTime(void* data, int32_t time) {
    ((TimeManager*)data)->time = time;
}

static int32_t GetTime(void* data) {
    return ((TimeManager*)data)->time;
}

/* The comparison matters: 256 stored directly in the 8-bit field would become 0. */
static void EnableEventCreater(void* data, int16_t flag) {
    ((TimeManager*)data)->createsEvents = flag != 0;
}

/* The module itself keeps no instance data: everything lives in the handles. */
static void* NewModuleInstance(void) {
    return NULL;
}

static void DeleteModuleInstance(void* data) {
    (void)data;
}

EXPORT void _JXDLLMain(KVGetHostEntryProc getHostEntry, void* module,
                       DirectDrawRecord* directDraw) {
    (void)module;
    (void)directDraw;
    /* Must come first, as both the export loop and Allocate's failure path go through gHost. */
    gHost = StandInHostOpen(getHostEntry);
    /* The casts erase the signatures, so each name must stay beside a function with the parameters
       the host expects for it; the compiler no longer checks this. */
    const struct {
        KVEntry function;
        const char* name;
    } entries[] = {
        {(KVEntry)NewModuleInstance, "anim$ver1$ExternComponentNew"},
        {(KVEntry)DeleteModuleInstance, "anim$ver1$ExternComponentDelete"},
        {(KVEntry)CopyData, "anim$ver1$CopyData"},
        {(KVEntry)SetTimeManager, "anim$ver1$SetTimeManager"},
        {(KVEntry)CheckParamForRead, "anim$ver1$CheckParamForRead"},
        {(KVEntry)SetParam, "anim$ver1$SetParam"},
        {(KVEntry)SetParamGroup, "anim$ver1$SetParamGroup"},
        {(KVEntry)SetType, "anim$ver1$SetType"},
        {(KVEntry)ClearParams, "anim$ver1$ClearParams"},
        {(KVEntry)ChangeParamGroup, "anim$ver1$ChangeParamGroup"},
        {(KVEntry)EnableParam, "anim$ver1$EnableParam"},
        {(KVEntry)GetNbrSons, "anim$ver1$GetNbrSons"},
        {(KVEntry)GetSonInd, "anim$ver1$GetSonInd"},
        {(KVEntry)GetFather, "anim$ver1$GetFather"},
        {(KVEntry)GetType, "anim$ver1$GetType"},
        {(KVEntry)MarkModified, "anim$ver1$MarkModified"},
        {(KVEntry)SetXTimeBased, "anim$ver1$SetXTimeBased"},
        {(KVEntry)New, "anim$ver1$New"},
        {(KVEntry)Delete, "anim$ver1$Delete"},
        {(KVEntry)ReadAnimDataArray, "anim$ver1$ReadAnimDataArray"},
        {(KVEntry)ReadKeyTimePosArray, "anim$ver1$ReadKeyTimePosArray"},
        {(KVEntry)CalculateParam, "anim$ver1$CalculateParam"},
        {(KVEntry)GetTweener, "anim$ver1$GetTweener"},
        {(KVEntry)SetTweener, "anim$ver1$SetTweener"},
        {(KVEntry)TestCallLog, "anim$ver1$TestCallLog"},
        {(KVEntry)TestClearLog, "anim$ver1$TestClearLog"},
        {(KVEntry)NewTimeManager, "TMgr$ver1$ExternComponentNew"},
        {(KVEntry)DeleteTimeManager, "TMgr$ver1$ExternComponentDelete"},
        {(KVEntry)SetTime, "TMgr$ver1$SetTime"},
        {(KVEntry)GetTime, "TMgr$ver1$GetTime"},
        {(KVEntry)EnableEventCreater, "TMgr$ver1$EnableEventCreater"},
    };
    for (size_t i = 0; i < sizeof entries / sizeof entries[0]; ++i)
        gHost.exportEntry(entries[i].function, entries[i].name);
}
