// Paths handed to the program from outside into file specifications: the command line
// (a POSIX path, or the Win32 form the entry takes), and dropped files (a text/uri-list).
// A path is taken whole or refused: a file specification never holds a cut path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/files/RFileSpec.h"
#include "foundation/strings/FixedStrings.h"
#include "fuzz/FuzzSupport.h"
#include "platform/entry/WinMain.h"
#include "winsys/control/FileMappings.h"
#include "winsys/x11/UriList.h"

namespace {

void IntoFileSpec(const std::string& win32) {
    std::unique_ptr<RFileSpec> file(NewFileSpecOfPath(win32.c_str()));
    if (file == nullptr) return;
    RString1023 path;
    file->GetFullPath(path);
    if (path.GetByteLength() > kFileSpecPathLimit || win32.size() > kFileSpecPathLimit)
        std::abort();
}

void FromPosix(const std::string& posix) {
    std::string win32;
    if (PosixToWin32Path(posix.c_str(), win32)) IntoFileSpec(win32);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    Guarded({}, [&] {
        switch (data[0] % 3) {
            case 0:
                FromPosix(text.c_str());
                break;
            case 1:
                IntoFileSpec(text.c_str());
                break;
            default:
                for (const std::string& path : DroppedFilePaths(text, "fuzzhost")) FromPosix(path);
                break;
        }
    });
    return 0;
}
