#pragma once
#include "winsys/api/WinDef.h"

// The system registry: a small tree kept in memory, seeded when winsys starts with the
// keys the system's own libraries register (the AVI file handler's class under
// HKEY_CLASSES_ROOT "avifile\Extensions\AVI"). Only default values (the unnamed text of
// a key) are kept. Opened keys are numbers that winsys never reuses.

struct RegistryKeyTag;
using HKEY = RegistryKeyTag*;
using PHKEY = HKEY*;

inline const HKEY HKEY_CLASSES_ROOT =
    reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG_PTR>(LONG(0x80000000))));
inline const HKEY HKEY_CURRENT_USER =
    reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG_PTR>(LONG(0x80000001))));
inline const HKEY HKEY_LOCAL_MACHINE =
    reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG_PTR>(LONG(0x80000002))));

// The key below `key` at the backslash-separated path (a null or empty path opens `key`
// again); ERROR_FILE_NOT_FOUND when it does not exist, ERROR_INVALID_HANDLE for a key that
// is not open. Answers ERROR_SUCCESS.
LONG RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result);
// The default value of the key at the path below `key`, with its closing zero. *size holds
// the buffer's size in bytes and receives the size the value takes; a null buffer only
// asks the size, a short one gets ERROR_MORE_DATA. A key without a value answers "".
LONG RegQueryValueA(HKEY key, LPCSTR subKey, LPSTR value, LONG* size);
LONG RegCloseKey(HKEY key);
