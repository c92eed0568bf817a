#pragma once
#include <sys/statvfs.h>

#include <cstdint>
#include <string>

#include "foundation/files/RFileSpec.h"
#include "foundation/strings/FixedStrings.h"

// File specifications over POSIX paths (see PosixPaths.h for their form). Queries read
// the file's status afresh each time; the one open stream is a buffered file stream.
class RPosixFileSpec : public RFileSpec {
public:
    RPosixFileSpec() = default;
    ~RPosixFileSpec() override;

    void SetPath(const char* path, bool isFolder) override;
    void CopyFrom(const RFileSpec& other) override;
    int32_t GetMaxNameLength() override;
    void CloseStream() override;
    void Create() override;
    void Delete() override;
    void OpenStream(int32_t bufferSize) override;
    bool Exists() override;
    uint32_t GetCreationTime() override;
    void GetFileSize(int32_t& size) override;
    void GetStreamPosition(int32_t& position) override;
    uint32_t GetModificationTime() override;
    void GetTemporaryName(RString& path) override;
    void GetFullPath(RString& path) const override;
    void GetName(RString& name) const override;
    void GetFolderPath(RString& path) const override;
    void GetNameWithoutExtension(RString& name) const override;
    void SetNameKeepExtension(const char* name) override;
    void GetPath(RString& path) const override;
    void SetExtension(const char* extension) override;
    void GetFileSize2(int32_t& size) override;
    void ReservedSpecOpA() override {}
    void GetSectorSize(uint32_t& bytes) override;
    void GetFreeSectors(uint32_t& sectors) override;
    bool IsSameFile(const RFileSpec& other) const override;
    void MoveTo(const char* path) override;
    void GetExtensionCode(uint32_t& code) const override;
    void SetExtensionCode(uint32_t code) override;
    void GetCreatorCode(uint32_t& code) const override { code = creator_; }
    void SetCreatorCode(uint32_t code) override { creator_ = code; }
    void SetOpenMode(int32_t mode) override;
    RFileStream* GetReadStream() override { return stream_; }
    RFileStream* GetWriteStream() override { return stream_; }
    void GetOpenMode(int32_t& mode) const override { mode = openMode_; }
    RFileSpec* NewResourceFileSpec() const override;
    char GetPathSeparator() const override { return '/'; }

private:
    // Offsets into the path of the last component: where it starts and where it ends
    // (before a folder's final '/').
    size_t NameStart() const;
    size_t NameEnd() const;
    std::string Name() const;
    // Replaces the last component; -36 for an invalid component or a path too long.
    void TakeName(const std::string& name);
    // Deletes the stream; a failure of its last write-back goes unreported.
    void DropStream();
    // The status of the volume that holds the path.
    bool VolumeStatus(struct statvfs& info) const;

    RString255 path_;
    int32_t openMode_ = kOpenRead;
    RFileStream* stream_ = nullptr;
    uint32_t creator_ = 0;
};
