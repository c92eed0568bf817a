#pragma once
#include <string>

// The video libraries "AVIFIL32.DLL" and "MSVFW32.DLL", installed whole when winsys
// starts and again by ResetWinsys. A test installs them again lacking one thing: a library
// name (such as "MSVFW32.DLL") leaves that library out, an entry name (such as "ICOpen")
// leaves that entry out of its library; an empty name installs them whole.
void InstallVideoLibraries(const std::string& missing = {});
