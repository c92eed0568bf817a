#include "components/ExtensionFileCheck.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "winsys/api/WinsysPaths.h"

namespace {

std::string gExtensionFolder;

std::string RealPath(const std::string& win32) {
    std::string posix;
    if (ResolveWin32Path(win32.c_str(), posix) != 0) return {};
    char resolved[PATH_MAX];
    return realpath(posix.c_str(), resolved) != nullptr ? resolved : std::string{};
}

// The program never changes its user: asked once, not for every file of a scan.
bool IsOwnedAndClosed(const struct stat& status) {
    static const uid_t user = geteuid();
    return (status.st_uid == user || status.st_uid == 0) &&
           (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Whether the resolved folder is the resolved extension folder or lies inside it, and it
// and every folder above it up to the extension folder are safe.
bool IsSafeFolderChain(std::string folder, const std::string& root) {
    if (folder != root && (folder.size() <= root.size() ||
                           folder.compare(0, root.size(), root) != 0 || folder[root.size()] != '/'))
        return false;
    for (;;) {
        struct stat status {};
        if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
            !IsOwnedAndClosed(status))
            return false;
        if (folder == root) return true;
        folder.erase(folder.find_last_of('/'));
    }
}

bool HasLibraryExtension(const std::string& path) {
    return path.size() > 3 && strcasecmp(path.c_str() + path.size() - 3, ".so") == 0;
}

// Neither a last link is followed nor a pipe waited on; what was opened is kept only when it
// is a regular file of a trusted owner and mode. Else errno tells why the open failed.
OpenedLibrary CheckOpenedFile(int descriptor) {
    if (descriptor < 0) return {};
    struct stat status {};
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && IsOwnedAndClosed(status))
        return {descriptor, status.st_size};
    close(descriptor);
    errno = EACCES;
    return {};
}

OpenedLibrary OpenCheckedFile(const std::string& posix) {
    return CheckOpenedFile(
        open(posix.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
}

// The folder resolved when it is trusted under the root, else empty.
std::string ResolveTrustedFolderUnder(const std::string& rootPath, const std::string& path) {
    std::string root = RealPath(rootPath);
    std::string folder = RealPath(path);
    return !root.empty() && !folder.empty() && IsSafeFolderChain(folder, root) ? folder
                                                                               : std::string{};
}

}  // namespace

void SetExtensionFolder(const char* path) {
    gExtensionFolder = path != nullptr ? path : "";
}

const std::string& GetExtensionFolder() {
    return gExtensionFolder;
}

bool IsTrustedExtensionFolder(const std::string& path) {
    return IsTrustedFolderUnder(gExtensionFolder, path);
}

bool IsTrustedLibrary(const std::string& path) {
    return IsTrustedLibraryUnder(gExtensionFolder, path);
}

bool IsTrustedFolderUnder(const std::string& rootPath, const std::string& path) {
    return !ResolveTrustedFolderUnder(rootPath, path).empty();
}

TrustedFolder OpenTrustedFolderUnder(const std::string& rootPath, const std::string& path) {
    TrustedFolder folder;
    const std::string resolved = ResolveTrustedFolderUnder(rootPath, path);
    if (resolved.empty()) return folder;
    OwnedDescriptor held(open(resolved.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // The folder held is checked itself, in case another was put in place of the one checked.
    struct stat status {};
    if (held.Get() >= 0 && fstat(held.Get(), &status) == 0 && S_ISDIR(status.st_mode) &&
        IsOwnedAndClosed(status))
        folder.descriptor = std::move(held);
    return folder;
}

OpenedLibrary OpenTrustedLibraryInFolder(const std::string& rootPath, const TrustedFolder& folder,
                                         const std::string& name, bool isLink,
                                         const std::string& path) {
    if (!folder.IsOpen()) return {};
    if (!isLink) {
        // Only a link may lead from another name to a library.
        if (!HasLibraryExtension(name)) return {};
        const int descriptor = openat(folder.descriptor.Get(), name.c_str(),
                                      O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (OpenedLibrary file = CheckOpenedFile(descriptor);
            file.IsOpen() || (errno != ENOENT && errno != ELOOP))
            return file;
    }
    if (!IsTrustedLibraryUnder(rootPath, path)) return {};
    return OpenCheckedFile(RealPath(path));
}

OwnedDescriptor& OwnedDescriptor::operator=(OwnedDescriptor&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) close(descriptor_);
        descriptor_ = other.Release();
    }
    return *this;
}

OwnedDescriptor::~OwnedDescriptor() {
    if (descriptor_ >= 0) close(descriptor_);
}

int OwnedDescriptor::Release() {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return descriptor;
}

bool IsTrustedLibraryUnder(const std::string& rootPath, const std::string& path) {
    std::string root = RealPath(rootPath);
    std::string file = RealPath(path);
    if (root.empty() || file.empty() || !HasLibraryExtension(file)) return false;
    struct stat status {};
    return stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           IsOwnedAndClosed(status) && file.size() > root.size() + 1 &&
           IsSafeFolderChain(file.substr(0, file.find_last_of('/')), root);
}
