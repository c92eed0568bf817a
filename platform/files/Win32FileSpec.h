#pragma once
#include <cstdint>
#include <string>

#include "foundation/files/RFileSpec.h"
#include "foundation/strings/FixedStrings.h"

// A network path whose share is connected to no drive.
inline constexpr int16_t kFailNetworkPath = static_cast<int16_t>(35523 - 65536);

// File specifications over Win32 paths: absolute, "\" between components, a folder's
// path ending with "\". A network path is kept as the drive its share is connected to.
// Queries read the file's status afresh each time; the one open stream is a buffered
// file stream on the file the path names.
class RWinFileSpec : public RFileSpec {
public:
    RWinFileSpec() = default;
    ~RWinFileSpec() override;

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
    void GetFullPath(RString& path) const override { path.Assign(path_); }
    void GetName(RString& name) const override;
    void GetFolderPath(RString& path) const override;
    void GetNameWithoutExtension(RString& name) const override;
    void SetNameKeepExtension(const char* name) override;
    void GetPath(RString& path) const override { path.Assign(path_); }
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

private:
    // The file's status: size and times, read afresh.
    struct Status {
        uint64_t size;
        uint32_t creation;
        uint32_t modification;
    };
    // False when the status cannot be read; error is then the Win32 error.
    bool ReadStatus(Status& status, uint32_t& error) const;
    // Offsets into the path of the last component: where it starts and where it ends
    // (before a folder's final "\").
    size_t NameStart() const;
    size_t NameEnd() const;
    std::string Name() const;
    // Replaces the last component; -36 for an invalid name or a path too long.
    void TakeName(const std::string& name);
    // Deletes the stream; a failure of its last write-back goes unreported.
    void DropStream();
    // The volume root of the path for the disk queries: "X:\", or empty.
    std::string VolumeRoot() const;
    void QueryDisk(uint32_t& sectorsPerCluster, uint32_t& bytesPerSector,
                   uint32_t& freeClusters) const;

    RString255 path_;
    int32_t openMode_ = kOpenRead;
    RFileStream* stream_ = nullptr;
    uint32_t creator_ = 0;
};

// The Win32 form of a path: a network path mapped to its drive, separators converted,
// made absolute against the current folder, doubled separators reduced; ".." and "."
// resolved. Answers -36 for a path that cannot be one (a ".." above its root, a bad name, too
// long), 35523 for a network path whose share has no drive; 0 when path was made.
int16_t MakeWin32FilePath(const char* text, bool isFolder, std::string& path);
