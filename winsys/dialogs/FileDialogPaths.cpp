/*
 * Reads folders for the file dialogs and turns typed text into absolute Win32 paths. ReadTypedName
 * separates the last part of the text, lets Absolute resolve the rest against the dialog's folder,
 * and asks the file system whether the result is a folder. RootLength tells Absolute, FolderChain
 * and ParentFolder how much of a path must stay whole. Failures come back as empty results or as
 * Invalid, not as error codes.
 */
#include "winsys/dialogs/FileDialogPaths.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "winsys/api/WinFiles.h"
#include "winsys/api/WinsysPaths.h"
#include "winsys/control/FileMappings.h"

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// The length of the folder's root: "C:\" or "\\server\share".
size_t RootLength(const std::string& folder) {
    // A drive's root includes its "\" (3 for "C:\dir"), while a share's root stops before the next
    // one (14 for "\\server\share\dir"). 0 means no root.
    if (folder.size() >= 2 && folder[1] == ':') return std::min<size_t>(folder.size(), 3);
    if (folder.rfind("\\\\", 0) != 0) return 0;
    const size_t share = folder.find('\\', 2);
    if (share == std::string::npos) return folder.size();
    const size_t end = folder.find('\\', share + 1);
    return end == std::string::npos ? folder.size() : end;
}

bool HasWildcards(const std::string& name) {
    return name.find_first_of("*?") != std::string::npos;
}

// The absolute Win32 form of a typed path: POSIX paths by their own rules, others against
// the dialog's folder; empty when no Win32 path can hold it.
std::string Absolute(const std::string& folder, const std::string& typed) {
    std::string full;
    // A pattern typed without a folder, such as "*.png", arrives here as an empty text and so
    // stays in the dialog's folder.
    if (typed.empty()) return folder;
    if (typed[0] == '/') return PosixToWin32Path(typed.c_str(), full) ? full : std::string();
    const bool absolute = IsSeparator(typed[0]) || (typed.size() >= 2 && typed[1] == ':');
    const std::string given = absolute ? typed : JoinFolder(folder, typed);
    char buffer[MAX_PATH];
    const DWORD length = GetFullPathNameA(given.c_str(), sizeof buffer, buffer, nullptr);
    // GetFullPathNameA returns 0 on failure, but the size it needs when the buffer is too small,
    // so both must be ruled out before the buffer is read.
    if (length == 0 || length >= sizeof buffer) return {};
    full.assign(buffer, length);
    // "C:\dir\" loses its final "\", but "C:\" is no longer than its root and keeps it.
    if (full.size() > RootLength(full) && full.back() == '\\') full.pop_back();
    return full;
}

}  // namespace

bool MatchesAnyPattern(const std::string& patterns, const std::string& name) {
    // For "*.png;*.bmp" start goes 0, 6, 12 and the loop ends past the size of 11. Empty pieces
    // are skipped, so an empty list matches nothing.
    for (size_t start = 0; start <= patterns.size();) {
        const size_t end = std::min(patterns.find(';', start), patterns.size());
        const std::string pattern = patterns.substr(start, end - start);
        if (!pattern.empty() && MatchesWin32Pattern(pattern.c_str(), name.c_str())) return true;
        start = end + 1;
    }
    return false;
}

std::vector<FileDialogEntry> ListDialogFolder(const std::string& folder,
                                              const std::string& patterns) {
    std::vector<FileDialogEntry> entries;
    std::string posix;
    if (ResolveWin32Path(folder.c_str(), posix) != ERROR_SUCCESS) return entries;
    const int descriptor = ::open(posix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return entries;
    const std::vector<FolderEntryName> names = ListFolderEntryNames(descriptor);
    ::close(descriptor);
    // Two passes put the folders first and keep the given order within each group; patterns apply
    // to files alone, so every folder not starting with "." can still be entered.
    for (const FolderEntryName& entry : names)
        if (entry.isFolder && entry.name[0] != '.') entries.push_back({entry.name, true});
    for (const FolderEntryName& entry : names)
        if (!entry.isFolder && entry.name[0] != '.' && MatchesAnyPattern(patterns, entry.name))
            entries.push_back({entry.name, false});
    return entries;
}

std::vector<std::string> FolderChain(const std::string& folder) {
    const size_t root = RootLength(folder);
    if (root == 0) return {};
    // "C:\a\b" gives "C:\", "C:\a" and "C:\a\b". The search starts at root + 1 to pass over the
    // separator that follows a share's root.
    std::vector<std::string> chain{folder.substr(0, root) + (root == 2 ? "\\" : "")};
    for (size_t at = folder.find('\\', root + 1); at != std::string::npos;
         at = folder.find('\\', at + 1))
        chain.push_back(folder.substr(0, at));
    // At a root the folder is already the first entry and must not appear twice.
    if (folder.size() > chain.front().size()) chain.push_back(folder);
    return chain;
}

std::string ParentFolder(const std::string& folder) {
    const size_t root = RootLength(folder);
    if (folder.size() <= root) return folder;
    const size_t last = folder.rfind('\\');
    // For "C:\a" the last "\" belongs to the root, so the cut falls at 3 and gives "C:\", not
    // "C:".
    return folder.substr(0, last == std::string::npos || last + 1 <= root ? root : last);
}

std::string JoinFolder(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '\\') return folder + name;
    return folder + "\\" + name;
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    std::string folder;
    if (home == nullptr || *home == '\0' || !PosixToWin32Path(home, folder)) return {};
    return folder;
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so without the first test
    // a missing path would pass as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TypedName ReadTypedName(const std::string& folder, const std::string& typed) {
    // A colon also ends the folder part, so "C:*.txt" splits into "C:" and "*.txt".
    size_t split = typed.size();
    while (split > 0 && !IsSeparator(typed[split - 1]) && typed[split - 1] != ':') --split;
    const std::string name = typed.substr(split);
    if (HasWildcards(name)) {
        const std::string where = Absolute(folder, typed.substr(0, split));
        if (where.empty()) return {};
        return {TypedName::Pattern, where, name};
    }
    const std::string full = Absolute(folder, typed);
    // Absolute answers an empty text with the folder itself, which would otherwise read as a
    // request to enter it.
    if (full.empty() || typed.empty()) return {};
    // File also covers a path that does not exist, such as a new name to save under; the caller
    // has to check.
    return {IsFolder(full) ? TypedName::Folder : TypedName::File, full, {}};
}

std::vector<std::string> SplitTypedNames(const std::string& typed) {
    std::vector<std::string> names;
    const size_t first = typed.find_first_not_of(' ');
    // Without a leading quote the text is one name, inner spaces included; only the spaces around
    // it go.
    if (first == std::string::npos || typed[first] != '"') {
        const size_t last = typed.find_last_not_of(' ');
        if (first != std::string::npos) names.push_back(typed.substr(first, last - first + 1));
        return names;
    }
    for (size_t at = first; at < typed.size();) {
        const size_t open = typed.find('"', at);
        if (open == std::string::npos) break;
        const size_t close = typed.find('"', open + 1);
        // With no closing quote the count is larger than what remains, and substr takes the rest:
        // "a.png" "b.p still yields b.p. Text between quoted names is ignored.
        const std::string name = typed.substr(open + 1, close - open - 1);
        if (!name.empty()) names.push_back(name);
        if (close == std::string::npos) break;
        at = close + 1;
    }
    return names;
}
