#pragma once
#include <cstdint>

#include "foundation/objects/RObject.h"

class PointerList;
class RFileDocument;
class RFileSpec;
class RString;

// Reads and writes a file document's file. It owns the file specification (or none) and
// knows whether the document has a file yet.
//
// A save never puts the user's file at risk: the document is written to a new file,
// created exclusively beside the target, flushed to the disk and then renamed over the
// target with the target's permissions. A failure removes only that new file; the
// target is never deleted first, whatever the save mode.
class RFileHandler : public RObject {
public:
    // Save modes: 0 and 1 write through a temporary file when the volume has room for a
    // new copy, 2 and 3 directly; short of room, 1 and 3 ask, 2 goes on and 0 fails.
    static constexpr int32_t kBufferSize = 0x4000;

    // Takes over the file specification.
    RFileHandler(RFileDocument* document, RFileSpec* file);
    ~RFileHandler() override;

    virtual bool FileMatches(RFileSpec* file);
    virtual void ReadFile(uint32_t type, int32_t mode);
    virtual void ReadDocumentData(uint32_t type, int32_t mode);
    virtual void WriteDocumentData(RFileSpec* file, uint32_t type, bool copy);
    virtual void BeforeWrite(RFileSpec* file, int32_t command, bool copy, uint32_t type);
    virtual int32_t EstimateSize(uint32_t type);
    virtual void CloseFile();
    // Names a new file beside the target (its name without the extension, then ".tmp",
    // numbered when that name is taken or is the target's own) and creates it
    // exclusively with the target's permissions, so that no existing file is touched.
    virtual void MakeTempFileName(RFileSpec* target, RString& path);
    virtual bool AskSaveFile(int32_t command, RFileSpec* file, PointerList* types, uint32_t* type);
    virtual void Save(int32_t command, bool askForFile, bool checkFile, bool copy);
    virtual void WriteDirect(int32_t command, bool copy, bool check, RFileSpec* file,
                             uint32_t type);
    virtual void WriteThroughTempFile(int32_t command, bool copy, bool check, RFileSpec* file,
                                      uint32_t type);
    virtual int32_t CheckFile(bool) { return 0; }
    virtual bool HasFile() { return hasFile_; }
    virtual RFileSpec* GetFileSpec() { return file_; }
    // Replaces (and frees) the file spec; the handler then has no file.
    virtual void SetFileSpec(RFileSpec* file);
    virtual void GetFullPath(RString& path);
    // Renames the file: inside its folder when it has one, else in the current
    // folder.
    virtual void SetFileName(const RString& name);

    // Forgets the file spec without freeing it.
    void ClearFileSpec() { file_ = nullptr; }
    int32_t GetSaveMode() const { return saveMode_; }
    void SetSaveMode(int32_t mode) { saveMode_ = mode; }

private:
    // Whether the document goes directly to the target: false writes through a temporary
    // file. Asks or fails when the volume is short of room.
    bool ChooseDirectWrite(RFileSpec* file, uint32_t type);
    // Writes the document to a new file and renames it over the file's path.
    void WriteReplacing(bool copy, RFileSpec* file, uint32_t type);

    RFileDocument* document_;
    RFileSpec* file_;
    bool hasFile_ = false;
    int32_t saveMode_ = 1;
};
