#pragma once
#include <cstdint>

// The platform's files, named by POSIX paths. Every call answers 0 or a failure code:
// -43 when a file cannot be opened or created, -36 for any other failure.
using PlatformFileHandle = int;
inline constexpr PlatformFileHandle kNoPlatformFile = -1;

// Mode 3 reads and writes, 2 writes, anything else reads; the file must exist.
int16_t OpenPlatformFile(const char* path, int32_t mode, PlatformFileHandle* handle);
int16_t ClosePlatformFile(PlatformFileHandle handle);
// Creates the file, or empties it when it exists.
int16_t CreateEmptyFile(const char* path);
// Reads up to *count bytes; *count becomes the bytes read. Nothing for a count of 0 or
// less; -36 when nothing was read.
int16_t ReadPlatformFile(PlatformFileHandle handle, int32_t* count, void* buffer);
// Writes *count bytes; *count becomes the bytes written; -36 when nothing was written.
int16_t WritePlatformFile(PlatformFileHandle handle, int32_t* count, const void* buffer);
int16_t SetPlatformFilePosition(PlatformFileHandle handle, int32_t offset);
int16_t GetPlatformFilePosition(PlatformFileHandle handle, int32_t* offset);
int16_t GetPlatformFileSize(PlatformFileHandle handle, int32_t* size);
// Cuts the file to length 0.
int16_t TruncatePlatformFile(PlatformFileHandle handle);
// The platform keeps no type and creator codes.
int16_t SetFileTypeAndCreator(const char* path, uint32_t type, uint32_t creator);
