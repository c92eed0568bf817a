/*
 * Translates between Win32 path texts and POSIX paths by way of a table of drive letters and a
 * list of network shares. A Win32 text is parsed into a root and normalised components, the root
 * is replaced by the POSIX folder mapped to it, and the components are then looked up on disk,
 * first as spelled and then ignoring letter case. The way back expresses a POSIX path on C:, which
 * stands for "/". Both use one state for the whole process, filled on first use, which also holds
 * the current folder that relative texts are completed from.
 */
#include "winsys/kernel/PathMapping.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

struct Share {
    std::string name;  // \\server\share
    std::string folder;
};

// drives is indexed by letter, 0 for A to 25 for Z, and an empty slot is a letter without a drive.
// currentText is the formatted form of current, so the two must change together.
struct MappingState {
    std::array<std::optional<DriveMapping>, 26> drives;
    std::vector<Share> shares;
    Win32Path current;
    std::string currentText;
    bool started = false;
};

void StartWithProcessState(MappingState& state);

// Filling the state parses a path, which comes back here; started is already true by then, and
// that ends the recursion.
MappingState& State() {
    static MappingState state;
    if (!state.started) StartWithProcessState(state);
    return state;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// 'c' and 'C' both give 2. Anything but an ASCII letter gives -1, which callers must test before
// they index the table.
int DriveIndex(char letter) {
    char lower = LowerAscii(letter);
    return lower >= 'a' && lower <= 'z' ? lower - 'a' : -1;
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// Keeps empty parts: "\a\\b" gives "", "a", "" and "b", and an empty text gives one empty part.
// Callers skip the empty ones, so repeated separators count as one.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Appends the components of a relative text; false for an invalid name or a ".." above
// the root.
bool AppendComponents(const std::string& text, std::vector<std::string>& components) {
    for (const std::string& part : SplitAt(text, '\\')) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (components.empty()) return false;
            // The list may already hold the current folder, so ".." climbs through that too: "a",
            // "b" followed by "..\c" becomes "a", "c".
            components.pop_back();
        } else if (IsValidWin32Name(part)) {
            components.push_back(part);
        } else {
            return false;
        }
    }
    return true;
}

// "\\server\share" from the start of a text with "\" separators; rest is what follows.
bool SplitShare(const std::string& text, std::string& root, std::string& rest) {
    // Callers have checked the two leading separators. In "\\srv\pub\x" serverEnd is 5 and
    // shareEnd is 9, so root becomes "\\srv\pub" and rest "\x", with its separator.
    size_t serverEnd = text.find('\\', 2);
    if (serverEnd == std::string::npos) return false;
    size_t shareEnd = text.find('\\', serverEnd + 1);
    if (shareEnd == std::string::npos) shareEnd = text.size();
    std::string server = text.substr(2, serverEnd - 2);
    std::string share = text.substr(serverEnd + 1, shareEnd - serverEnd - 1);
    if (!IsValidWin32Name(server) || !IsValidWin32Name(share)) return false;
    root = text.substr(0, shareEnd);
    rest = text.substr(shareEnd);
    return true;
}

std::string JoinPosix(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The entry of a folder equal to name ignoring case; the first in byte order when there
// are several, so that the choice never depends on the directory's order.
bool FindIgnoringCase(const std::string& folder, const std::string& name, std::string& found) {
    DIR* directory = ::opendir(folder.c_str());
    // A folder that cannot be opened counts as having no match, and the caller then keeps the name
    // as it was given.
    if (directory == nullptr) return false;
    bool any = false;
    while (const dirent* entry = ::readdir(directory)) {
        std::string candidate = entry->d_name;
        if (candidate == "." || candidate == ".." || !NamesEqualIgnoringCase(candidate, name))
            continue;
        if (!any || candidate < found) found = candidate;
        any = true;
    }
    ::closedir(directory);
    return any;
}

// The resolved path is absolute, so a mapping does not move when the process changes its
// directory. An empty answer means null, missing or not a folder.
std::string CanonicalFolder(const char* posixFolder) {
    if (posixFolder == nullptr) return {};
    char resolved[PATH_MAX];
    struct stat info;
    if (::realpath(posixFolder, resolved) == nullptr || ::stat(resolved, &info) != 0 ||
        !S_ISDIR(info.st_mode))
        return {};
    return resolved;
}

void StartWithProcessState(MappingState& state) {
    // Must come before the calls below, which reach State() again.
    state.started = true;
    state.drives = {};
    // C: covers the whole POSIX tree. MapDrive and MapNetworkShare refuse index 2, because
    // PosixToWin32Path relies on this meaning.
    state.drives[2] = DriveMapping{"/", DRIVE_FIXED, "", ""};
    state.shares.clear();
    char folder[PATH_MAX];
    std::string win32;
    if (::getcwd(folder, sizeof folder) == nullptr || !PosixToWin32Path(folder, win32))
        win32 = "C:\\";
    // win32 names both drive and root here, so parsing it takes nothing from state.current, which
    // may still be empty.
    ParseWin32Path(win32.c_str(), state.current);
    state.currentText = FormatWin32Path(state.current);
}

}  // namespace

