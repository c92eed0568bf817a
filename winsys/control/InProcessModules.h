#pragma once
#include <string>
#include <vector>

#include "winsys/api/WinBase.h"

// Libraries that live inside the process: a test installs one under a library name, and
// LoadLibraryA of that name (without regard to case, with or without ".DLL") answers it;
// GetProcAddress finds its entries by name or by ordinal. Removed by ResetWinsys.
struct InProcessExport {
    std::string name;
    WORD ordinal = 0;
    FARPROC address = nullptr;
};

void InstallInProcessModule(const std::string& name, std::vector<InProcessExport> exports);
// Takes the module of that name away; libraries already loaded from it stay loaded.
void RemoveInProcessModule(const std::string& name);
// How many GetProcAddress calls reached the module of that name.
int InProcessLookups(const std::string& name);
