/*
 * Walks a folder over a snapshot of its names, so that files added during the walk neither appear
 * nor shift the order. First takes the snapshot, and First and Next both advance through
 * HandOutNext, which fills the caller's spec and sets hasMore_ when it found an entry. Test
 * hasMore_ before using the spec.
 */
#include "platform/files/PosixFolderIterator.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "foundation/failure/Failure.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/strings/CharCase.h"
#include "platform/files/PosixPaths.h"

namespace {

bool LessIgnoringCase(const std::string& a, const std::string& b) {
    size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        uint8_t x = UpperCaseByte(static_cast<uint8_t>(a[i]));
        uint8_t y = UpperCaseByte(static_cast<uint8_t>(b[i]));
        if (x != y) return x < y;
    }
    // Names that differ in case alone fall back to byte order, so "A" and "a" have a fixed order
    // too. Otherwise the shorter comes first.
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

std::vector<std::string> ReadNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) return names;
    while (const dirent* entry = ::readdir(directory)) names.emplace_back(entry->d_name);
    ::closedir(directory);
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    return names;
}

}  // namespace

RPosixFolderIterator::RPosixFolderIterator(const char* folderPath, uint32_t typeCode)
    : RFolderIterator(folderPath, typeCode) {}

void RPosixFolderIterator::First(RFileSpec& file) {
    RFolderIterator::First(file);
    hasMore_ = 0;
    names_.clear();
    next_ = 0;
    if (!NormalizePosixPath(folderPath_.GetBuffer(), true, folder_) || folder_.empty())
        return RaiseFailure(kFailIO, 0);
    names_ = ReadNames(folder_);
    HandOutNext(file);
}

void RPosixFolderIterator::Next(RFileSpec& file) {
    HandOutNext(file);
}

void RPosixFolderIterator::HandOutNext(RFileSpec& file) {
    hasMore_ = 0;
    while (next_ < names_.size()) {
        const std::string& name = names_[next_++];
        std::string path = folder_ + name;
        struct stat info;
        // An entry whose status cannot be read, such as a dangling link, counts as a file.
        bool isFolder = ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        // The component check also drops the "." and ".." that readdir lists.
        if (!Passes(name.c_str(), isFolder) || !IsValidPathComponent(name)) continue;
        // A folder needs one byte more for its final '/'. Without this test SetPath would raise a
        // failure in mid-walk.
        if (path.size() + (isFolder ? 1 : 0) > static_cast<size_t>(kFileSpecPathLimit)) continue;
        file.SetPath(path.c_str(), isFolder);
        hasMore_ = 1;
        return;
    }
}
