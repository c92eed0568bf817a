/*
 * Implements the Win32 calls that work on files and folders by name. Names go through Resolve to
 * become POSIX paths before a system call is made, and errno is turned into a Win32 error on
 * failure. CopyPosixFile serves both CopyFileA and those moves that cross file systems. Attribute
 * queries follow links with stat, while deleting, moving and removing folders use lstat and so
 * look at the link itself.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "winsys/api/WinFiles.h"
#include "winsys/kernel/KernelSupport.h"
#include "winsys/kernel/PathMapping.h"

namespace {

// Without a slash, rfind gives npos and adding 1 wraps to 0, so the whole string comes back.
std::string LastComponent(const std::string& posix) {
    return posix.substr(posix.rfind('/') + 1);
}

bool CopyBytes(int from, int to) {
    char block[16384];
    for (;;) {
        ssize_t got = ::read(from, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return got == 0;
        // A write may take only part of the block, so the rest is offered again from done onwards.
        for (ssize_t done = 0; done < got;) {
            ssize_t put = ::write(to, block + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return false;
            done += put;
        }
    }
}

// Copies a regular file to a target that does not exist or may be replaced; the target
// takes the source's permissions and modification time, as a Windows copy keeps its
// attributes and time of last write.
BOOL CopyPosixFile(const std::string& source, const std::string& target, bool failIfExists) {
    int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) return FailWithErrno(source);
    struct stat info, existing;
    DWORD refusal = NO_ERROR;
    bool exists = ::stat(target.c_str(), &existing) == 0;
    // Refusals are settled before the target is opened, because O_TRUNC would already have emptied
    // it.
    if (::fstat(from, &info) != 0 || S_ISDIR(info.st_mode)) {
        refusal = ERROR_ACCESS_DENIED;
    } else if (exists && existing.st_dev == info.st_dev && existing.st_ino == info.st_ino) {
        // Emptying the target would lose the source.
        refusal = ERROR_SHARING_VIOLATION;
    } else if (exists && failIfExists) {
        refusal = ERROR_FILE_EXISTS;
    } else if (exists && (S_ISDIR(existing.st_mode) || IsReadOnly(existing))) {
        refusal = ERROR_ACCESS_DENIED;
    }
    if (refusal != NO_ERROR) {
        ::close(from);
        return FailWith(refusal);
    }
    // O_EXCL is added where no target was found, so that a file appearing in the meantime is not
    // overwritten.
    int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (exists ? 0 : O_EXCL);
    // The mode 0600 keeps a new file private to its owner until the source's mode is applied at
    // the end.
    int to = ::open(target.c_str(), flags, 0600);
    if (to < 0) {
        DWORD error = errno == EEXIST ? ERROR_FILE_EXISTS : Win32ErrorOf(errno, target);
        ::close(from);
        return FailWith(error);
    }
    bool copied = CopyBytes(from, to);
    // Saved here because the calls below may change errno.
    int copyError = errno;
    timespec times[2] = {info.st_atim, info.st_mtim};
    // The times are set after the last write, which would otherwise renew the modification time.
    // The mode goes through the open descriptor, so a read-only source does not hinder its own
    // copy.
    if (copied) ::futimens(to, times);
    if (copied) ::fchmod(to, info.st_mode & 07777);
    ::close(from);
    ::close(to);
    // A failed copy removes the incomplete target, even one that existed before, since its old
    // content went when it was opened.
    if (copied) return TRUE;
    ::unlink(target.c_str());
    return FailWith(copyError == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT);
}

}  // namespace

DWORD GetFileAttributesA(LPCSTR name) {
    std::string posix;
    struct stat info;
    if (!Resolve(name, posix)) return INVALID_FILE_ATTRIBUTES;
    if (::stat(posix.c_str(), &info) != 0) {
        SetLastError(Win32ErrorOf(errno, posix));
        return INVALID_FILE_ATTRIBUTES;
    }
    return AttributesOf(info, LastComponent(posix));
}

BOOL GetFileAttributesExA(LPCSTR name, GET_FILEEX_INFO_LEVELS level, LPVOID information) {
    if (level != GetFileExInfoStandard || information == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    std::string posix;
    struct stat info;
    if (!Resolve(name, posix)) return FALSE;
    if (::stat(posix.c_str(), &info) != 0) return FailWithErrno(posix);
    auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(information);
    data->dwFileAttributes = AttributesOf(info, LastComponent(posix));
    data->ftCreationTime = ToFileTime(CreationTimeOf(AT_FDCWD, posix.c_str(), info));
    data->ftLastAccessTime = ToFileTime(info.st_atim);
    data->ftLastWriteTime = ToFileTime(info.st_mtim);
    // A folder reports size 0, because its st_size describes the folder's own storage and not file
    // content.
    auto size = S_ISDIR(info.st_mode) ? 0 : static_cast<uint64_t>(info.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size);
    return TRUE;
}

BOOL SetFileAttributesA(LPCSTR name, DWORD attributes) {
    std::string posix;
    struct stat info;
    if (!Resolve(name, posix)) return FALSE;
    if (::stat(posix.c_str(), &info) != 0) return FailWithErrno(posix);
    // Only the read-only attribute has an effect; others are ignored and the call still succeeds.
    // Setting it turns 0664 into 0444, and clearing it gives write permission back to the owner
    // alone, making 0644.
    mode_t mode = info.st_mode & 07777;
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else if (IsReadOnly(info))
        mode |= S_IWUSR;
    if (::chmod(posix.c_str(), mode) != 0) return FailWithErrno(posix);
    return TRUE;
}

BOOL DeleteFileA(LPCSTR name) {
    std::string posix;
    struct stat info;
    if (!Resolve(name, posix)) return FALSE;
    if (::lstat(posix.c_str(), &info) != 0) return FailWithErrno(posix);
    // The read-only test covers regular files only, so a link can be deleted whatever its target
    // allows.
    if (S_ISDIR(info.st_mode) || (S_ISREG(info.st_mode) && IsReadOnly(info)))
        return FailWith(ERROR_ACCESS_DENIED);
    if (::unlink(posix.c_str()) != 0) return FailWithErrno(posix);
    return TRUE;
}

BOOL MoveFileA(LPCSTR existing, LPCSTR target) {
    std::string from, to;
    Win32Path targetPath;
    struct stat info;
    if (!Resolve(existing, from) || !Resolve(target, to)) return FALSE;
    if (::lstat(from.c_str(), &info) != 0) return FailWithErrno(from);
    // Moving a.txt to A.TXT resolves both names to the stored a.txt, so the new spelling has to
    // come from the parsed target.
    ParseWin32Path(target, targetPath);
    // A name that differs only in case finds the file itself: that move renames it.
    if (from == to && !targetPath.components.empty())
        to = from.substr(0, from.rfind('/') + 1) + targetPath.components.back();
    // The names are equal in case as well, so there is nothing left to rename.
    if (from == to) return TRUE;
    int result = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (result != 0 && errno == EINVAL) {
        // A file system without the no-replace rename: test, then rename.
        struct stat present;
        // A plain rename would silently replace an existing target, which this call has to refuse.
        if (::lstat(to.c_str(), &present) == 0) return FailWith(ERROR_ALREADY_EXISTS);
        result = std::rename(from.c_str(), to.c_str());
    }
    if (result == 0) return TRUE;
    if (errno == EEXIST) return FailWith(ERROR_ALREADY_EXISTS);
    if (errno != EXDEV) return FailWithErrno(to);
    // Only a regular file is carried across file systems; folders and links are refused, as info
    // describes the link itself.
    if (!S_ISREG(info.st_mode)) return FailWith(ERROR_NOT_SAME_DEVICE);
    if (!CopyPosixFile(from, to, true)) return FALSE;
    // The source goes only once the copy is complete. If it cannot be removed, both files remain
    // and the call reports failure.
    if (::unlink(from.c_str()) != 0) return FailWithErrno(from);
    return TRUE;
}

BOOL CopyFileA(LPCSTR existing, LPCSTR target, BOOL failIfExists) {
    std::string from, to;
    if (!Resolve(existing, from) || !Resolve(target, to)) return FALSE;
    return CopyPosixFile(from, to, failIfExists != FALSE);
}

BOOL CreateDirectoryA(LPCSTR name, SECURITY_ATTRIBUTES*) {
    std::string posix;
    if (!Resolve(name, posix)) return FALSE;
    if (::mkdir(posix.c_str(), 0777) != 0) return FailWithErrno(posix);
    return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR name) {
    std::string posix;
    struct stat info;
    if (!Resolve(name, posix)) return FALSE;
    if (::lstat(posix.c_str(), &info) != 0) return FailWithErrno(posix);
    if (!S_ISDIR(info.st_mode)) return FailWith(ERROR_DIRECTORY);
    // The system refuses to remove a folder that still has entries, so nothing inside is lost.
    if (::rmdir(posix.c_str()) != 0) return FailWithErrno(posix);
    return TRUE;
}
