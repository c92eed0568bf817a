#pragma once
#include <cstdint>

#include "hostapi/PlugInBlocks.h"

// Memory handles that the host makes for plug-ins. A pointer counts as a host handle only
// while it is in the host's set of live handles, and as a global block only while winsys
// knows it; nothing else is read, so a stray pointer from a plug-in is left alone.

// Null when the memory is not there (the failure is caught).
PlugInHandle NewPlugInHandle(int32_t size);
// Frees host handles only.
void DisposePlugInHandle(PlugInHandle handle);
bool IsPlugInHandle(const void* pointer);
// A host handle's size; a global block's size; 0 for anything else.
int32_t GetPlugInHandleSize(PlugInHandle handle);
// Changes nothing: -108.
int16_t SetPlugInHandleSize(PlugInHandle handle, int32_t size);
// Replaces the handle by a host-owned copy: a host handle by a new host handle, a global
// block by a new zero-initialised global block with its bytes (null when it is empty);
// anything else stays as it is.
void ConvertPlugInHandle(PlugInHandle& handle);
