#pragma once
#include <string>

#include "foundation/files/RFileSpec.h"
#include "tests/support/foundation/StringTestSupport.h"
#include "tests/support/winsys/KernelTestSupport.h"

namespace test_support {

// A fresh folder under /tmp for each test, known to the program by its Win32 path.
using TemporaryFolder = KernelFilesTest;

inline std::string PathOf(const RFileSpec& file) {
    RString255 path;
    file.GetPath(path);
    return path.GetBuffer();
}

inline std::string NameOf(const RFileSpec& file) {
    RString255 name;
    file.GetName(name);
    return name.GetBuffer();
}

inline std::string FolderOf(const RFileSpec& file) {
    RString255 path;
    file.GetFolderPath(path);
    return path.GetBuffer();
}

}  // namespace test_support
