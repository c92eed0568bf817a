/*
 * Replaces a file by renaming a finished new one over it, so that its name leads to either the old
 * contents or the new ones. CreateFileBeside reserves a name in the target's folder, since a
 * rename cannot cross file systems. Once that file is written, ReplaceWithFile flushes it and
 * swaps it in, or DiscardNewFile removes it.
 */
#include "framework/documents/FileReplacement.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "foundation/failure/Failure.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/posix/ReplacementFile.h"
#include "foundation/strings/FixedStrings.h"
#include "winsys/api/WinsysPaths.h"

namespace {

constexpr int kTempNameTries = 100;

std::string PosixPathOf(const RString& path) {
    std::string posix;
    if (ResolveWin32Path(path.GetBuffer(), posix) != 0 || posix.empty()) RaiseFailure(kFailIO, 0);
    return posix;
}

// Creates the file only when no file of that name exists; false when one does.
bool CreateExclusively(const std::string& posix, const std::string& permissionsFrom) {
    const int fd = CreateReplacementFile(posix, permissionsFrom);
    if (fd < 0) {
        // A taken name is an ordinary outcome that sends the caller to its next candidate; other
        // errors raise a failure.
        if (errno == EEXIST) return false;
        RaiseFailure(kFailIO, 0);
        return false;
    }
    close(fd);
    return true;
}

void SyncToDisk(const std::string& posix) {
    const int fd = open(posix.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && fsync(fd) == 0;
    if (fd >= 0) close(fd);
    if (!synced) RaiseFailure(kFailIO, 0);
}

// Makes the rename itself last across a crash.
void SyncFolder(const std::string& posix) {
    // Keeps the slash: "/a/b.txt" gives "/a/". Without a slash, npos + 1 wraps to 0 and the empty
    // result stands for the current folder.
    const std::string folder = posix.substr(0, posix.rfind('/') + 1);
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Errors are ignored here because the rename has already taken place.
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

void CreateFileBeside(RFileSpec& target, RString& path) {
    RString255 targetPath;
    target.GetPath(targetPath);
    RString255 name;
    target.GetName(name);
    RString255 folder;
    target.GetFolderPath(folder);
    std::string base(name.GetBuffer(), static_cast<size_t>(name.GetByteLength()));
    // "report.txt" becomes "report", while a leading dot, as in ".profile", is kept as part of the
    // name.
    if (const size_t dot = base.rfind('.'); dot != std::string::npos && dot > 0) base.resize(dot);
    // Room for the number and the extension.
    const int32_t room = target.GetMaxNameLength() - 8;
    // The longest ending, "~99.tmp", takes 7 of the 8 characters held back.
    if (room > 0 && base.size() > static_cast<size_t>(room)) base.resize(static_cast<size_t>(room));
    const std::string targetPosix = PosixPathOf(targetPath);
    // Tries "report.tmp", then "report~1.tmp" up to "report~99.tmp", and fails if none can be
    // created.
    for (int n = 0; n < kTempNameTries; ++n) {
        const std::string candidate = base + (n == 0 ? "" : "~" + std::to_string(n)) + ".tmp";
        // Skips the target's own name, compared without regard to case.
        if (strcasecmp(candidate.c_str(), name.GetBuffer()) == 0) continue;
        RString255 full;
        full.Assign(folder);
        RString255 tail;
        tail.AssignNulTerminated(candidate.c_str());
        full.Append(tail);
        // A shorter total means the path was cut to fit the string and would name a different
        // file.
        if (full.GetByteLength() != folder.GetByteLength() + tail.GetByteLength())
            return RaiseFailure(kFailIO, 0);
        if (!CreateExclusively(PosixPathOf(full), targetPosix)) continue;
        path.Assign(full);
        return;
    }
    RaiseFailure(kFailIO, 0);
}

void ReplaceWithFile(const RString& newPath, const RString& targetPath) {
    const std::string newPosix = PosixPathOf(newPath);
    // Flushed before the rename, or a crash could leave the target's name on incomplete data.
    SyncToDisk(newPosix);
    const std::string targetPosix = PosixPathOf(targetPath);
    if (std::rename(newPosix.c_str(), targetPosix.c_str()) != 0) return RaiseFailure(kFailIO, 0);
    SyncFolder(targetPosix);
}

void DiscardNewFile(const RString& newPath) {
    std::string posix;
    // Cleanup raises no failure, so it can run while another one is being handled.
    if (ResolveWin32Path(newPath.GetBuffer(), posix) == 0 && !posix.empty()) unlink(posix.c_str());
}
