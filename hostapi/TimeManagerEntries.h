#ifndef VELMORA_HOSTAPI_TIME_MANAGER_ENTRIES_H
#define VELMORA_HOSTAPI_TIME_MANAGER_ENTRIES_H

#include <stdint.h>

/* Entries of a time manager component ('TMgr'), bound by the names in the comments; the
   instance data comes first. Time is counted in ticks of 1/1800 second. The stream is the
   host's, handed through as it is. */
typedef void (*TimeManagerSetTimeProc)(void* data, int32_t time); /* "SetTime" */
typedef int32_t (*TimeManagerGetTimeProc)(void* data);            /* "GetTime" */
typedef void (*TimeManagerReadProc)(void* data, void* stream);    /* "Read" */
typedef void (*TimeManagerWriteProc)(void* data, void* stream);   /* "Write" */
typedef void (*TimeManagerEnableEventCreaterProc)(void* data,
                                                  int16_t on); /* "EnableEventCreater" */

#endif
