/*
 * Implements file specifications with POSIX calls around one normalised path, a folder flag, an
 * open mode and at most one stream. SetPath, TakeName and MoveTo replace the path after their
 * checks have passed, and the name queries cut it at offsets worked out on demand. The open mode
 * is read when OpenStream makes the stream, so it has to be set before that. Methods return right
 * after raising a failure, so that nothing below runs even if the raise comes back.
 */
#include "platform/files/PosixFileSpec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "foundation/failure/Failure.h"
#include "foundation/files/FourCharCode.h"
#include "foundation/streams/PlatformFile.h"
#include "foundation/streams/RFileStream.h"
#include "platform/files/PosixPaths.h"

namespace {

// Out-of-range times stick at the ends instead of wrapping to a believable wrong date: -1 gives 0,
// and 4294967296 gives 4294967295.
uint32_t ClampSeconds(int64_t seconds) {
    if (seconds < 0) return 0;
    return seconds > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(seconds);
}

// Mode 2 writes only, while 0, 3 and 4 read and write. Mode 1 and unknown values fall back to
// reading, so an odd mode cannot change a file.
uint32_t StreamModeOf(int32_t openMode) {
    switch (openMode) {
        case 2:
            return RStream::kWritable;
        case 0:
        case 3:
        case 4:
            return RStream::kReadable | RStream::kWritable;
        default:
            return RStream::kReadable;
    }
}

// For root, access() grants writing even on a file of mode 0444. The test of the bits still
// refuses it, as 0444 & 0222 is 0.
bool Grants(const char* path, const struct stat& info, int access, mode_t bits) {
    // The permission bits stand for the read-only attribute, which holds for every user.
    return ::access(path, access) == 0 && (info.st_mode & bits) != 0;
}

std::string TemporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    // A relative TMPDIR is passed over, because the temporary name handed out must be an absolute
    // path.
    if (folder != nullptr && folder[0] == '/') return folder;
    return "/tmp";
}

}  // namespace

// A caller that must know whether the last bytes were written calls CloseStream before this.
RPosixFileSpec::~RPosixFileSpec() {
    DropStream();
}

void RPosixFileSpec::SetPath(const char* path, bool isFolder) {
    std::string normalized;
    // An empty text passes and clears the path. On a failure the old path and folder flag stay.
    if (path == nullptr || !NormalizePosixPath(path, isFolder, normalized))
        return RaiseFailure(kFailIO, 0);
    path_.AssignNulTerminated(normalized.c_str());
    isFolder_ = isFolder;
}

// Takes over the path and the folder flag; the stream, the open mode and the creator code stay as
// they were.
void RPosixFileSpec::CopyFrom(const RFileSpec& other) {
    if (&other == this) return;
    RString255 path;
    other.GetPath(path);
    SetPath(path.GetBuffer(), other.IsFolder());
}

int32_t RPosixFileSpec::GetMaxNameLength() {
    return NAME_MAX;
}

void RPosixFileSpec::CloseStream() {
    if (stream_ == nullptr) return;
    RFileStream* stream = stream_;
    // Cleared before closing, so that a failure leaving this method does not leave the field
    // pointing at a deleted stream.
    stream_ = nullptr;
    CatchFrame frame;
    try {
        // Closing writes the buffer back and reports a failure, which deleting cannot.
        stream->Close();
    } catch (const FailureException& failure) {
        delete stream;
        return RaiseFailure(failure.code, failure.message);
    }
    delete stream;
}

void RPosixFileSpec::DropStream() {
    delete stream_;
    stream_ = nullptr;
}

void RPosixFileSpec::Create() {
    if (stream_ != nullptr) return;
    const char* path = path_.GetBuffer();
    if (path[0] == '\0') return RaiseFailure(kFailIO, 0);
    if (!isFolder_) {
        if (CreateEmptyFile(path) != kNoFailure) RaiseFailure(kFailIO, 0);
        return;
    }
    struct stat info;
    bool made = ::mkdir(path, 0777) == 0;
    // errno is tested before stat can change it. A folder already there is accepted, also through
    // a link, but a plain file of that name is a failure.
    if (!made && !(errno == EEXIST && ::stat(path, &info) == 0 && S_ISDIR(info.st_mode)))
        RaiseFailure(kFailIO, 0);
}

