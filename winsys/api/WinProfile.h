#pragma once
#include "winsys/api/WinDef.h"

// WIN.INI: sections of key=value settings, found without regard to case. winsys keeps
// them in memory; after a reset they hold the defaults (the [windows] "device" entry
// names winsys's own printer).

// Copies the value, or the default when the key is absent, cut to size - 1 characters;
// answers the number of characters copied.
DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size);
// A null value removes the key; a null key removes the section.
BOOL WriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value);

// The system folder, "C:\WINDOWS\SYSTEM"; answers its length, or the size needed when the
// buffer is too small.
UINT GetSystemDirectoryA(LPSTR buffer, UINT size);
