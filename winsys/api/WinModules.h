#pragma once
#include "winsys/api/WinBase.h"
#include "winsys/api/WinFiles.h"
#include "winsys/api/WinMemory.h"

// Resources of modules. A library carries its resources in a table that the resource
// compiler embeds as a section of the shared object (docs/module-resources.md); they are
// read from the library's file, so a library opened as a data file is never run. Types
// are texts compared without regard to case, as Windows stores them in capitals;
// resources are identified by number (MAKEINTRESOURCEA). A resource's data stays valid
// while its module is loaded.

struct ResourceInfoTag;
using HRSRC = ResourceInfoTag*;

constexpr DWORD LOAD_LIBRARY_AS_DATAFILE = 0x00000002;

constexpr DWORD ERROR_BAD_EXE_FORMAT = 193;
constexpr DWORD ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;

// With LOAD_LIBRARY_AS_DATAFILE the file is only read: its resources can be found, its
// entry points cannot. A file whose resource table is malformed is refused with
// ERROR_BAD_EXE_FORMAT. file must be null.
HMODULE LoadLibraryExA(LPCSTR fileName, HANDLE file, DWORD flags);
// winsys's own: a regular file already open for reading, read as a data file from the
// descriptor (size bytes from where it stands), so that the file read is the very file
// the caller checked. The descriptor stays the caller's; the module answers fileName.
HMODULE LoadDataLibraryFromDescriptor(int descriptor, int64_t size, LPCSTR fileName);

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
DWORD SizeofResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
BOOL FreeResource(HGLOBAL data);

// Calls the procedure with each resource of the type in the table's order, until it
// answers FALSE. FALSE with ERROR_RESOURCE_TYPE_NOT_FOUND when the module has none.
using ENUMRESNAMEPROCA = BOOL (*)(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR parameter);
BOOL EnumResourceNamesA(HMODULE module, LPCSTR type, ENUMRESNAMEPROCA procedure,
                        LONG_PTR parameter);
