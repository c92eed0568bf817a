/*
 * Hands out a folder's entries one at a time from a system search. First opens the search and Next
 * advances it; both then run the same loop, which skips entries until one passes the inherited
 * filter. The search handle and the last found entry carry the position between calls, so a Next
 * without a First finds nothing.
 */
#include "platform/files/Win32FolderIterator.h"

#include <string>

#include "foundation/files/RFileSpec.h"

namespace {

bool IsSubfolder(const WIN32_FIND_DATAA& entry) {
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The folder path with its final separator, ready for a name.
std::string WithSeparator(const char* folderPath) {
    std::string folder = folderPath;
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += "\\";
    return folder;
}

}  // namespace

RWinFolderIterator::RWinFolderIterator(const char* folderPath, uint32_t typeCode)
    : RFolderIterator(folderPath, typeCode) {}

RWinFolderIterator::~RWinFolderIterator() {
    EndSearch();
}

void RWinFolderIterator::EndSearch() {
    if (search_ != INVALID_HANDLE_VALUE) FindClose(search_);
    search_ = INVALID_HANDLE_VALUE;
}

void RWinFolderIterator::First(RFileSpec& file) {
    EndSearch();
    hasMore_ = 0;
    RFolderIterator::First(file);
    search_ = FindFirstFileA((WithSeparator(folderPath_.GetBuffer()) + "*.*").c_str(), &found_);
    hasMore_ = search_ != INVALID_HANDLE_VALUE;
    SkipAndTake(file);
}

void RWinFolderIterator::Next(RFileSpec& file) {
    hasMore_ = search_ != INVALID_HANDLE_VALUE && FindNextFileA(search_, &found_);
    SkipAndTake(file);
}

void RWinFolderIterator::SkipAndTake(RFileSpec& file) {
    std::string folder = WithSeparator(folderPath_.GetBuffer());
    while (hasMore_) {
        std::string path = folder + found_.cFileName;
        bool isFolder = IsSubfolder(found_);
        // A folder's path counts one character more for its final separator: at exactly the limit
        // a file still fits and a folder does not.
        bool fits = path.size() + (isFolder ? 1 : 0) <= static_cast<size_t>(kFileSpecPathLimit);
        if (fits && Passes(found_.cFileName, isFolder)) {
            file.SetPath(path.c_str(), isFolder);
            return;
        }
        hasMore_ = FindNextFileA(search_, &found_);
    }
    // Reached only when the entries have run out; a further Next then sees the invalid handle and
    // stays at the end.
    EndSearch();
}