void RPosixFileSpec::Delete() {
    const char* path = path_.GetBuffer();
    struct stat info;
    if (path[0] == '\0') return;
    // A missing file counts as deleted. lstat looks at the link itself, so a link whose target is
    // gone is still found and removed. Other errors go on to the removal, which reports them.
    if (::lstat(path, &info) != 0 && (errno == ENOENT || errno == ENOTDIR)) return;
    DropStream();
    // A folder is removed only when empty; a file specification never removes a folder.
    int result = isFolder_ ? ::rmdir(path) : ::unlink(path);
    if (result != 0) RaiseFailure(kFailIO, 0);
}

void RPosixFileSpec::OpenStream(int32_t bufferSize) {
    // A second call keeps the open stream with its mode and buffer size. Close it first to make a
    // new mode count.
    if (stream_ != nullptr) return;
    if (path_.GetByteLength() == 0) return RaiseFailure(kFailIO, 0);
    auto* stream = new RFileStream(path_.GetBuffer(), StreamModeOf(openMode_), bufferSize, nullptr);
    if (stream == nullptr) return RaiseFailure(kFailIO, 0);
    if (stream->HasFailed()) {
        // Only reached when no frame caught the stream's own failure.
        delete stream;
        return RaiseFailure(kFailIO, 0);
    }
    stream_ = stream;
}

// stat follows links, so a link to a missing target answers false here although Delete would still
// remove it.
bool RPosixFileSpec::Exists() {
    struct stat info;
    return path_.GetByteLength() > 0 && ::stat(path_.GetBuffer(), &info) == 0;
}

uint32_t RPosixFileSpec::GetCreationTime() {
    struct statx info;
    // Not every file system records a birth time. The kernel then leaves STATX_BTIME out of the
    // returned mask, and the answer is 0 instead of a meaningless field.
    if (path_.GetByteLength() == 0 ||
        ::statx(AT_FDCWD, path_.GetBuffer(), 0, STATX_BTIME, &info) != 0 ||
        (info.stx_mask & STATX_BTIME) == 0)
        return 0;
    return ClampSeconds(info.stx_btime.tv_sec);
}

uint32_t RPosixFileSpec::GetModificationTime() {
    struct stat info;
    if (path_.GetByteLength() == 0 || ::stat(path_.GetBuffer(), &info) != 0) return 0;
    return ClampSeconds(info.st_mtime);
}

void RPosixFileSpec::GetFileSize(int32_t& size) {
    struct stat info;
    size = 0;
    // The largest size handed back is 2147483647; one byte more is a failure and leaves the size
    // at 0.
    if (path_.GetByteLength() == 0 || ::stat(path_.GetBuffer(), &info) != 0 ||
        info.st_size > INT32_MAX)
        return RaiseFailure(kFailIO, 0);
    size = static_cast<int32_t>(info.st_size);
}

// Differs from GetFileSize in one case: when the status cannot be read, the size is 0 and no
// failure is raised.
void RPosixFileSpec::GetFileSize2(int32_t& size) {
    struct stat info;
    size = 0;
    if (path_.GetByteLength() == 0) return RaiseFailure(kFailIO, 0);
    if (::stat(path_.GetBuffer(), &info) != 0) return;
    if (info.st_size > INT32_MAX) return RaiseFailure(kFailIO, 0);
    size = static_cast<int32_t>(info.st_size);
}

void RPosixFileSpec::GetStreamPosition(int32_t& position) {
    // Without a stream the caller's variable is left untouched, so it needs a value beforehand.
    if (stream_ != nullptr) position = stream_->GetPosition();
}

