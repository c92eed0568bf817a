#pragma once
#include <optional>

#include "winsys/api/WinDef.h"

// Internal to winsys: the message queue asks the wave device for the buffers whose time
// has come, and for when the next one will, so that a waiting loop wakes (or a virtual
// clock jumps) for it.
void PostFinishedWaveBuffers();
std::optional<DWORD> NextWaveBufferDue();
