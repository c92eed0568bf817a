#pragma once
#include <cstdint>

#include "foundation/strings/RString.h"

// Volumes and network paths of Win32 file specifications.

// The first two characters of the path followed by "\".
void GetVolumeRootPath(const char* path, RString& root);
// The program's temporary folder "KVDTEMP-<user id>\" on the volume of the path, made
// when missing, for this user alone. On the volume of the system's temporary folder it
// lies inside that folder, since the root of the system volume is no place for the
// program's files. A folder that can be neither found nor made, or that is a link or not
// this user's, raises -36: scratch files never go anywhere else.
void GetTempFolderPath(const char* path, RString& folder);
// Drive 1 to 26: 2 for a fixed disk, name = lower-case letter, ":" and the volume label in
// lower case without its last "." (letter and ":" alone when the label cannot be read); 0
// for another kind of drive (name = letter and ":"); 1 for a drive outside 1 to 26.
int32_t GetFixedDriveName(int32_t drive, RString& name);
bool IsOnCDROMDrive(const char* path);
// Whether the text begins with two "\".
bool IsNetworkPath(const char* text);
// \\server\share\rest as the drive the share is connected to, "\" and the rest; false when
// no drive is connected to the share and none can be.
bool MapNetworkPathToDrive(const char* networkPath, RString& path);
// Deletes every "\" and every blank, in place.
void RemoveBackslashesAndBlanks(char* text);
