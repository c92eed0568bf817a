#pragma once
#include "winsys/api/WinMemory.h"

// Internal to winsys: whether a handle names a live block.
bool IsGlobalBlock(HGLOBAL block);
void ResetGlobalMemory();
// The address-space fields of the memory status: the process's limit and what it leaves.
void FillAddressSpace(MEMORYSTATUS* status);
