/*
 * Wraps the POSIX file calls so that they answer failure codes and use 32-bit counts and offsets.
 * Opening accepts regular files only. Counts go in and out through the same pointer, so a caller
 * must look at the count as well as the code to notice a short transfer.
 */
#include "foundation/streams/PlatformFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "foundation/failure/FailureCodes.h"

namespace {

// Retries calls that a signal interrupted.
template <typename Call>
auto Retrying(Call call) {
    decltype(call()) result;
    // errno means something only after a negative result, so the result is tested first.
    do result = call();
    while (result < 0 && errno == EINTR);
    return result;
}

}  // namespace

int16_t OpenPlatformFile(const char* path, int32_t mode, PlatformFileHandle* handle) {
    *handle = kNoPlatformFile;
    int flags = mode == 3 ? O_RDWR : (mode == 2 ? O_WRONLY : O_RDONLY);
    int fd = Retrying([&] { return ::open(path, flags | O_CLOEXEC); });
    if (fd < 0) return kFailFileNotFound;
    struct stat info;
    // open also succeeds on a directory when only reading; such a descriptor is closed again and
    // reported like a missing file.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return kFailFileNotFound;
    }
    *handle = fd;
    return kNoFailure;
}

int16_t ClosePlatformFile(PlatformFileHandle handle) {
    // Not retried after a signal: the descriptor may already be released, and its number may
    // belong to another file by then.
    return ::close(handle) == 0 ? kNoFailure : kFailIO;
}

int16_t CreateEmptyFile(const char* path) {
    int fd = Retrying([&] { return ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666); });
    if (fd < 0) return kFailFileNotFound;
    ::close(fd);
    return kNoFailure;
}

int16_t ReadPlatformFile(PlatformFileHandle handle, int32_t* count, void* buffer) {
    if (*count <= 0) return kNoFailure;
    // One read may give fewer bytes than asked, which counts as success. The end of the file gives
    // 0 and so the same code as an error.
    ssize_t got = Retrying([&] { return ::read(handle, buffer, static_cast<size_t>(*count)); });
    *count = got > 0 ? static_cast<int32_t>(got) : 0;
    return got > 0 ? kNoFailure : kFailIO;
}

int16_t WritePlatformFile(PlatformFileHandle handle, int32_t* count, const void* buffer) {
    int32_t wanted = *count, written = 0;
    // A write may take fewer bytes than asked; the rest follows.
    while (written < wanted) {
        ssize_t put = Retrying([&] {
            return ::write(handle, static_cast<const char*>(buffer) + written,
                           static_cast<size_t>(wanted - written));
        });
        if (put <= 0) break;
        written += static_cast<int32_t>(put);
    }
    *count = written;
    // A write that stops midway still succeeds: 300 of 500 bytes answers kNoFailure with *count at
    // 300.
    return written > 0 || wanted <= 0 ? kNoFailure : kFailIO;
}

int16_t SetPlatformFilePosition(PlatformFileHandle handle, int32_t offset) {
    if (offset < 0) return kFailIO;
    return ::lseek(handle, offset, SEEK_SET) >= 0 ? kNoFailure : kFailIO;
}

int16_t GetPlatformFilePosition(PlatformFileHandle handle, int32_t* offset) {
    off_t position = ::lseek(handle, 0, SEEK_CUR);
    *offset = position >= 0 && position <= INT32_MAX ? static_cast<int32_t>(position) : 0;
    return position >= 0 && position <= INT32_MAX ? kNoFailure : kFailIO;
}

int16_t GetPlatformFileSize(PlatformFileHandle handle, int32_t* size) {
    struct stat info;
    // A size that 32 bits cannot hold is a failure, not a cut-off number.
    bool known = ::fstat(handle, &info) == 0 && info.st_size <= INT32_MAX;
    *size = known ? static_cast<int32_t>(info.st_size) : 0;
    return known ? kNoFailure : kFailIO;
}

int16_t TruncatePlatformFile(PlatformFileHandle handle) {
    // The file position stays where it was; only the length changes.
    return ::ftruncate(handle, 0) == 0 ? kNoFailure : kFailIO;
}

int16_t SetFileTypeAndCreator(const char*, uint32_t, uint32_t) {
    return kNoFailure;
}
