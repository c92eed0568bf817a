#pragma once
#include <cstdint>

#include "foundation/memory/PooledObject.h"
#include "foundation/strings/FixedStrings.h"

class RFileStream;

// Failures of file operations beyond the shared codes.
inline constexpr int16_t kFailNoSuchFile = -39;     // FailIfNoFile
inline constexpr int16_t kFailFileAccess = -45;     // the file refuses the open mode
inline constexpr int16_t kFailVolumeQuery = -5;     // the volume cannot be asked
inline constexpr int32_t kFileSpecPathLimit = 255;  // bytes of a path

// A file or folder named by a path, with the questions the program asks the file system
// about it, the changes it makes to it and at most one open stream on it. Folder paths
// end with the platform's separator. The platform layer supplies the implementation;
// operations this base does not define raise -3 (and answer 0 or false when no frame
// catches that).
//
// Names are user input: operations that change a name refuse a name that contains a
// separator or a control byte, or that is "." or "..", and any path longer than
// kFileSpecPathLimit bytes, with failure -36; the path is then unchanged.
class RFileSpec : public PooledObject {
public:
    // Open modes.
    static constexpr int32_t kOpenRead = 1;
    static constexpr int32_t kOpenWrite = 2;
    static constexpr int32_t kOpenReadWrite = 3;

    virtual ~RFileSpec() = default;

    virtual void SetPath(const char* path, bool isFolder);
    virtual void CopyFrom(const RFileSpec& other);
    // Answer false when the name had to lose characters from its start to fit the
    // platform's longest name.
    virtual bool PrependToName(const char* text);
    virtual bool AppendToName(const char* text);
    virtual int32_t GetMaxNameLength();
    virtual void CloseStream();
    // Creates the empty file, or the folder.
    virtual void Create();
    virtual void Delete();
    // Opens the one stream in the open mode, with a buffer of the given size.
    virtual void OpenStream(int32_t bufferSize);
    virtual bool Exists();
    // Seconds, 0 when unknown.
    virtual uint32_t GetCreationTime();
    virtual void GetFileSize(int32_t& size);
    virtual void GetStreamPosition(int32_t& position);
    virtual uint32_t GetModificationTime();
    // A free temporary file with this file's extension.
    virtual void GetTemporaryName(RString& path);
    virtual void GetFullPath(RString& path) const;
    // The last component of the path, without a folder's final separator.
    virtual void GetName(RString& name) const;
    // The path of the containing folder, ending with the separator.
    virtual void GetFolderPath(RString& path) const;
    virtual void GetNameWithoutExtension(RString& name) const;
    // Replaces the name before its last '.', or the whole name when it has none.
    virtual void SetNameKeepExtension(const char* name);
    virtual void GetPath(RString& path) const;
    virtual void SetExtension(const char* extension);
    // The size without the existence test.
    virtual void GetFileSize2(int32_t& size);
    virtual void ReservedSpecOpA();
    virtual void GetSectorSize(uint32_t& bytes);
    // Free bytes = sector size x free sectors.
    virtual void GetFreeSectors(uint32_t& sectors);
    virtual bool IsSameFile(const RFileSpec& other) const;
    // Renames or moves the file, never over an existing one, and takes the new path.
    virtual void MoveTo(const char* path);
    virtual void GetFileType(uint32_t& type) const;
    virtual void SetFileType(uint32_t type);
    virtual void GetExtensionCodeWrapper(uint32_t& code) const;
    virtual void GetExtensionCode(uint32_t& code) const;
    virtual void SetExtensionCode(uint32_t code);
    virtual void GetCreatorCode(uint32_t& code) const;
    virtual void SetCreatorCode(uint32_t code);
    // The registered document type of the file's extension, 0 when none.
    virtual void GetDocumentType(uint32_t& type) const;
    // 1 read, 2 write, 3 or 4 read-write; an existing file that does not grant the
    // access raises -45.
    virtual void SetOpenMode(int32_t mode);
    virtual RFileStream* GetReadStream();
    virtual RFileStream* GetWriteStream();
    virtual void GetOpenMode(int32_t& mode) const;
    virtual bool IsFolder() const { return isFolder_; }
    // The resource file that belongs to this file; the caller owns it.
    virtual RFileSpec* NewResourceFileSpec() const;
    virtual bool ReservedSpecOpB() { return true; }
    // The separator of the platform's paths.
    virtual char GetPathSeparator() const { return '\\'; }

    bool HasOpenStream();
    // Sets folder to the containing folder of this one.
    void GetFolderSpec(RFileSpec& folder) const;
    // The same name inside the folder.
    void MoveIntoFolder(const RFileSpec& folder);
    // The path without the prefix when it begins with it.
    void GetPathRelativeTo(RString& text, const char* prefix) const;
    // A text beginning with a separator names a path inside the base folder; raises -36
    // when it climbs out of the base or there is no base.
    void SetPathRelativeTo(const char* text, const char* baseFolderPath, bool isFolder);

protected:
    RFileSpec() = default;
    RFileSpec(const RFileSpec&) = delete;
    RFileSpec& operator=(const RFileSpec&) = delete;

    bool isFolder_ = false;

private:
    bool AddToName(const char* text, bool atFront);
};

// Every ':', '/' and '\' becomes separator. With the drive separator '\', a separator
// in the second position (after a drive letter) then becomes ':'.
void ConvertPathSeparators(char* text, char separator = '\\');

// Raises -39 unless the file specification is non-null and exists.
void FailIfNoFile(RFileSpec* file);

// Copies the source file's bytes into the destination (created first) through 16 KB
// buffers. Copying a file onto itself is refused with -36 before anything is touched.
void CopyFileContents(RFileSpec& source, RFileSpec& destination);

// The platform's file specification through the files hook; null until the platform layer
// installed it, and when out of memory.
RFileSpec* NewFileSpec();
