#pragma once
#include <string>

// Checks of an output file path read from a file (POSIX paths, as file streams name them).

// Whether path is absolute and, with '..' and links resolved, names something inside the
// folder or below it, no name below the folder starting with a dot. A dangling link, a
// missing folder or an unresolvable folder answers false.
bool IsOutputPathInsideFolder(const std::string& path, const std::string& folder);

// Whether the folder part of an absolute path exists as a folder. Relative paths answer
// true: they have no folder to test.
bool OutputFolderExists(const std::string& path);

// The path's last name (everything after its last '/').
std::string OutputFileName(const std::string& path);
// The folder part of a path up to its last '/', without it ("/" for a file at the root);
// empty when the path has no '/'.
std::string OutputFolderOf(const std::string& path);
// The folder of the file at path (relative to the working folder when it is relative),
// resolved; empty when it cannot be resolved.
std::string ReadFileFolder(const std::string& filePath);
