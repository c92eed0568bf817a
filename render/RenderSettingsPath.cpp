/*
 * Decides whether an output path lies inside a folder by resolving both on disk and comparing the
 * results as text. IsOutputPathInsideFolder gets the folder from RealPath and the file from
 * ResolveTarget, and an empty string from either means no. OutputFolderOf and OutputFileName split
 * at the last '/' without touching the disk.
 */
#include "render/RenderSettingsPath.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

namespace {

// Empty when the path cannot be resolved.
std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

// The folder resolved, then the last name: itself when nothing is there yet, else the
// whole path resolved (a link is followed to where a write would go).
std::string ResolveTarget(const std::string& path) {
    std::string folder = RealPath(OutputFolderOf(path));
    if (folder.empty()) return {};
    std::string target = folder == "/" ? "/" : folder + "/";
    target += OutputFileName(path);
    struct stat status;
    // lstat sees a link itself, so a dangling link counts as present and then fails in RealPath,
    // giving empty.
    if (lstat(target.c_str(), &status) != 0) return target;
    return RealPath(target);
}

bool HasDotName(const std::string& below) {
    for (size_t start = 0; start < below.size();) {
        // Tests the first character of each name: "a/.b/c" has a dot name, "a.b/c" does not.
        if (below[start] == '.') return true;
        size_t slash = below.find('/', start);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return false;
}

}  // namespace

std::string OutputFileName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string OutputFolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsOutputPathInsideFolder(const std::string& path, const std::string& folder) {
    if (path.empty() || path[0] != '/' || OutputFileName(path).empty()) return false;
    std::string root = RealPath(folder);
    std::string target = ResolveTarget(path);
    if (root.empty() || target.empty()) return false;
    // The closing slash keeps /work/scene from matching /work/scenes/a.tif.
    if (root != "/") root += '/';
    if (target.size() <= root.size() || target.compare(0, root.size(), root) != 0) return false;
    return !HasDotName(target.substr(root.size()));
}

bool OutputFolderExists(const std::string& path) {
    if (path.empty() || path[0] != '/') return true;
    struct stat status;
    return stat(OutputFolderOf(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string ReadFileFolder(const std::string& filePath) {
    std::string folder = OutputFolderOf(filePath);
    // A bare file name has no folder part, so "." stands for the working folder.
    return RealPath(folder.empty() ? "." : folder);
}
