#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "winsys/api/WinFiles.h"
#include "winsys/kernel/KernelSupport.h"
#include "winsys/kernel/PathMapping.h"

namespace {

// Copies a text out as the buffer-filling calls do: its length, or the size it needs.
DWORD CopyOut(const std::string& text, DWORD size, LPSTR buffer) {
    if (buffer == nullptr || text.size() + 1 > size) return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

bool EndsWithSeparator(const char* text) {
    size_t length = std::strlen(text);
    return length > 0 && (text[length - 1] == '\\' || text[length - 1] == '/');
}

// $TMPDIR, else /var/tmp: it lies on disk, where /tmp is often kept in memory.
std::string TemporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    std::string win32;
    if (folder == nullptr || folder[0] != '/' || !PosixToWin32Path(folder, win32))
        win32 = "C:\\var\\tmp";
    return win32.back() == '\\' ? win32 : win32 + "\\";
}

// Where the search for a free temporary name starts, so that two processes rarely try
// the same names.
UINT TemporaryNameSeed() {
    static UINT counter = static_cast<UINT>(std::time(nullptr)) ^ static_cast<UINT>(::getpid());
    return counter++;
}

// A prefix is part of one file name: no separator and no way up.
bool IsPlainNamePart(const std::string& text) {
    return text.find_first_of("\\/:") == std::string::npos && text.find("..") == std::string::npos;
}

// Makes the file at once, readable only by its owner, so that the name stays free for
// its taker and what it will hold stays private. A taken name fails with
// ERROR_FILE_EXISTS.
bool CreatePrivateFile(const std::string& name) {
    std::string posix;
    if (!Resolve(name.c_str(), posix)) return false;
    int fd;
    do fd = ::open(posix.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno == EEXIST ? FailWith(ERROR_FILE_EXISTS) : FailWithErrno(posix);
    ::close(fd);
    return true;
}

}  // namespace

DWORD GetFullPathNameA(LPCSTR name, DWORD size, LPSTR buffer, LPSTR* filePart) {
    Win32Path path;
    if (DWORD error = ParseWin32Path(name, path); error != ERROR_SUCCESS) {
        SetLastError(error);
        return 0;
    }
    std::string text = FormatWin32Path(path);
    if (!path.components.empty() && EndsWithSeparator(name)) text += "\\";
    DWORD answer = CopyOut(text, size, buffer);
    if (filePart != nullptr && answer == text.size()) {
        char* last = std::strrchr(buffer, '\\');
        *filePart = last != nullptr && last[1] != '\0' ? last + 1 : nullptr;
    }
    return answer;
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
    return CopyOut(CurrentWin32Folder(), size, buffer);
}

BOOL SetCurrentDirectoryA(LPCSTR name) {
    std::string posix;
    Win32Path path;
    struct stat info;
    if (!Resolve(name, posix)) return FALSE;
    if (::stat(posix.c_str(), &info) != 0) return FailWithErrno(posix);
    if (!S_ISDIR(info.st_mode)) return FailWith(ERROR_DIRECTORY);
    // The process follows, so that POSIX calls with relative paths agree.
    if (::chdir(posix.c_str()) != 0) return FailWithErrno(posix);
    ParseWin32Path(name, path);
    SetCurrentWin32Folder(FormatWin32Path(path));
    return TRUE;
}

DWORD GetTempPathA(DWORD size, LPSTR buffer) {
    return CopyOut(TemporaryFolder(), size, buffer);
}

UINT GetTempFileNameA(LPCSTR folder, LPCSTR prefix, UINT unique, LPSTR buffer) {
    if (folder == nullptr || buffer == nullptr || unique > 0xFFFF)
        return FailWith(ERROR_INVALID_PARAMETER);
    std::string given = prefix != nullptr ? prefix : "";
    if (!IsPlainNamePart(given)) return FailWith(ERROR_INVALID_NAME);
    std::string base = folder;
    if (!base.empty() && !EndsWithSeparator(folder)) base += "\\";
    base += given.substr(0, 3);
    for (UINT attempt = 0; attempt < 0xFFFF; ++attempt) {
        UINT number = unique != 0 ? unique : TemporaryNameSeed() % 0xFFFF + 1;
        char digits[8];
        std::snprintf(digits, sizeof digits, "%X", number);
        std::string name = base + digits + ".TMP";
        if (name.size() >= MAX_PATH) return FailWith(ERROR_FILENAME_EXCED_RANGE);
        // A given number only names the file: its taker makes it.
        if (unique != 0 || CreatePrivateFile(name)) {
            std::memcpy(buffer, name.c_str(), name.size() + 1);
            return number;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) return 0;
    }
    return FailWith(ERROR_FILE_EXISTS);
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
    if (module != nullptr) return FailWith(ERROR_MOD_NOT_FOUND);
    char executable[PATH_MAX];
    ssize_t length = ::readlink("/proc/self/exe", executable, sizeof executable - 1);
    std::string win32;
    if (length <= 0) return FailWith(ERROR_FILE_NOT_FOUND);
    executable[length] = '\0';
    if (!PosixToWin32Path(executable, win32)) return FailWith(ERROR_FILENAME_EXCED_RANGE);
    if (buffer == nullptr || size == 0) return FailWith(ERROR_INSUFFICIENT_BUFFER);
    // A short buffer gets the truncated path, and the full size is answered.
    size_t copied = std::min<size_t>(win32.size(), size - 1);
    std::memcpy(buffer, win32.c_str(), copied);
    buffer[copied] = '\0';
    if (copied < win32.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    return static_cast<DWORD>(copied);
}
