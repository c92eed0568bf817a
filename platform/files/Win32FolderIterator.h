#pragma once
#include <cstdint>

#include "foundation/files/RFolderIterator.h"
#include "winsys/api/WinFiles.h"

// Walks a folder through a system search of its "*.*" entries, which come sorted ignoring
// case. A missing folder has no entries; entries whose paths a file specification cannot
// hold are passed over. Deleting the iterator ends the search.
class RWinFolderIterator : public RFolderIterator {
public:
    RWinFolderIterator(const char* folderPath, uint32_t typeCode);
    ~RWinFolderIterator() override;

    void First(RFileSpec& file) override;
    void Next(RFileSpec& file) override;

private:
    void EndSearch();
    // Passes over the entries that are not handed out, from the current one on; then
    // sets the file specification to the entry that remains.
    void SkipAndTake(RFileSpec& file);

    WIN32_FIND_DATAA found_{};
    HANDLE search_ = INVALID_HANDLE_VALUE;
};
