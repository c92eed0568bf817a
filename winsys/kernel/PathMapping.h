#pragma once
#include <string>
#include <vector>

#include "winsys/api/WinFiles.h"
#include "winsys/api/WinsysPaths.h"
#include "winsys/control/FileMappings.h"

// Internal to the kernel's file services: Win32 paths parsed into their parts, and the
// drive table behind the mappings of FileMappings.h.

// A Win32 path made absolute: "C:" or "\\server\share", then its components.
struct Win32Path {
    std::string root;
    std::vector<std::string> components;
};

// Parses and normalises a Win32 path against the current folder; answers ERROR_SUCCESS
// or the Win32 error (ERROR_INVALID_NAME, ERROR_FILENAME_EXCED_RANGE).
DWORD ParseWin32Path(const char* text, Win32Path& path);
std::string FormatWin32Path(const Win32Path& path);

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
