#pragma once

// Paths stored in files relative to the file that stores them. A relative path starts
// with ':'; each further ':' climbs one folder; the rest names folders and the file with
// ':' between them. A path that shares no folder with the base is stored as it is.
//
// Paths hold at most kPathLimit bytes; result buffers hold kPathLimit + 1. The separator
// is that of the path syntax in use ('\' for drive paths, '/' for POSIX paths).
inline constexpr int kPathLimit = 255;
inline constexpr char kDrivePathSeparator = '\\';

// Empty components right behind the shared folder are left out (a doubled ':' would read
// as a climb); a path that starts with two separators is stored as it is.
void MakeRelativePath(const char* path, char* result, const char* basePath,
                      char separator = kDrivePathSeparator);
// Raises -36 (and answers an empty path) when the text climbs above the base path's first
// folder or the path would pass kPathLimit.
void ResolveRelativePath(const char* text, char* path, const char* basePath,
                         char separator = kDrivePathSeparator);
