#pragma once
#include <cstdint>

#include "foundation/memory/PooledObject.h"
#include "foundation/strings/FixedStrings.h"

class FileTypeRecord;
class RFileSpec;

// Walks the entries of one folder, handing each to the caller as a file specification:
//
//     iterator->First(spec);
//     while (iterator->HasMore()) { use(spec); iterator->Next(spec); }
//
// Entries whose names begin with '.' are passed over. With a type other than '****'
// that has a registered file type, only subfolders and files with one of its extensions
// are handed out; an unregistered type lets every entry pass. The platform layer
// supplies the implementation; its First runs this base part first.
class RFolderIterator : public PooledObject {
public:
    virtual ~RFolderIterator() = default;
    // Raises -1 for a type other than '****' when no file types are registered.
    virtual void First(RFileSpec& file);
    virtual void Next(RFileSpec& file);
    virtual bool HasMore() { return hasMore_ != 0; }

protected:
    RFolderIterator(const char* folderPath, uint32_t typeCode);

    // Whether an entry of the folder is handed out.
    bool Passes(const char* name, bool isFolder) const;

    RString255 folderPath_;
    uint32_t typeCode_;
    const FileTypeRecord* record_ = nullptr;
    uint8_t hasMore_ = 0;
};

// The platform's iterator through the files hook; null until the platform layer installed
// it, and when out of memory.
RFolderIterator* NewFolderIterator(const char* folderPath, uint32_t typeCode);

// The iterator's filter, for a walk that lists a folder by other means: the record of the
// type that entries are matched against (null lets every entry pass; raises -1 for a type
// other than '****' when no file types are registered), and whether an entry passes it.
const FileTypeRecord* FolderFilterRecord(uint32_t typeCode);
bool FolderEntryPasses(const FileTypeRecord* record, const char* name, bool isFolder);
