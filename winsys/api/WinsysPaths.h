#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "winsys/api/WinDef.h"

// winsys's own additions to the file services, for code that must reach the POSIX file
// behind a Win32 path (a stream over it) or apply the file system's name rules itself.
// Windows has no such calls: there the Win32 path is the file's own name.

// The POSIX path that the Win32 path names, finding components ignoring case; answers
// ERROR_SUCCESS or the Win32 error (ERROR_INVALID_NAME, ERROR_FILENAME_EXCED_RANGE,
// ERROR_PATH_NOT_FOUND for an unmapped drive, ERROR_BAD_NETPATH for an unmapped share).
DWORD ResolveWin32Path(const char* text, std::string& posix);
// The POSIX path of the Win32 path as written, without looking at the disk: for a caller
// that opens the file itself and searches by letter case only when that fails.
DWORD MapWin32Path(const char* text, std::string& posix);

// Makes the folder for this user alone (readable, writable and searchable by the owner
// only), or takes the folder there when it is a folder of this user's, closing it to
// others. ERROR_SUCCESS, ERROR_ACCESS_DENIED for a folder of another user's or anything
// else in its place, or the Win32 error of the failed call.
DWORD EnsurePrivateFolder(const char* name);

// Whether a name can be one component of a Win32 path (no control bytes, no separators,
// none of < > : " | ? *, not "." or "..").
bool IsValidWin32Name(std::string_view name);
// ASCII case folding, as the file system compares names.
bool NamesEqualIgnoringCase(const std::string& a, const std::string& b);

// One entry of a folder listing: its name and what it is, a link counting as what it leads to.
struct FolderEntryName {
    std::string name;
    bool isFolder = false;
    bool isLink = false;
};
// The entries of an open folder in the order a find search hands them out (ignoring case),
// "." and ".." and names no Win32 path can hold passed over. The kind comes from the listing
// itself; only a link or an entry of unknown kind is looked up. The descriptor stays open.
std::vector<FolderEntryName> ListFolderEntryNames(int folderDescriptor);
// Whether the name matches a find search's pattern of "*" and "?", ignoring case ("*.*"
// matches every name).
bool MatchesWin32Pattern(const char* pattern, const char* name);
// The order of a find search's names: ignoring case, then by bytes.
bool NameLessIgnoringCase(const char* a, const char* b);