void RPosixFileSpec::GetTemporaryName(RString& path) {
    std::string name = path_.GetByteLength() > 0 ? Name() : std::string();
    size_t dot = name.rfind('.');
    std::string suffix = dot != std::string::npos ? name.substr(dot) : std::string();
    // The spec's own extension is kept. For "/a/report.txt" and no TMPDIR the pattern is
    // "/tmp/XXXXXX.txt"; mkstemps fills in the six X's and needs the suffix length, here 4, to
    // find them.
    std::string pattern = TemporaryFolder() + "/XXXXXX" + suffix;
    if (pattern.size() > static_cast<size_t>(kFileSpecPathLimit)) return RaiseFailure(kFailIO, 0);
    // The file is made at once, so that the name stays free for its taker.
    int fd = ::mkstemps(pattern.data(), static_cast<int>(suffix.size()));
    if (fd < 0) return RaiseFailure(kFailIO, 0);
    ::close(fd);
    path.AssignNulTerminated(pattern.c_str());
}

void RPosixFileSpec::GetFullPath(RString& path) const {
    path.Assign(path_);
}

void RPosixFileSpec::GetPath(RString& path) const {
    path.Assign(path_);
}

// The folder "/a/b/" has length 5 and its name ends at 4. The root "/" keeps its length of 1.
size_t RPosixFileSpec::NameEnd() const {
    size_t length = static_cast<size_t>(path_.GetByteLength());
    return isFolder_ && length > 1 && path_.GetBuffer()[length - 1] == '/' ? length - 1 : length;
}

// Walks back from the name's end to the '/' before it. "/a/b/" gives 3, so the name is "b"; the
// root gives 1, the same as its end, so its name is empty.
size_t RPosixFileSpec::NameStart() const {
    const char* path = path_.GetBuffer();
    size_t start = NameEnd();
    while (start > 0 && path[start - 1] != '/') --start;
    return start;
}

std::string RPosixFileSpec::Name() const {
    return std::string(path_.GetBuffer() + NameStart(), path_.GetBuffer() + NameEnd());
}

void RPosixFileSpec::GetName(RString& name) const {
    name.AssignNulTerminated(Name().c_str());
}

void RPosixFileSpec::GetFolderPath(RString& path) const {
    // The containing folder, also of a folder: its own final '/' is not the one.
    path.AssignBytes(path_.GetBuffer(), static_cast<int32_t>(NameStart()));
}

// Cuts at the last dot: "a.tar.gz" gives "a.tar" and ".profile" gives an empty name. Without a
// dot, rfind answers npos and substr keeps the whole name.
void RPosixFileSpec::GetNameWithoutExtension(RString& name) const {
    std::string own = Name();
    name.AssignNulTerminated(own.substr(0, own.rfind('.')).c_str());
}

void RPosixFileSpec::TakeName(const std::string& name) {
    // The root and an empty path have no last component to replace. This changes the held path
    // alone; MoveTo is what renames on disk.
    if (path_.GetByteLength() == 0 || NameStart() == NameEnd() || !IsValidPathComponent(name))
        return RaiseFailure(kFailIO, 0);
    std::string path(path_.GetBuffer(), NameStart());
    path += name;
    if (isFolder_) path += "/";
    if (path.size() > static_cast<size_t>(kFileSpecPathLimit)) return RaiseFailure(kFailIO, 0);
    path_.AssignNulTerminated(path.c_str());
}

void RPosixFileSpec::SetNameKeepExtension(const char* name) {
    std::string own = Name();
    size_t dot = own.rfind('.');
    // The old extension is appended to whatever is given: on "a.txt", "b" gives "b.txt" and
    // "b.doc" gives "b.doc.txt".
    TakeName(name + (dot != std::string::npos ? own.substr(dot) : std::string()));
}

// The extension comes without its dot: "DTA" turns "a.txt" into "a.DTA", and a name without a dot
// gains one.
void RPosixFileSpec::SetExtension(const char* extension) {
    std::string own = Name();
    TakeName(own.substr(0, own.rfind('.')) + "." + extension);
}

void RPosixFileSpec::GetExtensionCode(uint32_t& code) const {
    code = ExtensionCodeOfName(Name().c_str());
}

void RPosixFileSpec::SetExtensionCode(uint32_t code) {
    char extension[4];
    FourCharCodeToText(code, extension);
    SetExtension(extension);
}

