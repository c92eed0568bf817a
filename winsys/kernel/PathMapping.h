#pragma once
#include <string>
#include <vector>

#include "winsys/api/WinFiles.h"

// How Win32 paths name POSIX files. Drive C: is the POSIX root: C:\home\user\a.scn is
// /home/user/a.scn. Other drive letters exist only when mapped to a POSIX folder, and a
// network path \\server\share\rest resolves only when the share was mapped to a folder
// the user mounted; nothing is ever connected. Paths never climb above the root of their
// drive or share. A name that is not there exactly is found ignoring case, component by
// component, so that stored paths written on a case-blind system keep their meaning.

// A Win32 path made absolute: "C:" or "\\server\share", then its components.
struct Win32Path {
    std::string root;
    std::vector<std::string> components;
};

// Settings. A letter other than C: (either case) is mapped to an existing POSIX folder;
// false for an invalid letter or a missing folder.
bool MapDrive(char letter, const char* posixFolder, UINT driveType = DRIVE_FIXED);
// Maps \\server\share to a mounted POSIX folder and connects it to a drive letter: the
// given one, or with 0 the highest free letter. False for an invalid share name, a
// missing folder or no free letter.
bool MapNetworkShare(const char* share, const char* posixFolder, char letter = 0);
// Forgets every mapping, volume label and the current folder (back to the process's).
void ResetFileMappings();

// Parses and normalises a Win32 path against the current folder; answers ERROR_SUCCESS
// or the Win32 error (ERROR_INVALID_NAME, ERROR_FILENAME_EXCED_RANGE).
DWORD ParseWin32Path(const char* text, Win32Path& path);
std::string FormatWin32Path(const Win32Path& path);

// The POSIX path that the Win32 path names, finding components ignoring case; answers
// ERROR_SUCCESS or the Win32 error (also ERROR_PATH_NOT_FOUND for an unmapped drive and
// ERROR_BAD_NETPATH for an unmapped share).
DWORD ResolveWin32Path(const char* text, std::string& posix);
// The Win32 form (on C:) of a POSIX path handed in from outside; a relative path is taken
// against the process's current folder. False for a text a Win32 path cannot hold.
bool PosixToWin32Path(const char* posix, std::string& win32);

// Whether a name can be one component of a Win32 path (no control bytes, no separators,
// none of < > : " | ? *, not "." or "..").
bool IsValidWin32Name(const std::string& name);
// ASCII case folding, as the file system compares names.
bool NamesEqualIgnoringCase(const std::string& a, const std::string& b);

// The drive table, for the volume calls: the POSIX folder and type of a letter's drive;
// false when the letter has no drive.
struct DriveMapping {
    std::string folder;
    UINT type;
    std::string share;  // the network connection of a remote drive
    std::string label;
};
bool FindDrive(char letter, DriveMapping& drive);
bool SetDriveLabel(char letter, const std::string& label);
// The current folder, in Win32 form without a final "\" (except at a root).
const std::string& CurrentWin32Folder();
void SetCurrentWin32Folder(const std::string& path);
