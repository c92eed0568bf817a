#pragma once
#include <string>

#include "winsys/api/WinDef.h"

struct stat;

// winsys's own additions to the file services, for code that must reach the POSIX file
// behind a Win32 path (a stream over it) or apply the file system's name rules itself.
// Windows has no such calls: there the Win32 path is the file's own name.

// The POSIX path that the Win32 path names, finding components ignoring case; answers
// ERROR_SUCCESS or the Win32 error (ERROR_INVALID_NAME, ERROR_FILENAME_EXCED_RANGE,
// ERROR_PATH_NOT_FOUND for an unmapped drive, ERROR_BAD_NETPATH for an unmapped share).
DWORD ResolveWin32Path(const char* text, std::string& posix);
// The same; when the path exists as written, *status is its lstat and *found true, so that
// a caller checking the file needs no second look-up. Else *found is false.
DWORD ResolveWin32Path(const char* text, std::string& posix, struct stat* status, bool* found);

// Makes the folder for this user alone (readable, writable and searchable by the owner
// only), or takes the folder there when it is a folder of this user's, closing it to
// others. ERROR_SUCCESS, ERROR_ACCESS_DENIED for a folder of another user's or anything
// else in its place, or the Win32 error of the failed call.
DWORD EnsurePrivateFolder(const char* name);

// Whether a name can be one component of a Win32 path (no control bytes, no separators,
// none of < > : " | ? *, not "." or "..").
bool IsValidWin32Name(const std::string& name);
// ASCII case folding, as the file system compares names.
bool NamesEqualIgnoringCase(const std::string& a, const std::string& b);
