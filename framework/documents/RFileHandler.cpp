#include "framework/documents/RFileHandler.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "foundation/failure/Failure.h"
#include "foundation/files/FileTypes.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/streams/RFileStream.h"
#include "framework/application/RApplication.h"
#include "framework/documents/DocumentCodes.h"
#include "framework/documents/RFileDocument.h"
#include "winsys/api/WinFiles.h"
#include "winsys/api/WinsysPaths.h"

namespace {

constexpr int kTempNameTries = 100;

std::string PosixPathOf(const RString& path) {
    std::string posix;
    if (ResolveWin32Path(path.GetBuffer(), posix) != 0 || posix.empty()) RaiseFailure(kFailIO, 0);
    return posix;
}

// Creates the file only when no file of that name exists; false when one does.
bool CreateExclusively(const std::string& posix, const std::string& permissionsFrom) {
    struct stat target {};
    const bool hasTarget = stat(permissionsFrom.c_str(), &target) == 0;
    const int fd = open(posix.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST) return false;
        RaiseFailure(kFailIO, 0);
    }
    const bool permitted = !hasTarget || fchmod(fd, target.st_mode & 07777) == 0;
    close(fd);
    if (!permitted) {
        unlink(posix.c_str());
        RaiseFailure(kFailIO, 0);
    }
    return true;
}

