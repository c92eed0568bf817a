#pragma once
#include <cstdint>

#include "foundation/streams/PlatformFile.h"
#include "foundation/streams/RStream.h"

// A stream over a platform file, read and written through one buffer of the opener's
// size (0: unbuffered). The buffer holds a window of the file at bufferOffset_: its
// first valid_ bytes are the file's bytes there or newer ones written through the
// stream. Deleting a writable stream writes its buffer back; owners that must learn of
// a failed write call WriteBuffer first, since a destructor cannot raise.
//
// Reading past the end delivers what is left and sets the end flag; reading again after
// that raises 17003. A seek past the end sets the flag too, but the first read there
// delivers nothing, as any first read past the end does.
//
// The read window is the loaded buffer from the position up to the valid bytes, short of
// the known length.
class RFileStream : public RStream {
public:
    static constexpr char kPathSeparator = '/';  // file streams name POSIX paths

    // Opens path for reading and/or writing as mode bits 0 and 1 say. A missing file is
    // created for writing unless kDoNotCreate is set; created (if given) tells.
    RFileStream(const char* path, uint32_t mode, int32_t bufferSize, bool* created);
    ~RFileStream() override;

    int32_t GetPosition() override;
    void SetPosition(int32_t offset, int32_t mode) override;
    void Read(void* buffer, int32_t count) override;
    void PutBack(uint8_t byte) override;
    void Write(const void* buffer, int32_t count) override;
    RStreamLocator* NewLocator() override;
    // Names are stored relative to this stream's file.
    int32_t ReadName(char* buffer) override;
    void WriteName(const char* text) override;

    int32_t GetFileLength() const { return length_; }
    const char* GetPath() const { return path_; }
    // Writes a modified buffer back, then closes the file.
    void Close();
    void WriteBuffer();
    void FlushBuffer();
    // Takes the length from the platform again and loads the buffer at the new end.
    void SyncLength();
    // Counts bytes as if written, without a platform call.
    void ReserveSpace(int32_t bytes);
    void SetFileType(uint32_t type, uint32_t creator);

private:
    void Open(bool* created);
    void AllocateBuffer(int32_t bufferSize);
    // Raises a platform failure through Fail; answers whether there was none.
    bool Check(int16_t code);
    // An empty buffer at offset, with no window until it is filled.
    void EmptyBufferAt(int32_t offset);
    void UpdateWindow();
    bool LoadBufferAt(int32_t offset);
    bool LoadNextBuffer();
    bool LoadPreviousBuffer();
    // Reads count bytes at the platform position into the buffer; answers the bytes read.
    int32_t ReadIntoBuffer(int32_t count);
    void ReadBuffered(uint8_t* buffer, int32_t count);
    void ReadUnbuffered(uint8_t* buffer, int32_t count);
    void WriteBuffered(const uint8_t* buffer, int32_t count);

    char path_[256] = {};
    PlatformFileHandle handle_ = kNoPlatformFile;
    uint8_t* buffer_ = nullptr;
    int32_t bufferSize_ = 0;
    int32_t valid_ = 0;
    int32_t position_ = 0;
    int32_t bufferOffset_ = 0;
    int32_t length_ = 0;
    bool modified_ = false;
    bool loaded_ = false;
    bool readEnded_ = false;  // the end flag came from a read
    int32_t windowEnd_ = 0;   // the window's limit inside the buffer
};

// Reopens a file stream on its path, with its mode and buffer size, at its position.
class RFileStreamLocator : public RStreamLocator {
public:
    RFileStreamLocator(const char* path, uint32_t mode, int32_t bufferSize, int32_t position);

    RStream* Reopen() override;
    void Update(const char* oldPath, const void* newValue, int32_t kind) override;

    const char* GetPath() const { return path_; }
    int32_t GetPosition() const { return position_; }

private:
    char path_[256] = {};
    uint32_t mode_;
    int32_t bufferSize_;
    int32_t position_;
};
