#pragma once
#include <string>

// Internal to winsys: WIN.INI values as strings ("" when absent), and the reset to the
// defaults.
std::string ProfileValue(const char* section, const char* key);
void ResetProfile();
