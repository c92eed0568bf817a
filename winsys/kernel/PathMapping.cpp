#include "winsys/kernel/PathMapping.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

namespace {

struct Share {
    std::string name;  // \\server\share
    std::string folder;
};

struct MappingState {
    std::array<std::optional<DriveMapping>, 26> drives;
    std::vector<Share> shares;
    Win32Path current;
    std::string currentText;
    bool started = false;
};

void StartWithProcessState(MappingState& state);

MappingState& State() {
    static MappingState state;
    if (!state.started) StartWithProcessState(state);
    return state;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

int DriveIndex(char letter) {
    char lower = LowerAscii(letter);
    return lower >= 'a' && lower <= 'z' ? lower - 'a' : -1;
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// Calls take with each part of the text between separators, empty parts included.
template <typename Take>
void ForEachPart(std::string_view text, char separator, Take take) {
    for (;;) {
        const size_t end = text.find(separator);
        take(text.substr(0, end));
        if (end == std::string_view::npos) return;
        text.remove_prefix(end + 1);
    }
}

// Appends the components of a relative text; false for an invalid name or a ".." above
// the root.
bool AppendComponents(const std::string& text, std::vector<std::string>& components) {
    bool valid = true;
    ForEachPart(text, '\\', [&](std::string_view part) {
        if (!valid || part.empty() || part == ".") return;
        if (part == "..") {
            valid = !components.empty();
            if (valid) components.pop_back();
        } else {
            valid = IsValidWin32Name(part);
            if (valid) components.emplace_back(part);
        }
    });
    return valid;
}

size_t FormattedLength(const Win32Path& path) {
    size_t length = path.root.size() + (path.components.empty() ? 1 : 0);
    for (const std::string& component : path.components) length += 1 + component.size();
    return length;
}

// "\\server\share" from the start of a text with "\" separators; rest is what follows.
bool SplitShare(const std::string& text, std::string& root, std::string& rest) {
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
    state.started = true;
    state.drives = {};
    state.drives[2] = DriveMapping{"/", DRIVE_FIXED, "", ""};
    state.shares.clear();
    char folder[PATH_MAX];
    std::string win32;
    if (::getcwd(folder, sizeof folder) == nullptr || !PosixToWin32Path(folder, win32))
        win32 = "C:\\";
    ParseWin32Path(win32.c_str(), state.current);
    state.currentText = FormatWin32Path(state.current);
}

}  // namespace

bool IsValidWin32Name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
        switch (c) {
            case '\\':
            case '/':
            case '<':
            case '>':
            case ':':
            case '"':
            case '|':
            case '?':
            case '*':
                return false;
            default:
                break;
        }
    }
    return true;
}

bool NamesEqualIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

DWORD ParseWin32Path(const char* text, Win32Path& path) {
    if (text == nullptr || text[0] == '\0') return ERROR_INVALID_NAME;
    std::string s = text;
    for (char& c : s)
        if (IsSeparator(c)) c = '\\';
    const Win32Path& current = State().current;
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
    if (FormattedLength(result) >= MAX_PATH) return ERROR_FILENAME_EXCED_RANGE;
    path = std::move(result);
    return ERROR_SUCCESS;
}

std::string FormatWin32Path(const Win32Path& path) {
    std::string text = path.root;
    for (const std::string& component : path.components) text += "\\" + component;
    if (path.components.empty()) text += "\\";
    return text;
}

namespace {

// The POSIX folder of the path's drive or share.
DWORD RootFolder(const Win32Path& path, std::string& folder) {
    if (path.root[0] == '\\') {
        for (const Share& share : State().shares)
            if (NamesEqualIgnoringCase(share.name, path.root)) folder = share.folder;
        return folder.empty() ? ERROR_BAD_NETPATH : ERROR_SUCCESS;
    }
    DriveMapping drive;
    if (!FindDrive(path.root[0], drive)) return ERROR_PATH_NOT_FOUND;
    folder = drive.folder;
    return ERROR_SUCCESS;
}

std::string JoinComponents(std::string folder, const std::vector<std::string>& components) {
    for (const std::string& component : components) folder = JoinPosix(folder, component);
    return folder;
}

}  // namespace

DWORD MapWin32Path(const char* text, std::string& posix) {
    Win32Path path;
    std::string folder;
    if (DWORD error = ParseWin32Path(text, path); error != ERROR_SUCCESS) return error;
    if (DWORD error = RootFolder(path, folder); error != ERROR_SUCCESS) return error;
    posix = JoinComponents(folder, path.components);
    return ERROR_SUCCESS;
}

DWORD ResolveWin32Path(const char* text, std::string& posix) {
    Win32Path path;
    std::string folder;
    if (DWORD error = ParseWin32Path(text, path); error != ERROR_SUCCESS) return error;
    if (DWORD error = RootFolder(path, folder); error != ERROR_SUCCESS) return error;
    // A path that exists as written needs no search by letter case.
    struct stat info;
    if (std::string direct = JoinComponents(folder, path.components);
        ::lstat(direct.c_str(), &info) == 0) {
        posix = std::move(direct);
        return ERROR_SUCCESS;
    }
    // Once a component is missing, those below it cannot be found either.
    bool looking = true;
    for (const std::string& component : path.components) {
        std::string candidate = JoinPosix(folder, component);
        if (looking && ::lstat(candidate.c_str(), &info) != 0) {
            std::string found;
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
    bool valid = true;
    ForEachPart(absolute, '/', [&](std::string_view part) {
        if (!valid || part.empty() || part == ".") return;
        if (part == "..") {
            if (!path.components.empty()) path.components.pop_back();
        } else {
            valid = IsValidWin32Name(part);
            if (valid) path.components.emplace_back(part);
        }
    });
    if (!valid) return false;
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
    for (int i = 25; letter == 0 && i >= 3 && index < 0; --i)
        if (!state.drives[i]) index = i;
    if (folder.empty() || index < 0 || index == 2) return false;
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

const std::string& CurrentWin32Folder() {
    return State().currentText;
}

void SetCurrentWin32Folder(const std::string& path) {
    MappingState& state = State();
    if (ParseWin32Path(path.c_str(), state.current) == ERROR_SUCCESS)
        state.currentText = FormatWin32Path(state.current);
}
