#pragma once
#include <string>
#include <vector>

// Internal to winsys: what the file dialogs show of a folder and how they read what the
// user types. Folders are Win32 paths without a final "\" except at a root ("C:\").

struct FileDialogEntry {
    std::string name;
    bool isFolder = false;
};

// The folder's sub-folders, then its files that match one of the patterns ("*.png;*.bmp"),
// each group in the order of a find search (ignoring case); names beginning with "." are
// left out. Empty when the folder cannot be read.
std::vector<FileDialogEntry> ListDialogFolder(const std::string& folder,
                                              const std::string& patterns);
// Whether the name matches one of the ";"-separated patterns.
bool MatchesAnyPattern(const std::string& patterns, const std::string& name);

// The folders from the drive's root down to the folder itself.
std::vector<std::string> FolderChain(const std::string& folder);
// The folder one level up; the folder itself at a root.
std::string ParentFolder(const std::string& folder);
std::string JoinFolder(const std::string& folder, const std::string& name);
// The user's home folder in Win32 form; empty when it has none.
std::string HomeFolder();
bool IsFolder(const std::string& path);
bool IsFile(const std::string& path);

// What a text typed into "File name" asks for: to go to a folder, to show the files that
// match a pattern (in the folder the text names), or a file; `path` is absolute (a typed
// POSIX path in its Win32 form) and, for a pattern, its folder.
struct TypedName {
    enum Kind { Folder, Pattern, File, Invalid } kind = Invalid;
    std::string path;
    std::string pattern;
};
TypedName ReadTypedName(const std::string& folder, const std::string& typed);

// The names of a "File name" text: several in double quotes ("a.png" "b.png"), else the
// text itself as one.
std::vector<std::string> SplitTypedNames(const std::string& typed);
