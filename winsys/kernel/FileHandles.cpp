/*
 * Implements the Win32 calls on open files over POSIX descriptors. CreateFileA checks the request,
 * opens a descriptor and enters it in one map under a new handle. The other calls look the handle
 * up there through DescriptorOf and give up if it is missing, and CloseHandle takes it out again.
 * Failures leave a Win32 code as the last error, in many cases translated from errno.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "winsys/api/WinFiles.h"
#include "winsys/kernel/KernelSupport.h"

namespace {

std::map<HANDLE, int>& OpenFiles() {
    static std::map<HANDLE, int> files;
    return files;
}

// The descriptor of an open file handle; -1 (with ERROR_INVALID_HANDLE) for any other.
int DescriptorOf(HANDLE file) {
    auto found = OpenFiles().find(file);
    if (found != OpenFiles().end()) return found->second;
    SetLastError(ERROR_INVALID_HANDLE);
    return -1;
}

HANDLE FailHandle(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

// A file still to be created gets O_RDONLY even without access rights, since O_PATH would ignore
// the O_CREAT that CreateFileA adds.
int OpenFlags(DWORD access, bool exists) {
    bool read = (access & GENERIC_READ) != 0, write = (access & GENERIC_WRITE) != 0;
    // A handle without access only asks about the file.
    if (!read && !write && exists) return O_PATH;
    return read && write ? O_RDWR : (write ? O_WRONLY : O_RDONLY);
}

}  // namespace

HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD, SECURITY_ATTRIBUTES*, DWORD creation,
                   DWORD flags, HANDLE) {
    std::string posix;
    if (!Resolve(name, posix)) return INVALID_HANDLE_VALUE;
    if (creation < CREATE_NEW || creation > TRUNCATE_EXISTING)
        return FailHandle(ERROR_INVALID_PARAMETER);
    struct stat info;
    bool exists = ::stat(posix.c_str(), &info) == 0;
    // ENOENT alone means that the file may be created; any other error, such as a path leading
    // through a plain file, ends the call.
    if (!exists && errno != ENOENT) return FailHandle(Win32ErrorOf(errno, posix));
    if (exists && S_ISDIR(info.st_mode)) return FailHandle(ERROR_ACCESS_DENIED);
    if (exists && creation == CREATE_NEW) return FailHandle(ERROR_FILE_EXISTS);
    if (!exists && (creation == OPEN_EXISTING || creation == TRUNCATE_EXISTING))
        return FailHandle(Win32ErrorOf(ENOENT, posix));
    bool truncate = creation == CREATE_ALWAYS || creation == TRUNCATE_EXISTING;
    // Truncating changes the content, so it is refused on a read-only file even if the caller asks
    // only to read.
    if (exists && IsReadOnly(info) && ((access & GENERIC_WRITE) != 0 || truncate))
        return FailHandle(ERROR_ACCESS_DENIED);

    int openFlags = OpenFlags(access, exists) | O_CLOEXEC;
    // O_EXCL makes the open fail if another process created the file after the stat above; the
    // caller then gets ERROR_FILE_EXISTS.
    if (!exists) openFlags |= O_CREAT | O_EXCL;
    if (exists && truncate) openFlags |= O_TRUNC;
    // The mode governs later opens only, so the handle that creates a read-only file can still
    // write to it.
    mode_t mode = (flags & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
    int fd;
    do fd = ::open(posix.c_str(), openFlags, mode);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return FailHandle(errno == EEXIST ? ERROR_FILE_EXISTS : Win32ErrorOf(errno, posix));

    HANDLE handle = NewKernelHandle();
    OpenFiles()[handle] = fd;
    // Success sets the last error too: with CREATE_ALWAYS or OPEN_ALWAYS, ERROR_ALREADY_EXISTS
    // tells the caller that the file was there before.
    bool reopened = exists && (creation == CREATE_ALWAYS || creation == OPEN_ALWAYS);
    SetLastError(reopened ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD count, DWORD* read, void* overlapped) {
    // Cleared before any check, so a failed call reports zero bytes even if some were read before
    // the error.
    if (read != nullptr) *read = 0;
    int fd = DescriptorOf(file);
    if (fd < 0) return FALSE;
    if (overlapped != nullptr || (buffer == nullptr && count > 0))
        return FailWith(ERROR_INVALID_PARAMETER);
    DWORD total = 0;
    // One read may return less than asked, so the loop runs until the count is met or the file
    // ends: asking for 100 bytes of a 40-byte file gives TRUE and a count of 40.
    while (total < count) {
        ssize_t got = ::read(fd, static_cast<char*>(buffer) + total, count - total);
        if (got < 0 && errno == EINTR) continue;
        // The handle was found in the map, so EBADF here means that its descriptor is not open for
        // reading.
        if (got < 0) return FailWith(errno == EBADF ? ERROR_ACCESS_DENIED : ERROR_READ_FAULT);
        if (got == 0) break;  // the end of the file is no failure
        total += static_cast<DWORD>(got);
    }
    if (read != nullptr) *read = total;
    return TRUE;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD count, DWORD* written, void* overlapped) {
    if (written != nullptr) *written = 0;
    int fd = DescriptorOf(file);
    if (fd < 0) return FALSE;
    if (overlapped != nullptr || (buffer == nullptr && count > 0))
        return FailWith(ERROR_INVALID_PARAMETER);
    DWORD total = 0;
    while (total < count) {
        ssize_t put = ::write(fd, static_cast<const char*>(buffer) + total, count - total);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            // Unlike ReadFile, a failure reports the bytes already written, since they have
            // changed the file.
            if (written != nullptr) *written = total;
            if (put < 0 && errno == EBADF) return FailWith(ERROR_ACCESS_DENIED);
            return FailWith(put < 0 && errno == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT);
        }
        total += static_cast<DWORD>(put);
    }
    if (written != nullptr) *written = total;
    return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method) {
    int fd = DescriptorOf(file);
    if (fd < 0) return INVALID_SET_FILE_POINTER;
    if (method > FILE_END) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : SEEK_END;
    // With a high part, both halves form one signed 64-bit distance: high -1 and low -10 join to
    // -10. Without it, the low part is sign-extended, so it can also move backwards.
    int64_t offset = distanceHigh != nullptr
                         ? static_cast<int64_t>((static_cast<uint64_t>(*distanceHigh) << 32) |
                                                static_cast<DWORD>(distance))
                         : distance;
    off_t position = ::lseek(fd, offset, whence);
    if (position < 0) {
        SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : ERROR_INVALID_HANDLE);
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh != nullptr) *distanceHigh = static_cast<LONG>(position >> 32);
    // The low half of a valid position can equal INVALID_SET_FILE_POINTER, so success clears the
    // last error to let the caller tell the two apart.
    SetLastError(NO_ERROR);
    return static_cast<DWORD>(position);
}

// Moves the end of the file to the handle's current position, normally set by SetFilePointer
// first; if that lies past the end, ftruncate fills the gap with zeros.
BOOL SetEndOfFile(HANDLE file) {
    int fd = DescriptorOf(file);
    if (fd < 0) return FALSE;
    off_t position = ::lseek(fd, 0, SEEK_CUR);
    if (position < 0 || ::ftruncate(fd, position) != 0)
        return FailWith(errno == EBADF || errno == EINVAL ? ERROR_ACCESS_DENIED
                                                          : Win32ErrorOf(errno, ""));
    return TRUE;
}

DWORD GetFileSize(HANDLE file, DWORD* sizeHigh) {
    int fd = DescriptorOf(file);
    struct stat info;
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        // For an unknown handle DescriptorOf has already set the error.
        if (fd >= 0) SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    auto size = static_cast<uint64_t>(info.st_size);
    if (sizeHigh != nullptr) *sizeHigh = static_cast<DWORD>(size >> 32);
    SetLastError(NO_ERROR);
    return static_cast<DWORD>(size);
}

BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* access, FILETIME* write) {
    int fd = DescriptorOf(file);
    struct stat info;
    if (fd < 0) return FALSE;
    if (::fstat(fd, &info) != 0) return FailWith(ERROR_INVALID_HANDLE);
    if (creation != nullptr) *creation = ToFileTime(CreationTimeOf(fd, "", info));
    if (access != nullptr) *access = ToFileTime(info.st_atim);
    if (write != nullptr) *write = ToFileTime(info.st_mtim);
    return TRUE;
}

// The creation time is ignored, as futimens sets only the other two. A null time becomes
// UTIME_OMIT, which leaves that stamp unchanged.
BOOL SetFileTime(HANDLE file, const FILETIME*, const FILETIME* access, const FILETIME* write) {
    int fd = DescriptorOf(file);
    if (fd < 0) return FALSE;
    timespec times[2];
    times[0] = access != nullptr ? ToTimespec(*access) : timespec{0, UTIME_OMIT};
    times[1] = write != nullptr ? ToTimespec(*write) : timespec{0, UTIME_OMIT};
    if (::futimens(fd, times) != 0) return FailWith(Win32ErrorOf(errno, ""));
    return TRUE;
}

BOOL CloseHandle(HANDLE object) {
    int fd = DescriptorOf(object);
    if (fd < 0) return FALSE;
    // Taken out of the map before the close, as the system may give the same descriptor number to
    // the next file opened.
    OpenFiles().erase(object);
    ::close(fd);
    return TRUE;
}
