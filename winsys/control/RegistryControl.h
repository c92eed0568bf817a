#pragma once
#include <string>

#include "winsys/api/WinRegistry.h"

// Tests change the registry through these; ResetWinsys seeds it again.
// Sets the default value of the key at the backslash-separated path, making its keys.
void SetRegistryValue(HKEY root, const std::string& path, const std::string& value);
// Removes the key at the path with every key below it.
void RemoveRegistryKey(HKEY root, const std::string& path);
