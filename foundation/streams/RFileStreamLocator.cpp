/*
 * Remembers a file stream as path, mode, buffer size and position, and opens a new stream from
 * them on request. Between saving and reopening, updates rewrite the position or the path, so
 * reopening follows a renamed file or folder.
 */
#include <cstring>
#include <memory>

#include "foundation/streams/RFileStream.h"
#include "foundation/streams/RelativePath.h"

RFileStreamLocator::RFileStreamLocator(const char* path, uint32_t mode, int32_t bufferSize,
                                       int32_t position)
    : mode_(mode), bufferSize_(bufferSize), position_(position) {
    // path_ starts zeroed and its last byte is never copied over, so it stays NUL-terminated.
    std::strncpy(path_, path, sizeof path_ - 1);
}

RStream* RFileStreamLocator::Reopen() {
    // Held here until the seek is done, so an exception from SetPosition would delete the stream.
    std::unique_ptr<RFileStream> stream(new RFileStream(path_, mode_, bufferSize_, nullptr));
    stream->SetPosition(position_, RStream::kFromStart);
    return stream.release();
}

void RFileStreamLocator::Update(const char* oldPath, const void* newValue, int32_t kind) {
    if (kind == 2 && oldPath == nullptr && newValue != nullptr) {
        std::memcpy(&position_, newValue, sizeof position_);
        return;
    }
    if (kind != 1 || oldPath == nullptr || newValue == nullptr) return;
    // The renamed item is the saved file itself or a folder above it; the saved path
    // keeps whatever follows the renamed part.
    size_t renamed = std::strlen(oldPath);
    bool isFile = std::strcmp(path_, oldPath) == 0;
    // With /a/b renamed to /a/x, /a/b/c.txt becomes /a/x/c.txt, while /a/bc fails the separator
    // test.
    bool isFolder = renamed > 0 && std::strncmp(path_, oldPath, renamed) == 0 &&
                    (path_[renamed] == RFileStream::kPathSeparator ||
                     oldPath[renamed - 1] == RFileStream::kPathSeparator);
    if (!isFile && !isFolder) return;
    const char* newPath = static_cast<const char*>(newValue);
    char updated[kPathLimit + 1];
    size_t head = std::strlen(newPath), tail = std::strlen(path_ + renamed);
    if (head + tail > kPathLimit) return;
    std::memcpy(updated, newPath, head);
    std::memcpy(updated + head, path_ + renamed, tail + 1);
    std::memcpy(path_, updated, head + tail + 1);
}
