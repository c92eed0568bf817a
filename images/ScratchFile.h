#pragma once
#include <cstdint>
#include <string>

#include "foundation/memory/PooledObject.h"

// A scratch file of a tile cache: made new (never an existing file, never through a
// symbolic link) with mode 0600 inside a folder that must be the user's own (not a link,
// owned by the user, closed to others), read and written at 64-bit offsets, and deleted
// with the object.
//
// Names are folder + prefix + n with n from one process-wide counter starting at 1:
// every attempt consumes its number, and numbers stop at 999.
class ScratchFile : public PooledObject {
public:
    static constexpr int32_t kLastNumber = 999;

    // Null when the folder is refused or no number is left; the numbers are consumed
    // only when the folder was accepted.
    static ScratchFile* Create(const std::string& folder, const std::string& prefix);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // Both raise -36 when the system refuses; reading raises 17003 when the file ends
    // first.
    void Read(void* buffer, int32_t bytes, int64_t offset) const;
    void Write(const void* buffer, int32_t bytes, int64_t offset);

    // The Win32 path of the file and the number it took.
    const std::string& GetPath() const { return path_; }
    int32_t GetNumber() const { return number_; }

    // The number the next attempt takes; for tests, which may also set it.
    static int32_t NextNumber();
    static void SetNextNumber(int32_t number);

private:
    ScratchFile(int fd, int folderFd, std::string path, std::string name, int32_t number);

    int fd_;
    // The folder stays open, so that the file is deleted where it was made.
    int folderFd_;
    std::string path_;
    std::string name_;
    int32_t number_;
};
