/*
 * Implements file specifications with Win32 calls on a full path. Paths given as text pass through
 * MakeWin32FilePath, and changes of name through TakeName, before either reaches path_. Status,
 * disk and move calls use that Win32 path, while OpenStream maps it to a POSIX path and opens a
 * buffered stream there. The stream takes the open mode at that moment, so SetOpenMode has to come
 * first.
 */
#include "platform/files/Win32FileSpec.h"

#include <cstring>

#include "foundation/failure/Failure.h"
#include "foundation/files/FourCharCode.h"
#include "foundation/streams/RFileStream.h"
#include "platform/files/Win32Volumes.h"
#include "winsys/api/WinFiles.h"
#include "winsys/api/WinsysPaths.h"

namespace {

constexpr int32_t kWin32sNameLength = 8;
constexpr int32_t kNameLength = 250;
constexpr int kTemporaryNameTries = 100;
constexpr uint64_t kUnixEpochTicks = 116444736000000000ULL;

// A FILETIME counts ticks of 100 nanoseconds from 1601, ten million to the second, so the ticks up
// to 1970 are taken off first. 25000000 ticks past that point give 2. Earlier times give 0, which
// also keeps the unsigned subtraction from wrapping.
uint32_t SecondsOf(const FILETIME& time) {
    uint64_t ticks = (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    if (ticks <= kUnixEpochTicks) return 0;
    uint64_t seconds = (ticks - kUnixEpochTicks) / 10000000ULL;
    return seconds > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(seconds);
}

// Modes 0, 3 and 4 read and write, 2 only writes, and the rest only read. OpenStream tests the
// writable bit against the read-only attribute.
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

// The first code means that the file itself is not there, the second that a folder on the way to
// it is not.
bool IsMissing(uint32_t error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// A root such as "C:\" must keep its backslash, because "C:" alone means the current folder of
// that drive.
bool IsRoot(const std::string& path) {
    return path.size() == 3 && path[1] == ':' && path[2] == '\\';
}

// Whether the file grants the access, asked the way a later open would ask.
bool Grants(const char* path, DWORD access) {
    // OPEN_EXISTING keeps the probe from creating a file. Sharing both ways lets it succeed beside
    // other handles that share as well.
    HANDLE file = CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

// Reserves a free temporary name with the extension: the system makes its own name as a
// file only its owner can read, which then takes the extension by a rename that never
// replaces a file, so that nobody else can take the name or read what it will hold.
std::string ReserveTemporaryName(const std::string& extension) {
    char folder[MAX_PATH], name[MAX_PATH];
    DWORD length = GetTempPathA(sizeof folder, folder);
    // A length of the buffer size or more is the size needed, and the buffer then holds no usable
    // folder.
    if (length == 0 || length >= sizeof folder) return {};
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        // The zero asks the system to pick a free name and to create the file under it.
        if (GetTempFileNameA(folder, "", 0, name) == 0) return {};
        if (extension.empty()) return name;
        // The system's name ends in a three-letter extension. Cutting three characters keeps the
        // dot, so "1A2B.tmp" with "txt" becomes "1A2B.txt".
        std::string wanted(name, std::strlen(name) - 3);
        wanted += extension;
        bool fits = wanted.size() <= static_cast<size_t>(kFileSpecPathLimit);
        if (fits && MoveFileA(name, wanted.c_str())) return wanted;
        // Read before DeleteFileA, which may set an error of its own.
        DWORD error = GetLastError();
        DeleteFileA(name);
        // A name already taken is worth another try with a new one; any other failure would only
        // repeat.
        if (!fits || error != ERROR_ALREADY_EXISTS) return {};
    }
    return {};
}

}  // namespace

int16_t MakeWin32FilePath(const char* text, bool isFolder, std::string& path) {
    path.clear();
    if (text == nullptr) return kFailIO;
    // An empty text is valid and clears a spec. MoveTo, which needs a real target, refuses it
    // itself.
    if (text[0] == '\0') return kNoFailure;
    // Must come before the copy, as the buffer holds the limit and a final NUL. strnlen stops one
    // byte past the limit, however long the text is.
    if (strnlen(text, kFileSpecPathLimit + 1) > static_cast<size_t>(kFileSpecPathLimit))
        return kFailIO;
    // Separators first, so that a network path written with "/" is mapped too.
    char converted[kFileSpecPathLimit + 1];
    std::memcpy(converted, text, std::strlen(text) + 1);
    ConvertPathSeparators(converted);
    if (IsNetworkPath(converted)) {
        RString255 mapped;
        if (!MapNetworkPathToDrive(converted, mapped)) return kFailNetworkPath;
        mapped.CopyToNulTerminated(converted);
    }
    // The full path reduces doubled separators and resolves "." and "..", so that one
    // file has one path.
    char full[MAX_PATH];
    DWORD length = GetFullPathNameA(converted, sizeof full, full, nullptr);
    // When the buffer is too small the call answers the size it needs, so a length that large is a
    // failure as well.
    if (length == 0 || length >= sizeof full) return kFailIO;
    path = full;
    // The folder flag decides the ending: "C:\dir" becomes "C:\dir\" for a folder, and "C:\dir\"
    // becomes "C:\dir" for a file. The length is tested last because the added backslash counts
    // too.
    if (isFolder && path.back() != '\\') path += "\\";
    if (!isFolder && path.back() == '\\' && !IsRoot(path)) path.pop_back();
    return path.size() <= static_cast<size_t>(kFileSpecPathLimit) ? kNoFailure : kFailIO;
}

RWinFileSpec::~RWinFileSpec() {
    DropStream();
}

void RWinFileSpec::SetPath(const char* path, bool isFolder) {
    std::string full;
    // The code is passed on as it is, so a network path without a drive can be told from a bad
    // path. The old path stays on a failure.
    if (int16_t failure = MakeWin32FilePath(path, isFolder, full); failure != kNoFailure)
        return RaiseFailure(failure, 0);
    path_.AssignNulTerminated(full.c_str());
    isFolder_ = isFolder;
}

// Takes over the path and the folder flag; the stream and the open mode are not copied.
void RWinFileSpec::CopyFrom(const RFileSpec& other) {
    if (&other == this) return;
    RString255 path;
    other.GetPath(path);
    SetPath(path.GetBuffer(), other.IsFolder());
}

int32_t RWinFileSpec::GetMaxNameLength() {
    OSVERSIONINFOA version{};
    // The call needs the structure's size filled in. If it fails, the longer limit is the answer.
    version.dwOSVersionInfoSize = sizeof version;
    bool win32s = GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32s;
    return win32s ? kWin32sNameLength : kNameLength;
}

void RWinFileSpec::CloseStream() {
    if (stream_ == nullptr) return;
    RFileStream* stream = stream_;
    // Cleared first, and the stream is freed before the failure is raised again, so neither a
    // dangling pointer nor a leak remains.
    stream_ = nullptr;
    // Closing writes the buffer back and reports a failure, which deleting cannot.
    std::optional<CaughtFailure> failure = CatchFailure([&] { stream->Close(); });
    delete stream;
    if (failure) RaiseFailure(failure->code, failure->message);
}

void RWinFileSpec::DropStream() {
    delete stream_;
    stream_ = nullptr;
}

void RWinFileSpec::Create() {
    if (stream_ != nullptr) return;
    const char* path = path_.GetBuffer();
    if (path[0] == '\0') return RaiseFailure(kFailIO, 0);
    if (!isFolder_) {
        // CREATE_ALWAYS empties a file that is already there, so call this only where the old
        // content may go. With no sharing it fails while another handle is open on the file.
        HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return RaiseFailure(kFailIO, 0);
        CloseHandle(file);
        return;
    }
    if (CreateDirectoryA(path, nullptr)) return;
    // A folder that is already there is what was asked for.
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        RaiseFailure(kFailIO, 0);
}

void RWinFileSpec::Delete() {
    Status status;
    uint32_t error = ERROR_SUCCESS;
    // Only a missing file ends quietly. Another error, such as denied access, goes on to the
    // removal, which then raises the failure.
    if (path_.GetByteLength() == 0 || (!ReadStatus(status, error) && IsMissing(error))) return;
    DropStream();
    // A folder is removed only when empty; a file specification never removes a folder.
    BOOL deleted = isFolder_ ? RemoveDirectoryA(path_.GetBuffer()) : DeleteFileA(path_.GetBuffer());
    if (!deleted) RaiseFailure(kFailIO, 0);
}

void RWinFileSpec::OpenStream(int32_t bufferSize) {
    if (stream_ != nullptr) return;
    std::string posix;
    uint32_t mode = StreamModeOf(openMode_);
    // The stream works on the POSIX path, so the Win32 read-only attribute is tested here. A
    // missing file has no attributes and passes this test.
    DWORD attributes = GetFileAttributesA(path_.GetBuffer());
    bool readOnly =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (path_.GetByteLength() == 0 || ResolveWin32Path(path_.GetBuffer(), posix) != ERROR_SUCCESS ||
        ((mode & RStream::kWritable) != 0 && readOnly))
        return RaiseFailure(kFailIO, 0);
    RFileStream* stream = nullptr;
    // Whatever the stream raises becomes kFailIO, so callers see one code for an open that failed.
    if (CatchFailure([&] { stream = new RFileStream(posix.c_str(), mode, bufferSize, nullptr); }))
        return RaiseFailure(kFailIO, 0);
    if (stream == nullptr || stream->HasFailed()) {
        // Only reached when no frame caught the stream's own failure.
        delete stream;
        return RaiseFailure(kFailIO, 0);
    }
    stream_ = stream;
}

// Fills status only when it answers true and error only when it answers false; a caller must not
// read the other one.
bool RWinFileSpec::ReadStatus(Status& status, uint32_t& error) const {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path_.GetBuffer(), GetFileExInfoStandard, &data)) {
        error = GetLastError();
        return false;
    }
    // Joins the two 32-bit halves: high 1 and low 0 are 4294967296 bytes, which both size queries
    // refuse.
    status.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    status.creation = SecondsOf(data.ftCreationTime);
    status.modification = SecondsOf(data.ftLastWriteTime);
    return true;
}

