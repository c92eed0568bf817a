#pragma once
#include <cstdint>
#include <string>

#include "winsys/api/WinDef.h"

class ModuleResourceTable;

// Internal to winsys: the resource tables of loaded modules, keyed by module handle
// number. The kernel's module code attaches a data file's table as it loads it, and
// forgets a module's table when the module is freed.

enum class AttachResult { Attached, Unreadable, Malformed };

AttachResult AttachModuleResources(uintptr_t module, const std::string& posixPath);
// The same from a regular file already open, read from where it stands for size bytes.
AttachResult AttachModuleResources(uintptr_t module, int descriptor, int64_t size);
// The table of a loaded module, read from its file at the first look; null when it has
// none or is not loaded.
const ModuleResourceTable* TableOf(HMODULE module);
void ForgetModuleResources(uintptr_t module);
void ResetModuleResources();
void ResetCom();
