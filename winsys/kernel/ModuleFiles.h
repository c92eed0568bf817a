#pragma once
#include <string>

#include "winsys/api/WinDef.h"

// Internal to winsys: the POSIX path of a loaded library or data file; false for the
// program's own module and for handles that name nothing loaded.
bool ModuleFilePath(HMODULE module, std::string& posixPath);
