// A dropped text/uri-list into the files it names: every path kept is absolute, no
// longer than the limit and free of NUL, and goes on into the program's path form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "winsys/control/FileMappings.h"
#include "winsys/x11/UriList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view list(reinterpret_cast<const char*>(data), size);
    for (const std::string& path : DroppedFilePaths(list, "fuzzhost")) {
        if (path.empty() || path[0] != '/' || path.size() > kMaxDroppedPath ||
            path.find('\0') != std::string::npos)
            std::abort();
        std::string programPath;
        PosixToWin32Path(path.c_str(), programPath);
    }
    return 0;
}
