#pragma once
#include <cstdint>

#include "winsys/api/WinSelectors.h"

// The way from this 32-bit program to 16-bit code: KERNEL32's flat-thunk helpers, bound
// by name, and the 16-bit KERNEL, found by walking selectors and read by ordinal from its
// module table. Set up once and never undone.

// The helpers bound by InitThunkLayer; null before.
struct FlatThunks {
    QT_ThunkProc qtThunk = nullptr;
    QT_ThunkProc ftThunk = nullptr;
    FT_FrameProc ftProlog = nullptr;
    FT_FrameProc ftExit24 = nullptr;
    SMapLSProc mapLS = nullptr;
    SUnMapLSProc unMapLS = nullptr;
};
const FlatThunks& GetFlatThunks();

bool InitThunkLayer();
// The selector of the 16-bit module of that name (at most 9 characters); 0 when none.
WORD FindModuleSelector(const char* name);
bool IsModuleSelector(WORD selector, const uint8_t* countedName);
bool ReadSelectorMemory(WORD selector, DWORD offset, void* buffer, DWORD size);
// The 16:16 address of the module's entry of that ordinal; 0 when it has none.
DWORD GetEntryByOrdinal16(WORD moduleSelector, WORD ordinal);

// The 16-bit KERNEL's services, through QT_Thunk; 0 when the layer is not set up.
WORD GetModuleHandle16(const char* name);
DWORD GetProcAddress16(WORD module, const char* name);
WORD GlobalAlloc16(WORD flags, DWORD size);
WORD GlobalReAlloc16(WORD handle, DWORD size, WORD flags);
DWORD GlobalLock16(WORD handle);
WORD GlobalFree16(WORD handle);
WORD AllocCodeAlias16(WORD selector);
WORD FreeSelector16(WORD selector);
// The 16:16 addresses of KERNEL's GlobalLock and GlobalReAlloc, for 16-bit code.
DWORD GlobalLockEntry16();
DWORD GlobalReAllocEntry16();
