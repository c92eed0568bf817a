/*
 * Translates between POSIX and Win32 conventions for file calls: error codes, times, attributes
 * and paths, and also hands out handle numbers. Failures end in the last error, which the helpers
 * set before answering FALSE or false, so a caller can return their result directly.
 */
#include "winsys/kernel/KernelSupport.h"

#include <fcntl.h>

#include <cerrno>

#include "winsys/kernel/PathMapping.h"

namespace {

// Seconds from 1 January 1601 to 1 January 1970.
constexpr uint64_t kEpochDifference = 11644473600ULL;
constexpr uint64_t kTicksPerSecond = 10000000ULL;

// "/a/b" gives "/a", "/b" gives "/" and a bare "b" gives ".", the current folder.
std::string ParentOf(const std::string& posixPath) {
    size_t slash = posixPath.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : posixPath.substr(0, slash);
}

bool IsFolder(const std::string& posixPath) {
    struct stat info;
    return ::stat(posixPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

DWORD Win32ErrorOf(int posixError, const std::string& posixPath) {
    switch (posixError) {
        case ENOENT:
            // One POSIX code covers two Win32 errors, so the parent folder is looked up to tell
            // them apart.
            return IsFolder(ParentOf(posixPath)) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
        case ENOTDIR:
        case ELOOP:
            return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case EBUSY:
            return ERROR_ACCESS_DENIED;
        case EEXIST:
            return ERROR_ALREADY_EXISTS;
        case ENOTEMPTY:
            return ERROR_DIR_NOT_EMPTY;
        case ENOSPC:
        case EDQUOT:
            return ERROR_DISK_FULL;
        case ENAMETOOLONG:
            return ERROR_FILENAME_EXCED_RANGE;
        case EMFILE:
        case ENFILE:
            return ERROR_TOO_MANY_OPEN_FILES;
        case EXDEV:
            return ERROR_NOT_SAME_DEVICE;
        case EBADF:
            return ERROR_INVALID_HANDLE;
        case EINVAL:
            return ERROR_INVALID_PARAMETER;
        default:
            return ERROR_ACCESS_DENIED;
    }
}

BOOL FailWith(DWORD error) {
    SetLastError(error);
    return FALSE;
}

BOOL FailWithErrno(const std::string& posixPath) {
    // Call this straight after the failed call, before anything else can change errno. The value
    // is passed by copy, so the folder lookup cannot disturb it.
    return FailWith(Win32ErrorOf(errno, posixPath));
}

FILETIME ToFileTime(const timespec& time) {
    // Times before 1601 cannot be told; they become its start.
    int64_t seconds = static_cast<int64_t>(time.tv_sec) + static_cast<int64_t>(kEpochDifference);
    // A tick is 100 nanoseconds, so the start of 1970 becomes 116444736000000000; finer
    // nanoseconds are cut off.
    uint64_t ticks = seconds < 0 ? 0
                                 : static_cast<uint64_t>(seconds) * kTicksPerSecond +
                                       static_cast<uint64_t>(time.tv_nsec) / 100;
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

timespec ToTimespec(const FILETIME& time) {
    uint64_t ticks = (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    timespec result{};
    // The subtraction is signed so that times before 1970 come out negative. The remainder stays
    // positive, as timespec expects: half a second before 1970 is -1 second and 500000000
    // nanoseconds.
    result.tv_sec = static_cast<time_t>(static_cast<int64_t>(ticks / kTicksPerSecond) -
                                        static_cast<int64_t>(kEpochDifference));
    result.tv_nsec = static_cast<long>((ticks % kTicksPerSecond) * 100);
    return result;
}

bool IsReadOnly(const struct stat& info) {
    // One write bit for anyone is enough to clear this: mode 0444 is read-only, 0464 is not.
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

DWORD AttributesOf(const struct stat& info, const std::string& name) {
    DWORD attributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if (IsReadOnly(info)) attributes |= FILE_ATTRIBUTE_READONLY;
    if (!name.empty() && name[0] == '.') attributes |= FILE_ATTRIBUTE_HIDDEN;
    return attributes;
}

timespec CreationTimeOf(int fd, const char* posixPath, const struct stat& info) {
    struct statx extended;
    int flags = posixPath[0] == '\0' ? AT_EMPTY_PATH : 0;
    // The call can succeed without a birth time, so the returned mask is checked as well.
    if (::statx(fd, posixPath, flags, STATX_BTIME, &extended) == 0 &&
        (extended.stx_mask & STATX_BTIME) != 0)
        return timespec{static_cast<time_t>(extended.stx_btime.tv_sec),
                        static_cast<long>(extended.stx_btime.tv_nsec)};
    return info.st_ctim;
}

bool Resolve(LPCSTR name, std::string& posix) {
    DWORD error = ResolveWin32Path(name, posix);
    if (error == ERROR_SUCCESS) return true;
    SetLastError(error);
    return false;
}

HANDLE NewKernelHandle() {
    static uintptr_t next = 0x4000;
    // Steps before use, so the first handle is 0x4004 and numbers stay multiples of four.
    next += 4;
    return reinterpret_cast<HANDLE>(next);
}
