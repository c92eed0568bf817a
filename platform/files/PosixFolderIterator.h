#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/files/RFolderIterator.h"

// Iterates a POSIX folder. First reads the folder's names at once and hands them out
// sorted ignoring case, so that every walk sees the same order. A missing or unreadable
// folder has no entries; names that a path cannot hold are passed over.
class RPosixFolderIterator : public RFolderIterator {
public:
    RPosixFolderIterator(const char* folderPath, uint32_t typeCode);

    void First(RFileSpec& file) override;
    void Next(RFileSpec& file) override;

private:
    void HandOutNext(RFileSpec& file);

    std::string folder_;
    std::vector<std::string> names_;
    size_t next_ = 0;
};