void RPosixFileSpec::GetSectorSize(uint32_t& bytes) {
    struct statvfs info;
    bytes = 0;
    if (path_.GetByteLength() == 0 || !VolumeStatus(info)) return RaiseFailure(kFailVolumeQuery, 0);
    // statvfs counts free blocks in units of f_frsize, so this is the size to multiply
    // GetFreeSectors by: 1000 sectors of 4096 are 4096000 bytes.
    bytes = static_cast<uint32_t>(info.f_frsize != 0 ? info.f_frsize : info.f_bsize);
}

void RPosixFileSpec::GetFreeSectors(uint32_t& sectors) {
    struct statvfs info;
    sectors = 0;
    if (path_.GetByteLength() == 0 || !VolumeStatus(info)) return RaiseFailure(kFailVolumeQuery, 0);
    // f_bavail leaves out the blocks kept back for privileged users. A count beyond 32 bits sticks
    // at the maximum.
    sectors = info.f_bavail > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(info.f_bavail);
}

bool RPosixFileSpec::VolumeStatus(struct statvfs& info) const {
    // A file that does not exist yet lies on its folder's volume.
    if (::statvfs(path_.GetBuffer(), &info) == 0) return true;
    // Goes up one level and no further: for "/data/new/x" it asks about "/data/new/", and fails
    // when that is missing too.
    std::string folder(path_.GetBuffer(), NameStart());
    return !folder.empty() && ::statvfs(folder.c_str(), &info) == 0;
}

// Compares the held path texts without looking at the disk, so a link and its target count as
// different files.
bool RPosixFileSpec::IsSameFile(const RFileSpec& other) const {
    RString255 path;
    other.GetPath(path);
    return StringsEqual(path, path_);
}

void RPosixFileSpec::MoveTo(const char* path) {
    std::string target;
    if (path_.GetByteLength() == 0 || path == nullptr ||
        !NormalizePosixPath(path, isFolder_, target) || target.empty())
        return RaiseFailure(kFailIO, 0);
    // Closed after the target has been checked, so a bad target leaves the stream open, and before
    // the rename, so the buffered bytes are written while the old path still holds.
    CloseStream();
    // A move never replaces what already lies at the new path.
    int result =
        ::renameat2(AT_FDCWD, path_.GetBuffer(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    // EINVAL is the answer of a file system that does not support RENAME_NOREPLACE. Plain rename
    // would replace a file silently, so lstat first looks for anything at the target, even a
    // dangling link.
    if (result != 0 && errno == EINVAL) {
        struct stat info;
        result = ::lstat(target.c_str(), &info) == 0
                     ? -1
                     : std::rename(path_.GetBuffer(), target.c_str());
    }
    // A target on another file system ends here, as a rename does not copy between them. The held
    // path then still names the old place.
    if (result != 0) return RaiseFailure(kFailIO, 0);
    path_.AssignNulTerminated(target.c_str());
}

void RPosixFileSpec::SetOpenMode(int32_t mode) {
    struct stat info;
    const char* path = path_.GetBuffer();
    // A missing file, an empty path or a mode outside 1 to 4 is taken unchecked. A refused mode
    // leaves the old one in force.
    if (mode >= 1 && mode <= 4 && path[0] != '\0' && ::stat(path, &info) == 0) {
        bool read = mode != 2, write = mode != 1;
        if ((read && !Grants(path, info, R_OK, 0444)) || (write && !Grants(path, info, W_OK, 0222)))
            return RaiseFailure(kFailFileAccess, 0);
    }
    openMode_ = mode;
}

// The caller owns the answer. For "/a/x.txt" it holds "/a/x.DTA" and starts with the default open
// mode; no file is made on disk.
RFileSpec* RPosixFileSpec::NewResourceFileSpec() const {
    auto* file = new RPosixFileSpec;
    CatchFrame frame;
    try {
        file->CopyFrom(*this);
        file->SetExtension("DTA");
    } catch (const FailureException& failure) {
        delete file;
        RaiseFailure(failure.code, failure.message);
        return nullptr;
    }
    return file;
}
