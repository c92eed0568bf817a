/*
 * Makes numbered files in a private folder and moves blocks of bytes in and out of them. Create
 * checks the folder, then tries one number after another until a new file opens; the object owns
 * both descriptors from then on. Read and Write pass their own offsets and use no shared file
 * position.
 */
#include "images/ScratchFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "foundation/failure/Failure.h"
#include "winsys/api/WinBase.h"
#include "winsys/api/WinsysPaths.h"

namespace {

int32_t gNextNumber = 1;

// The folder open for making files in it, when it is a folder of this user's that nobody
// else can enter; -1 otherwise. A symbolic link in its place is refused, never followed.
int OpenPrivateFolder(const std::string& folder) {
    std::string posix;
    if (folder.empty() || ResolveWin32Path(folder.c_str(), posix) != ERROR_SUCCESS) return -1;
    while (posix.size() > 1 && posix.back() == '/') posix.pop_back();
    // Trailing slashes had to go first, because with one left the system would follow a link
    // despite O_NOFOLLOW.
    const int fd = ::open(posix.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info;
    // The test is on the open descriptor, so it concerns the very folder that files are made in.
    // Mode 0700 passes, 0750 does not.
    if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

int32_t ScratchFile::NextNumber() {
    return gNextNumber;
}

void ScratchFile::SetNextNumber(int32_t number) {
    gNextNumber = number;
}

ScratchFile* ScratchFile::Create(const std::string& folder, const std::string& prefix) {
    const int folderFd = OpenPrivateFolder(folder);
    if (folderFd < 0) return nullptr;
    ScratchFile* file = nullptr;
    while (file == nullptr && gNextNumber <= kLastNumber) {
        // Counting before the attempt lets the loop end even when every name fails.
        const int32_t number = gNextNumber++;
        const std::string name = prefix + std::to_string(number);
        if (!IsValidWin32Name(name)) continue;
        int fd;
        do
            fd = ::openat(folderFd, name.c_str(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        while (fd < 0 && errno == EINTR);
        if (fd < 0) continue;
        // The folder is not empty here, since OpenPrivateFolder refuses that, so back() is valid.
        const bool separated = folder.back() == '\\' || folder.back() == '/';
        file = new ScratchFile(fd, folderFd, folder + (separated ? "" : "\\") + name, name, number);
    }
    // Without an object to own it, the folder descriptor must be closed here.
    if (file == nullptr) ::close(folderFd);
    return file;
}

ScratchFile::ScratchFile(int fd, int folderFd, std::string path, std::string name, int32_t number)
    : fd_(fd),
      folderFd_(folderFd),
      path_(std::move(path)),
      name_(std::move(name)),
      number_(number) {}

// The folder descriptor closes last because unlinkat still needs it.
ScratchFile::~ScratchFile() {
    ::close(fd_);
    ::unlinkat(folderFd_, name_.c_str(), 0);
    ::close(folderFd_);
}

void ScratchFile::Read(void* buffer, int32_t bytes, int64_t offset) const {
    auto* to = static_cast<char*>(buffer);
    int64_t done = 0;
    // A call may move fewer bytes than asked: after 1000 of 4096, the next asks for 3096 at offset
    // + 1000.
    while (done < bytes) {
        const ssize_t got = ::pread(fd_, to + done, static_cast<size_t>(bytes - done),
                                    static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // Zero means the file ended; bytes read before that stay in the buffer.
            RaiseFailure(got == 0 ? kFailStreamPastEnd : kFailIO, 0);
            return;
        }
        done += got;
    }
}

void ScratchFile::Write(const void* buffer, int32_t bytes, int64_t offset) {
    const auto* from = static_cast<const char*>(buffer);
    int64_t done = 0;
    while (done < bytes) {
        const ssize_t put = ::pwrite(fd_, from + done, static_cast<size_t>(bytes - done),
                                     static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR) continue;
        // Zero counts as failure too, or the loop could repeat without progress.
        if (put <= 0) {
            RaiseFailure(kFailIO, 0);
            return;
        }
        done += put;
    }
}
