/*
 * Owns a document's file specification and moves the document's data to and from the file.
 * ReadFile opens the stream, lets the document read and closes the stream again, also on failure.
 * Save works on a separate specification: it settles name and type, checks the space, writes a new
 * file beside the target and renames it over the target. Only then does the document take the
 * saved file as its own, unless it was a copy or the types do not match. Failures are caught to
 * clean up and then raised again.
 */
#include "framework/documents/RFileHandler.h"

#include <string>
#include <string_view>

#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureAlert.h"
#include "foundation/files/FileTypes.h"
#include "foundation/files/FourCharCode.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/streams/RFileStream.h"
#include "framework/application/RApplication.h"
#include "framework/documents/DocumentCodes.h"
#include "framework/documents/FileReplacement.h"
#include "framework/documents/RFileDocument.h"
#include "winsys/api/WinFiles.h"

namespace {

bool HasSeparator(const RString& name) {
    const std::string_view text(name.GetBuffer(), static_cast<size_t>(name.GetByteLength()));
    return text.find_first_of("\\/:") != std::string_view::npos;
}

bool HasExtensionIn(const PointerList* types, uint32_t code) {
    if (types == nullptr) return false;
    for (int32_t i = 1; i <= types->Count(); ++i)
        if (static_cast<FileTypeRecord*>(types->At(i))->HasExtension(code)) return true;
    return false;
}

// A title taken from a file's name ends in its type's extension; the proposed file gets
// the chosen type's extension, so the title's own goes first.
std::string ProposedName(const RString& title, const PointerList* types) {
    std::string name(title.GetBuffer(), static_cast<size_t>(title.GetByteLength()));
    const size_t dot = name.rfind('.');
    // A name that begins with its only dot is kept whole. "Plan 1.2" has its last dot at 6 and
    // loses ".2" only if a listed or registered type uses that extension.
    if (dot == std::string::npos || dot == 0) return name;
    const uint32_t code = ExtensionCodeOfName(name.c_str());
    if (HasExtensionIn(types, code) || HasExtensionIn(GetRegisteredFileTypes(), code))
        name.erase(dot);
    return name;
}

}  // namespace

RFileHandler::RFileHandler(RFileDocument* document, RFileSpec* file)
    : document_(document), file_(file) {}

RFileHandler::~RFileHandler() {
    delete file_;
}

bool RFileHandler::FileMatches(RFileSpec* file) {
    // Holding a specification is not enough: hasFile_ has to show that the file was really read or
    // saved, so a new document matches nothing.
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
        // The close has its own catch, so that a second failure there cannot replace the one being
        // reported.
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
    // This creates the empty file as well as naming it, so a caller that gives up must discard it.
    CreateFileBeside(*FailIfNull(target), path);
}

bool RFileHandler::AskSaveFile(int32_t command, RFileSpec* file, PointerList* types,
                               uint32_t* type) {
    RApplication* application = FailIfNull(GetApplication());
    if (!application->ChooseFileToSave(command, file, types, type, document_)) return false;
    // Two documents must not share one file: the document already holding the chosen file raises a
    // failure unless it is the one being saved.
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
    // Without a sector size nothing can be computed, and the divisions below would be by zero; the
    // save mode alone then decides.
    if (sectorSize == 0) return directByMode;
    // One sector is held back, and the test keeps 0 from wrapping round to a huge number.
    const uint64_t free = sectors > 0 ? sectors - 1u : 0u;
    const int32_t estimate = EstimateSize(type);
    const uint64_t bytes = estimate > 0 ? static_cast<uint64_t>(estimate) : 0u;
    // Rounds up to whole sectors: 1000 bytes in sectors of 512 need (1000 + 511) / 512 = 2. An
    // estimate of 0 needs none and passes the next test.
    const uint64_t needed = (bytes + sectorSize - 1) / sectorSize;
    if (free >= needed) return directByMode;
    int32_t size = 0;
    if (file->Exists()) file->GetFileSize(size);
    const uint64_t old =
        size > 0 ? (static_cast<uint64_t>(size) + sectorSize - 1) / sectorSize : 0u;
    // Example with 512-byte sectors: 11 reported give 10 free, an estimate of 6000 needs 12, and
    // an old file of 1500 holds 3. Since 10 + 3 covers 12, mode 0 still fails, modes 1 and 3 ask
    // the user, and mode 2 goes on without asking.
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
            // Starting from the current file proposes its folder; the name is then replaced by the
            // title.
            if (file_ != nullptr) file->CopyFrom(*file_);
            RString255 title;
            document_->GetTitle(title);
            file->SetNameKeepExtension(ProposedName(title, types).c_str());
            if (!AskSaveFile(command, file, types, &type)) return RaiseSilentCancel();
        } else {
            file->CopyFrom(*FailIfNull(file_));
            file->GetFileType(type);
        }
        FreeFileTypeList(types);
        // Cleared so that the clean-up after the catch does not free the list a second time.
        types = nullptr;
        document_->SetDefaultFileType(command, type);
        file->SetOpenMode(RFileSpec::kOpenReadWrite);
        BeforeWrite(file, command, copy, type);
        // The document may turn a normal save into a copy for this type. The change is made to the
        // parameter itself, so the failure message chosen below follows it.
        copy = copy || document_->SavesAsCopy(command, type);
        if (ChooseDirectWrite(file, type))
            WriteDirect(command, copy, checkFile, file, type);
        else
            WriteThroughTempFile(command, copy, checkFile, file, type);
        uint32_t written = 0;
        file->GetFileType(written);
        // A document type shared by several extensions (the images') names the file by
        // that type; its extension then tells the type saved.
        uint32_t extension = 0;
        file->GetExtensionCode(extension);
        // The shift drops the last byte of each code, so 0x444F4320 and 0x444F4358 count as the
        // same type.
        const bool sameType = (written >> 8) == (type >> 8) || (extension >> 8) == (type >> 8);
        // A copy, or a file of another type, leaves the document with its old file and its change
        // count. CloseDocument sees that count and stops the close.
        if (sameType && !copy) {
            if (file_ == nullptr) file_ = document_->MakeFileSpec(command);
            // Must come before DocumentSaved, whose SetTitle may rename within the folder of this
            // specification.
            file_->CopyFrom(*file);
            RString255 name;
            file->GetName(name);
            document_->DocumentSaved(name);
            hasFile_ = true;
        }
        if (document_->AddsToRecentFiles(command, type)) {
            // The list gets a specification of its own, because file is deleted at the end of this
            // method.
            RFileSpec* recent = document_->MakeFileSpec(command);
            recent->CopyFrom(*file);
            application->AddRecentFile(recent, type);
        }
    });
    // A failure without a message of its own is told with the file it was saving to.
    if (failure && failure->message == 0 && file != nullptr) {
        RString255 path;
        file->GetFullPath(path);
        SetFailureParameterText(
            std::string_view(path.GetBuffer(), static_cast<size_t>(path.GetByteLength())));
    }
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
    // Both ways of writing end in WriteReplacing, so the target is replaced by a finished file
    // whichever way was chosen.
    WriteReplacing(copy, file, type);
}