// A folder counts as existing too. Any error answers false, so false can also mean that the status
// could not be read.
bool RWinFileSpec::Exists() {
    Status status;
    uint32_t error;
    return path_.GetByteLength() > 0 && ReadStatus(status, error);
}

// 0 stands for no path, for an unreadable status and for a time up to 1970 alike.
uint32_t RWinFileSpec::GetCreationTime() {
    Status status;
    uint32_t error;
    return path_.GetByteLength() > 0 && ReadStatus(status, error) ? status.creation : 0;
}

uint32_t RWinFileSpec::GetModificationTime() {
    Status status;
    uint32_t error;
    return path_.GetByteLength() > 0 && ReadStatus(status, error) ? status.modification : 0;
}

void RWinFileSpec::GetFileSize(int32_t& size) {
    Status status;
    uint32_t error;
    size = 0;
    // A size beyond 32 bits is a failure, not a wrong number.
    if (path_.GetByteLength() == 0 || !ReadStatus(status, error) || status.size > INT32_MAX)
        return RaiseFailure(kFailIO, 0);
    size = static_cast<int32_t>(status.size);
}

void RWinFileSpec::GetFileSize2(int32_t& size) {
    // Zeroed because a failed ReadStatus leaves it alone. A missing file thus gives size 0 without
    // a failure, unlike in GetFileSize.
    Status status{};
    uint32_t error;
    size = 0;
    if (path_.GetByteLength() == 0) return RaiseFailure(kFailIO, 0);
    ReadStatus(status, error);
    if (status.size > INT32_MAX) return RaiseFailure(kFailIO, 0);
    size = static_cast<int32_t>(status.size);
}