bool IsValidWin32Name(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        // The cast keeps bytes from 0x80 up valid: where char is signed they would be negative and
        // count as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
        if (std::strchr("\\/<>:\"|?*", c) != nullptr) return false;
    }
    return true;
}

// Only A to Z are folded; the bytes of other letters must match exactly.
bool NamesEqualIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

// The start of the text decides what is taken from the current folder. With C:\a as that folder,
// "x" and "C:x" give C:\a\x, "\x" gives C:\x, and "D:x" gives D:\x.
DWORD ParseWin32Path(const char* text, Win32Path& path) {
    if (text == nullptr || text[0] == '\0') return ERROR_INVALID_NAME;
    std::string s = text;
    for (char& c : s)
        if (IsSeparator(c)) c = '\\';
    const Win32Path& current = State().current;
    // Built apart and moved out at the end: an error leaves path untouched, and path may be the
    // stored current folder itself, which is read on the way.
    Win32Path result;
    std::string rest;
    if (s.size() >= 2 && s[0] == '\\' && s[1] == '\\') {
        if (!SplitShare(s, result.root, rest)) return ERROR_INVALID_NAME;
    } else if (s.size() >= 2 && DriveIndex(s[0]) >= 0 && s[1] == ':') {
        result.root = s.substr(0, 2);
        rest = s.substr(2);
        // "D:name" is relative to the current folder only when that lies on D:.
        bool relative = rest.empty() || rest[0] != '\\';
        if (relative && NamesEqualIgnoringCase(result.root, current.root))
            result.components = current.components;
    } else {
        result.root = current.root;
        if (s[0] != '\\') result.components = current.components;
        rest = s;
    }
    if (!AppendComponents(rest, result.components)) return ERROR_INVALID_NAME;
    // MAX_PATH includes the final null, so the longest accepted text has MAX_PATH - 1 characters.
    if (FormatWin32Path(result).size() >= MAX_PATH) return ERROR_FILENAME_EXCED_RANGE;
    path = std::move(result);
    return ERROR_SUCCESS;
}

std::string FormatWin32Path(const Win32Path& path) {
    std::string text = path.root;
    for (const std::string& component : path.components) text += "\\" + component;
    // A bare root needs its separator, since "C:" alone would parse as relative to the current
    // folder.
    if (path.components.empty()) text += "\\";
    return text;
}

DWORD ResolveWin32Path(const char* text, std::string& posix) {
    struct stat status;
    bool found = false;
    return ResolveWin32Path(text, posix, &status, &found);
}

// A missing file is a success too, since the path may be wanted for creating it. *found is set
// only when the path exists as spelled, and only then does status describe it; a match found by
// letter case leaves it false.
DWORD ResolveWin32Path(const char* text, std::string& posix, struct stat* status, bool* found) {
    *found = false;
    Win32Path path;
    if (DWORD error = ParseWin32Path(text, path); error != ERROR_SUCCESS) return error;
    std::string folder;
    if (path.root[0] == '\\') {
        // Mapped folders are never empty, so an empty folder after the loop means that no share
        // matched.
        for (const Share& share : State().shares)
            if (NamesEqualIgnoringCase(share.name, path.root)) folder = share.folder;
        if (folder.empty()) return ERROR_BAD_NETPATH;
    } else {
        DriveMapping drive;
        if (!FindDrive(path.root[0], drive)) return ERROR_PATH_NOT_FOUND;
        folder = drive.folder;
    }
    // A path that exists as written needs no search by letter case.
    std::string direct = folder;
    for (const std::string& component : path.components) direct = JoinPosix(direct, component);
    if (::lstat(direct.c_str(), status) == 0) {
        *found = true;
        posix = direct;
        return ERROR_SUCCESS;
    }
    // Once a component is missing, those below it cannot be found either.
    bool looking = true;
    for (const std::string& component : path.components) {
        std::string candidate = JoinPosix(folder, component);
        struct stat info;
        if (looking && ::lstat(candidate.c_str(), &info) != 0) {
            std::string found;
            // Only a missing name starts a search; another error ends the looking, and the
            // remaining names are appended as written. If only "docs" exists, "Docs\New.txt"
            // becomes "docs/New.txt" below the drive's folder.
            looking = errno == ENOENT && FindIgnoringCase(folder, component, found);
            if (looking) candidate = JoinPosix(folder, found);
        }
        folder = candidate;
    }
    posix = folder;
    return ERROR_SUCCESS;
}