void RFileHandler::WriteThroughTempFile(int32_t, bool copy, bool, RFileSpec* file, uint32_t type) {
    WriteReplacing(copy, file, type);
}

void RFileHandler::WriteReplacing(bool copy, RFileSpec* file, uint32_t type) {
    RString255 target;
    file->GetPath(target);
    RString255 temporary;
    // Done outside the catch: if no file can be made, there is nothing to discard and file still
    // has the target's path.
    MakeTempFileName(file, temporary);
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        file->SetPath(temporary.GetBuffer(), false);
        if (!document_->WritesWholeFile(0, type)) {
            file->SetOpenMode(RFileSpec::kOpenReadWrite);
            file->OpenStream(kBufferSize);
        }
        WriteDocumentData(file, type, copy);
        // The stream must be closed before the rename, since Windows normally refuses to rename a
        // file that is open.
        file->CloseStream();
        // The document's own file may be the target, so its stream is closed too; a copy leaves
        // that stream open.
        if (!copy) CloseFile();
        // Runs while file still names the new file, so a failure here leaves the target untouched.
        document_->AfterWrite(file, type, copy);
        ReplaceWithFile(temporary, target);
    });
    if (failure) {
        // Closed first so that the file can be removed, and caught so that a failing close does
        // not prevent the removal.
        CatchFailure([&] { file->CloseStream(); });
        DiscardNewFile(temporary);
    }
    // Restored after success and failure alike, because Save goes on to take the name, type or
    // full path from file.
    file->SetPath(target.GetBuffer(), false);
    if (failure) RaiseFailure(failure->code, failure->message);
}

void RFileHandler::SetFileSpec(RFileSpec* file) {
    if (file == file_) return;
    delete file_;
    file_ = file;
    // The new specification has been neither read nor saved yet, so the next save must ask for a
    // file.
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
        // The size passed keeps one byte free for the backslash added below. A result of at least
        // that size means the folder did not fit.
        const DWORD length = GetCurrentDirectoryA(sizeof current - 1, current);
        if (length == 0 || length >= sizeof current - 1) return RaiseFailure(kFailIO, 0);
        // A root such as "C:\" already ends in a backslash; "C:\Docs" gets one. The zeroed buffer
        // still ends the string after it.
        if (current[length - 1] != '\\') current[length] = '\\';
        folder.AssignNulTerminated(current);
    }
    RString255 full;
    full.Assign(folder);
    full.Append(name);
    // A folder of 20 bytes and a name of 8 must give 28; anything else means the path was cut to
    // fit the fixed-size string, and it would name a different file.
    if (full.GetByteLength() != folder.GetByteLength() + name.GetByteLength())
        return RaiseFailure(kFailIO, 0);
    file_->SetPath(full.GetBuffer(), false);
}
