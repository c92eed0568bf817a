#pragma once
#include <string>
#include <utility>
#include <vector>

#include "winsys/control/InProcessModules.h"

// The video libraries as in-process modules: each library's name and entries, lacking
// what `missing` names (see InstallVideoLibraries).
std::vector<std::pair<std::string, std::vector<InProcessExport>>> VideoModules(
    const std::string& missing = {});