void RWinFileSpec::GetStreamPosition(int32_t& position) {
    // With no stream open the caller's variable keeps its value.
    if (stream_ != nullptr) position = stream_->GetPosition();
}

void RWinFileSpec::GetTemporaryName(RString& path) {
    std::string name = path_.GetByteLength() > 0 ? Name() : std::string();
    size_t dot = name.rfind('.');
    // Taken without its dot, as the reservation expects: "C:\a\report.txt" gives "txt". The file
    // exists on disk once the name is handed out, so the taker has to remove it.
    std::string extension = dot != std::string::npos ? name.substr(dot + 1) : std::string();
    std::string reserved = ReserveTemporaryName(extension);
    if (reserved.empty() || reserved.size() > static_cast<size_t>(kFileSpecPathLimit))
        return RaiseFailure(kFailIO, 0);
    path.AssignNulTerminated(reserved.c_str());
}

size_t RWinFileSpec::NameEnd() const {
    size_t length = static_cast<size_t>(path_.GetByteLength());
    // The root "C:\" ends at 3 and NameStart gives 3 as well, so its name is empty and TakeName
    // refuses to change it.
    if (IsRoot(path_.GetBuffer())) return length;
    return isFolder_ && length > 0 && path_.GetBuffer()[length - 1] == '\\' ? length - 1 : length;
}

