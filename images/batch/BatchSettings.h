#pragma once
#include <cstdint>

#include "hostapi/PlugInBlocks.h"

class PlugInRecord;

// A job's filter: the plug-in (the application's record, not owned) and the job's own
// parameters handle.
struct FilterSettings {
    PlugInRecord* plugIn = nullptr;
    PlugInHandle parameters = nullptr;
};

// How a job saves: the output file type ('????' the source's format), the writing format
// plug-in (the application's record) or null, the job's own saved options handle, and
// the item of the settings dialog's 'FORM' pop-up.
struct SaveSettings {
    static constexpr uint32_t kSameFormat = 0x3F3F3F3F;  // '????'
    uint32_t outputType = kSameFormat;
    PlugInRecord* format = nullptr;
    PlugInHandle options = nullptr;
    int16_t formatItem = 1;
};

// A copy of a handle that the job owns; null for null.
PlugInHandle CopyJobHandle(PlugInHandle handle);
