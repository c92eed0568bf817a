/*
 * Implements Win32 file searches and the wildcard matching behind them. FindFirstFileA splits the
 * folder from the pattern, lists and sorts all matches at once and stores them under a new handle;
 * FindNextFileA then hands them out one by one until FindClose drops them. A search is therefore a
 * snapshot, and later changes in the folder do not show in it. ListFolderEntryNames lists a folder
 * by descriptor in the same order, but gives only names and kinds.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <vector>

#include "winsys/api/WinFiles.h"
#include "winsys/api/WinsysPaths.h"
#include "winsys/kernel/KernelSupport.h"
#include "winsys/kernel/PathMapping.h"

namespace {

// The matches of one search, with next as the index of the entry to hand out next. FindFirstFileA
// returns entry 0 itself, so a stored search starts at 1.
struct Search {
    std::vector<WIN32_FIND_DATAA> entries;
    size_t next = 0;
};

std::map<HANDLE, Search>& Searches() {
    static std::map<HANDLE, Search> searches;
    return searches;
}

// Folds ASCII letters only, whatever the locale; bytes of other characters must match exactly.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Checks the last part of the path only. The wildcards * and ? pass, while control characters,
// separators and other characters barred from Win32 names do not.
bool IsValidPattern(const std::string& pattern) {
    if (pattern.empty()) return false;
    for (char c : pattern)
        if (static_cast<unsigned char>(c) < 0x20 || std::strchr("\\/<>:\"|", c) != nullptr)
            return false;
    return true;
}

bool LessIgnoringCase(const WIN32_FIND_DATAA& a, const WIN32_FIND_DATAA& b) {
    return NameLessIgnoringCase(a.cFileName, b.cFileName);
}

timespec TimeOf(const struct statx_timestamp& stamp) {
    return timespec{static_cast<time_t>(stamp.tv_sec), static_cast<long>(stamp.tv_nsec)};
}

// Looked up from the open folder, so that no path is walked again for each entry, and by
// one statx, which gives the creation time with the rest. A link that leads nowhere shows
// as itself.
bool Describe(int folder, const std::string& name, WIN32_FIND_DATAA& data) {
    constexpr unsigned kWanted = STATX_BASIC_STATS | STATX_BTIME;
    struct statx found;
    if (::statx(folder, name.c_str(), 0, kWanted, &found) != 0 &&
        ::statx(folder, name.c_str(), AT_SYMLINK_NOFOLLOW, kWanted, &found) != 0)
        return false;
    // AttributesOf takes a struct stat, so the fields of the statx result are carried over: the
    // mode for it, and the change time as a fallback below.
    struct stat info {};
    info.st_mode = found.stx_mode;
    info.st_ctim = TimeOf(found.stx_ctime);
    data = WIN32_FIND_DATAA{};
    data.dwFileAttributes = AttributesOf(info, name);
    // Not every file system records a creation time; where the mask lacks it, the time of the last
    // status change stands in.
    data.ftCreationTime =
        ToFileTime((found.stx_mask & STATX_BTIME) != 0 ? TimeOf(found.stx_btime) : info.st_ctim);
    data.ftLastAccessTime = ToFileTime(TimeOf(found.stx_atime));
    data.ftLastWriteTime = ToFileTime(TimeOf(found.stx_mtime));
    auto size = S_ISDIR(info.st_mode) ? 0 : uint64_t{found.stx_size};
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size);
    // The copy includes the closing zero and fits, because ListMatches skips names of MAX_PATH
    // bytes or more.
    std::memcpy(data.cFileName, name.c_str(), name.size() + 1);
    return true;
}

// The entries of a folder matching the pattern. A root has no "." and "..".
std::vector<WIN32_FIND_DATAA> ListMatches(const std::string& folder, const std::string& pattern,
                                          bool isRoot) {
    std::vector<WIN32_FIND_DATAA> entries;
    DIR* directory = ::opendir(folder.c_str());
    // A folder that cannot be opened gives an empty list, which FindFirstFileA reports as no file
    // found.
    if (directory == nullptr) return entries;
    while (const dirent* entry = ::readdir(directory)) {
        std::string name = entry->d_name;
        bool dots = name == "." || name == "..";
        // The dot entries skip the name check but still have to match the pattern. Names that
        // Win32 could not express are left out.
        if ((dots && isRoot) || (!dots && !IsValidWin32Name(name)) || name.size() >= MAX_PATH ||
            !MatchesWin32Pattern(pattern.c_str(), name.c_str()))
            continue;
        WIN32_FIND_DATAA data;
        // An entry that cannot be described, for example because it was deleted meanwhile, is left
        // out without failing the search.
        if (Describe(::dirfd(directory), name, data)) entries.push_back(data);
    }
    ::closedir(directory);
    std::sort(entries.begin(), entries.end(), LessIgnoringCase);
    return entries;
}

HANDLE FailSearch(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

}  // namespace

// A failed star is retried one character later, so the match takes linear steps per
// star, never exponential ones.
bool MatchesWin32Pattern(const char* pattern, const char* name) {
    // By Win32 custom this pattern matches every name, even one without a dot such as readme.
    if (std::strcmp(pattern, "*.*") == 0) return true;
    const char* star = nullptr;
    const char* resume = nullptr;
    // A star first matches nothing, and resume marks where its match ends. With *ab and aab, the b
    // fails against the second a, so the pattern returns to just after the star and the name to
    // its second character, from where ab fits. Only the latest star is retried.
    while (*name != '\0') {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || (*pattern != '\0' && Lower(*pattern) == Lower(*name))) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    // The name is used up, so the rest of the pattern may only be stars: a* matches a, but a? does
    // not.
    return *pattern == '\0';
}

bool NameLessIgnoringCase(const char* a, const char* b) {
    for (size_t i = 0;; ++i) {
        char x = Lower(a[i]), y = Lower(b[i]);
        // Names that differ only in case are ordered by their bytes, so A comes before a and the
        // order does not depend on how the folder was read.
        if (x != y || x == '\0') return x != y ? x < y : std::strcmp(a, b) < 0;
    }
}

std::vector<FolderEntryName> ListFolderEntryNames(int folderDescriptor) {
    std::vector<FolderEntryName> entries;
    // The stream gets its own descriptor, so that closing it leaves the caller's open.
    const int listed = ::openat(folderDescriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* directory = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (directory == nullptr) {
        // The stream takes over the descriptor only if fdopendir succeeds; otherwise it must be
        // closed here.
        if (listed >= 0) ::close(listed);
        return entries;
    }
    while (const dirent* entry = ::readdir(directory)) {
        std::string name = entry->d_name;
        if (!IsValidWin32Name(name) || name.size() >= MAX_PATH) continue;
        FolderEntryName found{name, entry->d_type == DT_DIR, entry->d_type == DT_LNK};
        // Some file systems do not give the type with the entry, and for a link the target decides
        // whether it counts as a folder, so both cases need a closer look.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat info {};
            if (::fstatat(folderDescriptor, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            found.isLink = S_ISLNK(info.st_mode);
            // A link that leads nowhere shows as itself, as in a find search.
            if (found.isLink && ::fstatat(folderDescriptor, name.c_str(), &info, 0) != 0)
                info.st_mode = S_IFLNK;
            found.isFolder = S_ISDIR(info.st_mode);
        }
        entries.push_back(std::move(found));
    }
    ::closedir(directory);
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return NameLessIgnoringCase(a.name.c_str(), b.name.c_str());
    });
    return entries;
}

HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* data) {
    if (pattern == nullptr || data == nullptr) return FailSearch(ERROR_INVALID_PARAMETER);
    std::string text = pattern;
    std::replace(text.begin(), text.end(), '/', '\\');
    size_t split = text.rfind('\\');
    // A drive without a separator also ends the folder part: c:*.txt splits into c: and *.txt.
    if (split == std::string::npos && text.size() >= 2 && text[1] == ':') split = 1;
    std::string folderText =
        split == std::string::npos ? CurrentWin32Folder() : text.substr(0, split + 1);
    std::string namePattern = split == std::string::npos ? text : text.substr(split + 1);
    // A path ending in a separator leaves an empty pattern and fails here.
    if (!IsValidPattern(namePattern)) return FailSearch(ERROR_FILE_NOT_FOUND);

    Win32Path folderPath;
    std::string folder;
    struct stat info;
    if (DWORD error = ParseWin32Path(folderText.c_str(), folderPath); error != ERROR_SUCCESS)
        return FailSearch(error);
    if (!Resolve(folderText.c_str(), folder)) return INVALID_HANDLE_VALUE;
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return FailSearch(ERROR_PATH_NOT_FOUND);
    Search search;
    // A folder path without components is a root, so its dot entries are left out.
    search.entries = ListMatches(folder, namePattern, folderPath.components.empty());
    if (search.entries.empty()) return FailSearch(ERROR_FILE_NOT_FOUND);
    *data = search.entries[0];
    search.next = 1;
    HANDLE handle = NewKernelHandle();
    Searches()[handle] = std::move(search);
    return handle;
}

BOOL FindNextFileA(HANDLE handle, WIN32_FIND_DATAA* data) {
    auto found = Searches().find(handle);
    if (found == Searches().end()) return FailWith(ERROR_INVALID_HANDLE);
    if (data == nullptr) return FailWith(ERROR_INVALID_PARAMETER);
    Search& search = found->second;
    // The handle stays valid after the last entry, and further calls give the same error until
    // FindClose.
    if (search.next >= search.entries.size()) return FailWith(ERROR_NO_MORE_FILES);
    *data = search.entries[search.next++];
    return TRUE;
}

BOOL FindClose(HANDLE handle) {
    if (Searches().erase(handle) == 0) return FailWith(ERROR_INVALID_HANDLE);
    return TRUE;
}