bool PosixToWin32Path(const char* posix, std::string& win32) {
    if (posix == nullptr || posix[0] == '\0') return false;
    std::string absolute = posix;
    if (absolute[0] != '/') {
        char folder[PATH_MAX];
        if (::getcwd(folder, sizeof folder) == nullptr) return false;
        absolute = JoinPosix(folder, absolute);
    }
    Win32Path path{"C:", {}};
    for (const std::string& part : SplitAt(absolute, '/')) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // ".." at the root stays at the root, as in POSIX, while AppendComponents refuses it.
            // Links are not consulted: the step back is purely textual.
            if (!path.components.empty()) path.components.pop_back();
        } else if (IsValidWin32Name(part)) {
            path.components.push_back(part);
        } else {
            return false;
        }
    }
    win32 = FormatWin32Path(path);
    return win32.size() < MAX_PATH;
}

bool MapDrive(char letter, const char* posixFolder, UINT driveType) {
    int index = DriveIndex(letter);
    std::string folder = CanonicalFolder(posixFolder);
    if (index < 0 || index == 2 || folder.empty()) return false;
    State().drives[index] = DriveMapping{folder, driveType, "", ""};
    return true;
}

bool MapNetworkShare(const char* share, const char* posixFolder, char letter) {
    std::string name = share != nullptr ? share : "";
    for (char& c : name)
        if (c == '/') c = '\\';
    std::string root, rest;
    if (name.size() < 2 || name.compare(0, 2, "\\\\") != 0 || !SplitShare(name, root, rest) ||
        !(rest.empty() || rest == "\\"))
        return false;
    std::string folder = CanonicalFolder(posixFolder);
    MappingState& state = State();
    int index = letter != 0 ? DriveIndex(letter) : -1;
    // Letter 0 asks for the last free letter from Z: down to D:, so with Z: taken index becomes
    // 24, which is Y:. An invalid letter stays at -1 and is refused below.
    for (int i = 25; letter == 0 && i >= 3 && index < 0; --i)
        if (!state.drives[i]) index = i;
    if (folder.empty() || index < 0 || index == 2) return false;
    // All checks are done before this first change, so a refused call leaves both tables as they
    // were. Mapping a share again replaces its entry, but a drive mapped to it earlier keeps its
    // own folder.
    std::erase_if(state.shares,
                  [&](const Share& s) { return NamesEqualIgnoringCase(s.name, root); });
    state.shares.push_back(Share{root, folder});
    state.drives[index] = DriveMapping{folder, DRIVE_REMOTE, root, ""};
    return true;
}

void ResetFileMappings() {
    MappingState& state = State();
    StartWithProcessState(state);
}

// Hands out a copy, so changing drive does not change the table; a label is changed through
// SetDriveLabel.
bool FindDrive(char letter, DriveMapping& drive) {
    int index = DriveIndex(letter);
    if (index < 0 || !State().drives[index]) return false;
    drive = *State().drives[index];
    return true;
}

bool SetDriveLabel(char letter, const std::string& label) {
    int index = DriveIndex(letter);
    if (index < 0 || !State().drives[index]) return false;
    State().drives[index]->label = label;
    return true;
}

// The reference shows the live text, which changes with the next SetCurrentWin32Folder or reset.
// Copy it to keep it.
const std::string& CurrentWin32Folder() {
    return State().currentText;
}

// A path that does not parse leaves the old folder in place. The process's own directory is not
// touched here, so the caller has to move it as well.
void SetCurrentWin32Folder(const std::string& path) {
    MappingState& state = State();
    if (ParseWin32Path(path.c_str(), state.current) == ERROR_SUCCESS)
        state.currentText = FormatWin32Path(state.current);
}
