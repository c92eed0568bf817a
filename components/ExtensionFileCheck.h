#pragma once
#include <string>

// Where extension libraries may come from. A library is trusted only when it is a regular
// ".so" file inside the extension folder (paths resolved, so that no link leads out), and
// when it and every folder from the extension folder down to it belong to this user (or to
// the system) and may be written by no one else: anything else would run code that
// someone else could have planted. Discovery checks each file before it reads it, and a
// library is checked again before it is loaded to run.

// A Win32 path; none is set at first, and then nothing is trusted.
void SetExtensionFolder(const char* path);
const std::string& GetExtensionFolder();

// The extension folder itself or a folder inside it, each folder on the way trusted.
bool IsTrustedExtensionFolder(const std::string& path);
bool IsTrustedLibrary(const std::string& path);
// The same checks with another folder as the root.
bool IsTrustedFolderUnder(const std::string& root, const std::string& path);
bool IsTrustedLibraryUnder(const std::string& root, const std::string& path);

// For a walk that checks many files of one folder: the folder resolved when it is trusted
// under the root, else empty; then each file of it is checked without resolving the folder
// again. A file that is a link, or whose path does not lie directly in the resolved folder,
// gets the whole check.
std::string ResolveTrustedFolderUnder(const std::string& root, const std::string& path);
bool IsTrustedLibraryInFolder(const std::string& root, const std::string& resolvedFolder,
                              const std::string& path);