// Puts the new file's bytes on the disk before it replaces anything.
void SyncToDisk(const std::string& posix) {
    const int fd = open(posix.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && fsync(fd) == 0;
    if (fd >= 0) close(fd);
    if (!synced) RaiseFailure(kFailIO, 0);
}

void SyncFolder(const std::string& posix) {
    const std::string folder = posix.substr(0, posix.rfind('/') + 1);
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

bool HasSeparator(const RString& name) {
    const std::string_view text(name.GetBuffer(), static_cast<size_t>(name.GetByteLength()));
    return text.find_first_of("\\/:") != std::string_view::npos;
}

}  // namespace

RFileHandler::RFileHandler(RFileDocument* document, RFileSpec* file)
    : document_(document), file_(file) {}

RFileHandler::~RFileHandler() {
    delete file_;
}

bool RFileHandler::FileMatches(RFileSpec* file) {
    return hasFile_ && file_ != nullptr && file != nullptr && file_->IsSameFile(*file);
}

void RFileHandler::ReadFile(uint32_t type, int32_t mode) {
    if (file_ == nullptr) return;
    type = RFileDocument::ResolveType(file_, type);
    if (document_->WritesWholeFile(1, type)) {
        document_->ReadWholeDocument(file_, type);
        hasFile_ = true;
        return;
    }
    if (std::optional<CaughtFailure> failure = CatchFailure([&] {
            file_->SetOpenMode(RFileSpec::kOpenRead);
            file_->OpenStream(kBufferSize);
            hasFile_ = true;
            ReadDocumentData(type, mode);
        })) {
        CatchFailure([&] { file_->CloseStream(); });
        return RaiseFailure(failure->code, failure->message);
    }
    file_->CloseStream();
}

void RFileHandler::ReadDocumentData(uint32_t type, int32_t mode) {
    document_->ReadPageSetup(*FailIfNull(file_->GetReadStream()), type, mode);
}

void RFileHandler::WriteDocumentData(RFileSpec* file, uint32_t type, bool copy) {
    document_->WriteDocument(file, type, copy);
}

void RFileHandler::BeforeWrite(RFileSpec* file, int32_t command, bool copy, uint32_t type) {
    document_->BeforeWrite(file, command, copy, type);
}

int32_t RFileHandler::EstimateSize(uint32_t type) {
    return document_->EstimateSize(type);
}

void RFileHandler::CloseFile() {
    if (file_ != nullptr) file_->CloseStream();
}

void RFileHandler::MakeTempFileName(RFileSpec* target, RString& path) {
    RString255 targetPath;
    target->GetPath(targetPath);
    RString255 name;
    target->GetName(name);
    RString255 folder;
    target->GetFolderPath(folder);
    std::string base(name.GetBuffer(), static_cast<size_t>(name.GetByteLength()));
    if (const size_t dot = base.rfind('.'); dot != std::string::npos && dot > 0) base.resize(dot);
    // Room for the number and the extension.
    const int32_t room = target->GetMaxNameLength() - 8;
    if (room > 0 && base.size() > static_cast<size_t>(room)) base.resize(static_cast<size_t>(room));
    const std::string targetPosix = PosixPathOf(targetPath);
    for (int n = 0; n < kTempNameTries; ++n) {
        const std::string candidate = base + (n == 0 ? "" : "~" + std::to_string(n)) + ".tmp";
        if (strcasecmp(candidate.c_str(), name.GetBuffer()) == 0) continue;
        RString255 full;
        full.Assign(folder);
        RString255 tail;
        tail.AssignNulTerminated(candidate.c_str());
        full.Append(tail);
        if (full.GetByteLength() != folder.GetByteLength() + tail.GetByteLength())
            return RaiseFailure(kFailIO, 0);
        if (!CreateExclusively(PosixPathOf(full), targetPosix)) continue;
        path.Assign(full);
        return;
    }
    RaiseFailure(kFailIO, 0);
}

bool RFileHandler::AskSaveFile(int32_t command, RFileSpec* file, PointerList* types,
                               uint32_t* type) {
    RApplication* application = FailIfNull(GetApplication());
    if (!application->ChooseFileToSave(command, file, types, type, document_)) return false;
    if (RDocument* other = application->FindDocumentForFile(file))
        other->CheckSameType(command, document_);
    return true;
}

bool RFileHandler::ChooseDirectWrite(RFileSpec* file, uint32_t type) {
    uint32_t sectors = 0;
    uint32_t sectorSize = 0;
    file->GetFreeSectors(sectors);
    file->GetSectorSize(sectorSize);
    const bool directByMode = saveMode_ >= 2;
    if (sectorSize == 0) return directByMode;
    const uint64_t free = sectors > 0 ? sectors - 1u : 0u;
    const int32_t estimate = EstimateSize(type);
    const uint64_t bytes = estimate > 0 ? static_cast<uint64_t>(estimate) : 0u;
    const uint64_t needed = (bytes + sectorSize - 1) / sectorSize;
    if (free >= needed) return directByMode;
    int32_t size = 0;
    if (file->Exists()) file->GetFileSize(size);
    const uint64_t old =
        size > 0 ? (static_cast<uint64_t>(size) + sectorSize - 1) / sectorSize : 0u;
    if (free + old < needed || saveMode_ == 0) RaiseFailure(kFailDiskFull, 0);
    if (saveMode_ == 1 || saveMode_ == 3) {
        RString255 name;
        file->GetName(name);
        const std::string_view text(name.GetBuffer(), static_cast<size_t>(name.GetByteLength()));
        if (ShowDocumentAlert(kSpaceAlert, text) != 1) RaiseSilentCancel();
    }
    return true;
}

void RFileHandler::Save(int32_t command, bool askForFile, bool checkFile, bool copy) {
    RApplication* application = FailIfNull(GetApplication());
    auto* types = new PointerList;
    RFileSpec* file = nullptr;
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        uint32_t type = 0;
        document_->GetFileTypes(command, types, &type);
        file = document_->MakeFileSpec(command);
        if (askForFile) {
            if (file_ != nullptr) file->CopyFrom(*file_);
            RString255 title;
            document_->GetTitle(title);
            file->SetNameKeepExtension(title.GetBuffer());
            if (!AskSaveFile(command, file, types, &type)) return RaiseSilentCancel();
        } else {
            file->CopyFrom(*FailIfNull(file_));
            file->GetFileType(type);
        }
        FreeFileTypeList(types);
        types = nullptr;
        document_->SetDefaultFileType(command, type);
        file->SetOpenMode(RFileSpec::kOpenReadWrite);
        BeforeWrite(file, command, copy, type);
        copy = copy || document_->SavesAsCopy(command, type);
        if (ChooseDirectWrite(file, type))
            WriteDirect(command, copy, checkFile, file, type);
        else
            WriteThroughTempFile(command, copy, checkFile, file, type);
        uint32_t written = 0;
        file->GetFileType(written);
        if ((written >> 8) == (type >> 8) && !copy) {
            if (file_ == nullptr) file_ = document_->MakeFileSpec(command);
            file_->CopyFrom(*file);
            RString255 name;
            file->GetName(name);
            document_->DocumentSaved(name);
            hasFile_ = true;
        }
        if (document_->AddsToRecentFiles(command, type)) {
            RFileSpec* recent = document_->MakeFileSpec(command);
            recent->CopyFrom(*file);
            application->AddRecentFile(recent, type);
        }
    });
    delete file;
    if (types != nullptr) FreeFileTypeList(types);
    if (!failure) return;
    // A cancellation stays silent.
    if (failure->message == kSilentCancelMessage)
        return RaiseFailure(failure->code, failure->message);
    const int32_t message = !askForFile ? kSaveFailedMessage
                            : copy      ? kSaveCopyFailedMessage
                                        : kSaveAsFailedMessage;
    RaiseFailure(failure->code, message);
}

