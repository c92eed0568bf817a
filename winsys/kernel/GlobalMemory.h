#pragma once
#include "winsys/api/WinMemory.h"

// Internal to winsys: whether a handle names a live block.
bool IsGlobalBlock(HGLOBAL block);
void ResetGlobalMemory();
