#include "components/ExtensionFileCheck.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::string ResolveTrustedFolderUnder(const std::string& rootPath, const std::string& path) {
    std::string root = RealPath(rootPath);
    std::string folder = RealPath(path);
    return !root.empty() && !folder.empty() && IsSafeFolderChain(folder, root) ? folder
                                                                               : std::string{};
}

bool IsTrustedLibraryInFolder(const std::string& rootPath, const std::string& resolvedFolder,
                              const std::string& path) {
    std::string posix;
    struct stat status {};
    bool found = false;
    if (resolvedFolder.empty() || ResolveWin32Path(path.c_str(), posix, &status, &found) != 0)
        return false;
    const size_t slash = posix.find_last_of('/');
    if (slash != resolvedFolder.size() || posix.compare(0, slash, resolvedFolder) != 0 ||
        (!found && lstat(posix.c_str(), &status) != 0) || S_ISLNK(status.st_mode))
        return IsTrustedLibraryUnder(rootPath, path);
    return S_ISREG(status.st_mode) && IsOwnedAndClosed(status) && HasLibraryExtension(posix);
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
