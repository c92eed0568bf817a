#pragma once
#include <string>

// POSIX paths as file specifications hold them: absolute, '/' between components, no
// empty, "." or ".." components, a folder's path ending with '/'.

// Whether the text can be one component of a path: not empty, not "." or "..", without
// '/' and without control bytes.
bool IsValidPathComponent(const std::string& name);

// The text made absolute against the current folder and normalised; an empty text stays
// empty. False when a component holds a control byte, ".." climbs above the root, or the
// result passes the path limit.
bool NormalizePosixPath(const char* text, bool isFolder, std::string& path);