// For the folder "C:\dir\" the name ends at 6, and the walk back stops at 3, behind the first
// backslash. The name is "dir".
size_t RWinFileSpec::NameStart() const {
    const char* path = path_.GetBuffer();
    size_t start = NameEnd();
    while (start > 0 && path[start - 1] != '\\') --start;
    return start;
}

std::string RWinFileSpec::Name() const {
    return std::string(path_.GetBuffer() + NameStart(), path_.GetBuffer() + NameEnd());
}

void RWinFileSpec::GetName(RString& name) const {
    name.AssignNulTerminated(Name().c_str());
}

void RWinFileSpec::GetFolderPath(RString& path) const {
    // The containing folder, also of a folder: its own final "\" is not the one.
    path.AssignBytes(path_.GetBuffer(), static_cast<int32_t>(NameStart()));
}

// The last dot decides: "a.tar.gz" gives "a.tar". A name without a dot stays whole.
void RWinFileSpec::GetNameWithoutExtension(RString& name) const {
    std::string own = Name();
    name.AssignNulTerminated(own.substr(0, own.rfind('.')).c_str());
}

void RWinFileSpec::TakeName(const std::string& name) {
    // All checks come before path_ changes, so a refused name leaves the spec as it was. Nothing
    // on disk is renamed.
    if (path_.GetByteLength() == 0 || NameStart() == NameEnd() || !IsValidWin32Name(name))
        return RaiseFailure(kFailIO, 0);
    std::string path(path_.GetBuffer(), NameStart());
    path += name;
    if (isFolder_) path += "\\";
    if (path.size() > static_cast<size_t>(kFileSpecPathLimit)) return RaiseFailure(kFailIO, 0);
    path_.AssignNulTerminated(path.c_str());
}

void RWinFileSpec::SetNameKeepExtension(const char* name) {
    std::string own = Name();
    size_t dot = own.rfind('.');
    // On "a.txt", "b" gives "b.txt". An extension in the given name stays in front of the old one.
    TakeName(name + (dot != std::string::npos ? own.substr(dot) : std::string()));
}

void RWinFileSpec::SetExtension(const char* extension) {
    std::string own = Name();
    // Only the last extension is replaced: "DTA" turns "a.tar.gz" into "a.tar.DTA".
    TakeName(own.substr(0, own.rfind('.')) + "." + extension);
}

void RWinFileSpec::GetExtensionCode(uint32_t& code) const {
    code = ExtensionCodeOfName(Name().c_str());
}

void RWinFileSpec::SetExtensionCode(uint32_t code) {
    char extension[4];
    FourCharCodeToText(code, extension);
    SetExtension(extension);
}