void RFileHandler::WriteDirect(int32_t, bool copy, bool, RFileSpec* file, uint32_t type) {
    WriteReplacing(copy, file, type);
}

void RFileHandler::WriteThroughTempFile(int32_t, bool copy, bool, RFileSpec* file, uint32_t type) {
    WriteReplacing(copy, file, type);
}

void RFileHandler::WriteReplacing(bool copy, RFileSpec* file, uint32_t type) {
    RString255 target;
    file->GetPath(target);
    RString255 temporary;
    MakeTempFileName(file, temporary);
    const std::string temporaryPosix = PosixPathOf(temporary);
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        file->SetPath(temporary.GetBuffer(), false);
        if (!document_->WritesWholeFile(0, type)) {
            file->SetOpenMode(RFileSpec::kOpenReadWrite);
            file->OpenStream(kBufferSize);
        }
        WriteDocumentData(file, type, copy);
        file->CloseStream();
        SyncToDisk(temporaryPosix);
        if (!copy) CloseFile();
        document_->AfterWrite(file, type, copy);
        const std::string targetPosix = PosixPathOf(target);
        if (std::rename(temporaryPosix.c_str(), targetPosix.c_str()) != 0) RaiseFailure(kFailIO, 0);
        SyncFolder(targetPosix);
    });
    if (failure) {
        CatchFailure([&] { file->CloseStream(); });
        unlink(temporaryPosix.c_str());
    }
    file->SetPath(target.GetBuffer(), false);
    if (failure) RaiseFailure(failure->code, failure->message);
}

void RFileHandler::SetFileSpec(RFileSpec* file) {
    if (file == file_) return;
    delete file_;
    file_ = file;
    hasFile_ = false;
}

void RFileHandler::GetFullPath(RString& path) {
    if (file_ != nullptr)
        file_->GetFullPath(path);
    else
        path.AssignNulTerminated("");
}

void RFileHandler::SetFileName(const RString& name) {
    if (file_ == nullptr) return;
    if (HasSeparator(name)) return RaiseFailure(kFailIO, 0);
    RString255 path;
    file_->GetPath(path);
    RString255 folder;
    if (path.GetByteLength() > 0) {
        file_->GetFolderPath(folder);
    } else {
        char current[kFileSpecPathLimit + 2] = {};
        const DWORD length = GetCurrentDirectoryA(sizeof current - 1, current);
        if (length == 0 || length >= sizeof current - 1) return RaiseFailure(kFailIO, 0);
        if (current[length - 1] != '\\') current[length] = '\\';
        folder.AssignNulTerminated(current);
    }
    RString255 full;
    full.Assign(folder);
    full.Append(name);
    if (full.GetByteLength() != folder.GetByteLength() + name.GetByteLength())
        return RaiseFailure(kFailIO, 0);
    file_->SetPath(full.GetBuffer(), false);
}
