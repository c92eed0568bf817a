/*
 * Works out where the user's preferences file belongs and hands back a file spec for it. A POSIX
 * folder taken from the environment or the password database is rewritten as a Win32 path on drive
 * C:, checked for length and created. The file's name then comes from the running program's own
 * name. A step that fails passes an empty string up, which ends as a null file spec.
 */
#include "framework/application/PreferencesLocation.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "foundation/failure/Failure.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/utilities/UISettings.h"
#include "winsys/api/WinFiles.h"
#include "winsys/api/WinsysPaths.h"

namespace {

constexpr const char* kFolderName = "velmora";
// Room left in a path for the file's name.
constexpr size_t kNameRoom = 64;

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home)) return home;
    // An unset, empty or relative HOME falls through to the password entry of the effective user.
    const passwd* user = getpwuid(geteuid());
    return user != nullptr && IsAbsolute(user->pw_dir) ? user->pw_dir : "";
}

// The user's configuration folder as a POSIX path; empty when there is none.
std::string ConfigurationFolder() {
    const char* configured = std::getenv("XDG_CONFIG_HOME");
    if (IsAbsolute(configured)) return configured;
    const std::string home = HomeFolder();
    return home.empty() ? "" : home + "/.config";
}

// The Win32 form of an absolute POSIX path on drive C:, ending with "\"; nothing when a
// component is no Win32 name.
std::optional<std::string> Win32FolderOf(const std::string& posix) {
    std::string win32 = "C:";
    size_t start = 0;
    while (start < posix.size()) {
        size_t end = posix.find('/', start);
        if (end == std::string::npos) end = posix.size();
        const std::string component = posix.substr(start, end - start);
        start = end + 1;
        // Skips the empty pieces before a leading slash and between doubled ones: "/home//ann"
        // gives "C:\home\ann\".
        if (component.empty()) continue;
        if (!IsValidWin32Name(component)) return std::nullopt;
        win32 += "\\" + component;
    }
    return win32 + "\\";
}

}  // namespace

std::string GetPreferencesFolder() {
    const std::string configuration = ConfigurationFolder();
    if (configuration.empty()) return "";
    // The configuration folder itself is the user's; it is made, never changed.
    if (mkdir(configuration.c_str(), 0700) != 0 && errno != EEXIST) return "";
    const std::optional<std::string> folder = Win32FolderOf(configuration + "/" + kFolderName);
    // Checked before the last folder is made, so a path that is too long leaves no "velmora"
    // folder behind.
    if (!folder || folder->size() + kNameRoom > kFileSpecPathLimit) return "";
    return EnsurePrivateFolder(folder->c_str()) == ERROR_SUCCESS ? *folder : "";
}

std::string MakePreferencesFileName(const std::string& programName, bool ini) {
    if (!ini) return programName + " Prefs";
    // Only the last dot counts, and a leading one starts no extension: "Tool.exe" gives
    // "Tool.ini", ".tool" gives ".tool.ini".
    const size_t dot = programName.rfind('.');
    const std::string stem =
        dot != std::string::npos && dot > 0 ? programName.substr(0, dot) : programName;
    return stem + ".ini";
}

RFileSpec* NewPreferencesFileSpec() {
    const std::string folder = GetPreferencesFolder();
    if (folder.empty()) return nullptr;
    char program[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
    // A result as large as the buffer means that the path was cut off.
    if (length == 0 || length >= sizeof program) return nullptr;
    std::string programName(program);
    // Without a backslash rfind gives npos, and npos + 1 wraps to 0, so nothing is erased.
    programName.erase(0, programName.rfind('\\') + 1);
    if (programName.empty() || programName.size() >= kNameRoom) return nullptr;
    const std::string path =
        folder + MakePreferencesFileName(programName, GetUISettings().iniPreferences != 0);
    RFileSpec* file = NewFileSpec();
    if (file == nullptr) return nullptr;
    // SetPath reports trouble by raising a failure; it is caught here because nobody else owns the
    // new spec yet and it would leak.
    if (CatchFailure([&] { file->SetPath(path.c_str(), false); })) {
        delete file;
        return nullptr;
    }
    return file;
}
