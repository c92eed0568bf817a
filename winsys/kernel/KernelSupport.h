#pragma once
#include <sys/stat.h>

#include <ctime>
#include <string>

#include "winsys/api/WinFiles.h"

// Internal to the kernel's file services: errors, times, attributes and handle numbers.

// The Win32 error for a failed POSIX call on the path: a missing file is
// ERROR_FILE_NOT_FOUND when its folder exists and ERROR_PATH_NOT_FOUND when not.
DWORD Win32ErrorOf(int posixError, const std::string& posixPath);
// Sets the last error and answers FALSE, for the failure paths of BOOL calls.
BOOL FailWith(DWORD error);
BOOL FailWithErrno(const std::string& posixPath);

FILETIME ToFileTime(const timespec& time);
timespec ToTimespec(const FILETIME& time);

// The attributes of a file system entry named name (its last component).
DWORD AttributesOf(const struct stat& info, const std::string& name);
bool IsReadOnly(const struct stat& info);
// The time a file was made: its birth time where the file system keeps one, else its
// last change. Either a path (fd AT_FDCWD) or an open file (path "").
timespec CreationTimeOf(int fd, const char* posixPath, const struct stat& info);

// Resolves a Win32 name to its POSIX path; on failure sets the last error and answers
// false.
bool Resolve(LPCSTR name, std::string& posix);

// Handle numbers are never reused, so that a stale handle is refused, not followed.
HANDLE NewKernelHandle();
