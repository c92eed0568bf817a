/*
 * Hands out file specifications and folder iterators that work on Win32 paths, typed as their base
 * classes. Both factories run under a helper that turns a raised failure into null, so callers
 * test the pointer and own the object.
 */
#include "platform/files/PlatformFiles.h"

#include "foundation/failure/Failure.h"
#include "foundation/strings/FixedStrings.h"
#include "platform/files/Win32FileSpec.h"
#include "platform/files/Win32FolderIterator.h"
#include "winsys/api/WinsysPaths.h"

namespace {

// Runs make under a frame; a failure (no memory) answers null.
template <typename Make>
auto OrNull(Make make) -> decltype(make()) {
    CatchFrame frame;
    try {
        return make();
    } catch (const FailureException&) {
        return nullptr;
    }
}

}  // namespace

RFileSpec* NewPlatformFileSpec() {
    return OrNull([]() -> RFileSpec* { return new RWinFileSpec; });
}

bool PlatformOpenablePath(const RFileSpec& file, std::string* path) {
    RString1023 win32;
    file.GetPath(win32);
    // An empty spec answers false before the mapping to a POSIX path is tried.
    return win32.GetByteLength() > 0 && ResolveWin32Path(win32.GetBuffer(), *path) == 0;
}

RFolderIterator* NewPlatformFolderIterator(const char* folderPath, uint32_t typeCode) {
    return OrNull(
        [&]() -> RFolderIterator* { return new RWinFolderIterator(folderPath, typeCode); });
}

void CopyFileSpecContents(RFileSpec& source, RFileSpec& destination) {
    CopyFileContents(source, destination);
}
