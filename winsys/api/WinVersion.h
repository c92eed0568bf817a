#pragma once
#include "winsys/api/WinDef.h"

// Version information of a module file: its "VERS" resource number 1, a list of texts in
// pairs, each a NUL-terminated key ("\StringFileInfo\040904E4\ProductVersion") and its
// NUL-terminated value (docs/module-resources.md).

// The bytes of the file's version information, 0 when it has none.
DWORD GetFileVersionInfoSizeA(LPCSTR fileName, DWORD* handle);
// Copies the version information (at most size bytes) into data.
BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD handle, DWORD size, LPVOID data);
// The value of the key (compared without regard to case) inside copied version
// information, with its length in characters including the NUL; FALSE when absent.
BOOL VerQueryValueA(const void* block, LPCSTR subBlock, LPVOID* buffer, UINT* length);