// Takes "C:\" from "C:\a\b" and answers an empty text for a path without a drive letter.
std::string RWinFileSpec::VolumeRoot() const {
    const char* path = path_.GetBuffer();
    return path_.GetByteLength() >= 3 && path[1] == ':' ? std::string(path, 3) : std::string();
}

void RWinFileSpec::QueryDisk(uint32_t& sectorsPerCluster, uint32_t& bytesPerSector,
                             uint32_t& freeClusters) const {
    DWORD total;
    if (!GetDiskFreeSpaceA(VolumeRoot().c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters,
                           &total))
        RaiseFailure(kFailVolumeQuery, 0);
}

void RWinFileSpec::GetSectorSize(uint32_t& bytes) {
    uint32_t sectorsPerCluster = 0, freeClusters = 0;
    bytes = 0;
    QueryDisk(sectorsPerCluster, bytes, freeClusters);
}

// The system counts free space in clusters, so 8 sectors per cluster and 1000 free clusters make
// 8000 sectors. The product is formed in 64 bits: 64 times 100000000 is already beyond 32.
void RWinFileSpec::GetFreeSectors(uint32_t& sectors) {
    uint32_t sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0;
    sectors = 0;
    QueryDisk(sectorsPerCluster, bytesPerSector, freeClusters);
    // A large disk saturates rather than wrapping to a small number.
    uint64_t product = static_cast<uint64_t>(sectorsPerCluster) * freeClusters;
    sectors = product > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(product);
}

// Compares full path texts, not the files behind them, so a short name and the long name of one
// file count as different.
bool RWinFileSpec::IsSameFile(const RFileSpec& other) const {
    RString255 path;
    other.GetPath(path);
    return StringsEqual(path, path_);
}

void RWinFileSpec::MoveTo(const char* path) {
    if (path_.GetByteLength() == 0) return RaiseFailure(kFailIO, 0);
    std::string target;
    int16_t failure = MakeWin32FilePath(path, isFolder_, target);
    // An empty target comes back without a failure code, so it is given kFailIO here.
    if (failure != kNoFailure || target.empty())
        return RaiseFailure(failure != kNoFailure ? failure : int16_t{kFailIO}, 0);
    // A bad target has already returned with the stream still open. Closing before the move writes
    // the buffered bytes out and lets go of the file.
    CloseStream();
    // Never over an existing file: MoveFileA refuses that.
    if (!MoveFileA(path_.GetBuffer(), target.c_str())) return RaiseFailure(kFailIO, 0);
    path_.AssignNulTerminated(target.c_str());
}

void RWinFileSpec::SetOpenMode(int32_t mode) {
    const char* path = path_.GetBuffer();
    DWORD attributes = path[0] != '\0' ? GetFileAttributesA(path) : INVALID_FILE_ATTRIBUTES;
    bool isFile =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    // A folder, a missing file or a mode outside 1 to 4 skips the probe, so trouble with a missing
    // file shows up in OpenStream.
    if (mode >= 1 && mode <= 4 && isFile) {
        DWORD access = mode == 1   ? GENERIC_READ
                       : mode == 2 ? GENERIC_WRITE
                                   : GENERIC_READ | GENERIC_WRITE;
        // The old mode stays when access is refused. A stream already open keeps the mode it was
        // opened with.
        if (!Grants(path, access)) return RaiseFailure(kFailFileAccess, 0);
    }
    openMode_ = mode;
}

// The caller owns the answer, which names the same place with the extension DTA: "C:\a\x.txt"
// gives "C:\a\x.DTA". No file is created.
RFileSpec* RWinFileSpec::NewResourceFileSpec() const {
    auto* file = new RWinFileSpec;
    if (std::optional<CaughtFailure> failure = CatchFailure([&] {
            file->CopyFrom(*this);
            file->SetExtension("DTA");
        })) {
        // Freed before the raise, since nothing after a raise that throws is run; the null is for
        // a raise that comes back.
        delete file;
        RaiseFailure(failure->code, failure->message);
        return nullptr;
    }
    return file;
}
