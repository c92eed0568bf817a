#pragma once
#include <string>

#include "winsys/api/WinFiles.h"

// How Win32 paths name POSIX files, as the host and the tests set it up. Drive C: is the
// POSIX root: C:\home\user\a.scn is /home/user/a.scn. Other drive letters exist only when
// mapped to a POSIX folder, and a network path \\server\share\rest resolves only when the
// share was mapped to a folder the user mounted; nothing is ever connected. Paths never
// climb above the root of their drive or share. A name that is not there exactly is found
// ignoring case, component by component, so that stored paths written on a case-blind
// system keep their meaning.

// A letter other than C: (either case) is mapped to an existing POSIX folder; false for
// an invalid letter or a missing folder.
bool MapDrive(char letter, const char* posixFolder, UINT driveType = DRIVE_FIXED);
// Maps \\server\share to a mounted POSIX folder and connects it to a drive letter: the
// given one, or with 0 the highest free letter. False for an invalid share name, a
// missing folder or no free letter.
bool MapNetworkShare(const char* share, const char* posixFolder, char letter = 0);
// Forgets every mapping, volume label and the current folder (back to the process's).
void ResetFileMappings();

// The Win32 form (on C:) of a POSIX path handed in from outside (the command line, dropped
// files); a relative path is taken against the process's current folder. False for a text
// a Win32 path cannot hold.
bool PosixToWin32Path(const char* posix, std::string& win32);
