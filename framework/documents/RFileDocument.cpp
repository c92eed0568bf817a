/*
 * Connects a document to its file: it decides how to save, read or revert, and leaves opening,
 * replacing and closing the file to its handler. Reading goes from ReadDocument to the handler,
 * which opens the stream and calls back ReadPageSetup; saving goes through the handler's Save back
 * to WriteDocument, and DocumentSaved then clears the change count. The page-setup reader and
 * writer must agree on keys and order. The default file type is shared by the file documents of a
 * run.
 */
#include "framework/documents/RFileDocument.h"

#include <cstring>

#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureAlert.h"
#include "foundation/files/FileTypes.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/streams/RFileStream.h"
#include "framework/application/RApplication.h"
#include "framework/documents/DocumentCodes.h"
#include "framework/documents/RDocumentCommands.h"
#include "framework/documents/RFileHandler.h"

namespace {

// Holds the unknown type until a document is constructed while an application exists; after that
// SetDefaultFileType replaces it, which the handler calls on a save.
uint32_t gDefaultFileType = RFileDocument::kUnknownType;

std::string_view TextOf(const RString& text) {
    return {text.GetBuffer(), static_cast<size_t>(text.GetByteLength())};
}

// Reads the next word and raises -1 unless it is the key.
void ExpectKey(RStream& stream, const char* key) {
    char word[32];
    stream.ReadWord(word, sizeof word);
    if (std::strcmp(word, key) != 0) RaiseFailure(kFailGeneral, 0);
}

void ReadNumbers(RStream& stream, int32_t* values, int count) {
    for (int i = 0; i < count; ++i) stream.ReadLong(values[i]);
}

// The block's last line end belongs to the block, so that the content reads back as it
// was written.
void SkipLineEnd(RStream& stream) {
    uint8_t byte = 0;
    stream.Read(&byte, 1);
    if (stream.GetLastCount() == 0) return;
    // CR LF, a lone CR and a lone LF are each taken as one line end. After CR followed by "A", the
    // "A" is put back, because it is the first byte of the content.
    if (byte == '\r') {
        stream.Read(&byte, 1);
        if (stream.GetLastCount() == 0) return;
    }
    if (byte != '\n') stream.PutBack(byte);
}

// Each value gets a leading blank, which separates it from the key or the value before. The
// default paper size, 532 and 730 shifted left by 16, gives "PaperSize= 34865152 47841280" and a
// line end.
void WriteNumbers(RStream& stream, const char* key, const int32_t* values, int count) {
    stream.WriteNulTerminated(key);
    for (int i = 0; i < count; ++i) {
        stream.WriteNulTerminated(" ");
        stream.WriteLong(values[i]);
    }
    stream.WriteNulTerminated("\r\n");
}

}  // namespace

RFileDocument::RFileDocument(RFileSpec* file, uint32_t type) : fileType_(type) {
    RApplication* application = GetApplication();
    if (gDefaultFileType == kUnknownType && application != nullptr)
        gDefaultFileType = application->GetMainFileType();
    if (file == nullptr) file = MakeFileSpec(kCommandNew);
    // The half-built document goes with the failure; only the file spec is ours to free.
    if (std::optional<CaughtFailure> failure =
            CatchFailure([&] { handler_ = MakeFileHandler(file); })) {
        delete file;
        RaiseFailure(failure->code, failure->message);
    }
}

RFileDocument::~RFileDocument() {
    // The handler deletes its file specification along with itself.
    delete handler_;
}

uint32_t RFileDocument::GetDefaultFileType() {
    return gDefaultFileType;
}

RFileSpec* RFileDocument::MakeFileSpec(int32_t command) {
    return FailIfNull(FailIfNull(GetApplication())->MakeFileSpec(command));
}

RFileHandler* RFileDocument::MakeFileHandler(RFileSpec* file) {
    return new RFileHandler(this, file);
}

void RFileDocument::ReplaceFileHandler(RFileHandler* handler) {
    // Passing the current handler again must do nothing, since it would otherwise be deleted and
    // kept.
    if (handler == handler_) return;
    delete handler_;
    handler_ = handler;
}

bool RFileDocument::HasFile(RFileSpec* file) {
    return handler_->FileMatches(file);
}

void RFileDocument::SetTitle(const RString& title) {
    RDocument::SetTitle(title);
    // The title becomes the name in the handler's file specification, so a title containing a path
    // separator raises a failure there.
    handler_->SetFileName(title);
}

void RFileDocument::DocumentSaved(const RString& fileName) {
    SetChangeCount(0);
    if (!StringsEqual(title_, fileName)) SetTitle(fileName);
}

void RFileDocument::PrepareMenus() {
    RDocument::PrepareMenus();
    // The base enables Revert for any change; here it also needs a file to read again.
    if (changeCount_ != 0) EnableCommand(kCommandRevert, handler_->HasFile());
}

void RFileDocument::GetFileTypes(int32_t command, PointerList* types, uint32_t* defaultType) {
    AddFileTypes(command, types);
    *defaultType = gDefaultFileType;
}

void RFileDocument::SetDefaultFileType(int32_t, uint32_t type) {
    gDefaultFileType = type;
}

void RFileDocument::GetSuggestedFileName(RString& name) {
    name.AssignNulTerminated("");
}

void RFileDocument::CloseFile() {
    handler_->CloseFile();
}

void RFileDocument::CheckFileProblem(int16_t listID, int32_t index, bool raise) {
    const int32_t problem = handler_->CheckFile(raise);
    if (problem == 0) return;
    // The check gives its code as unsigned 16 bits, while failures carry signed ones: 35529 is
    // -30007 when signed. The constant is therefore made unsigned for the comparison, and other
    // problems are narrowed before being raised.
    if (problem == static_cast<uint16_t>(kFailFileProblem)) {
        RString255 text;
        ReadResourceString(text, listID, index);
        if (ShowDocumentAlert(kFileProblemAlert, TextOf(title_), TextOf(text)) == 2)
            RaiseSilentCancel();
        return;
    }
    if (raise) RaiseFailure(static_cast<int16_t>(problem), 0);
}

void RFileDocument::ReadPageSetup(RStream& stream, uint32_t, int32_t mode) {
    const int32_t start = stream.GetPosition();
    char word[32];
    stream.ReadWord(word, sizeof word);
    // The first word alone decides whether there is a block. Once it matches, a missing or
    // misspelt later key is an error and no longer means that the block is absent.
    if (std::strcmp(word, "IsLandscape=") == 0) {
        const uint8_t flag = stream.SkipWhite();
        if (stream.AtEnd() || (flag != 'T' && flag != 'F')) return RaiseFailure(kFailGeneral, 0);
        int32_t paper[2];
        int32_t area[4];
        ExpectKey(stream, "PaperSize=");
        ReadNumbers(stream, paper, 2);
        ExpectKey(stream, "PrintableArea=");
        ReadNumbers(stream, area, 4);
        SkipLineEnd(stream);
        // Taken only once the whole block has been read.
        landscape_ = flag == 'T';
        std::memcpy(paperSize_, paper, sizeof paper);
        std::memcpy(printableArea_, area, sizeof area);
        pageSetupRead_ = true;
    } else {
        // The word just read belongs to the content, so the extra reader has to start again from
        // the first byte.
        stream.SetPosition(start, RStream::kFromStart);
    }
    if (extraData_) ReadExtraPageSetup(stream, mode);
}

void RFileDocument::WritePageSetup(RStream& stream, uint32_t, bool copy) {
    // ReadPageSetup expects exactly these keys in this order; a change here must be made there
    // too.
    stream.WriteNulTerminated(landscape_ ? "IsLandscape= T\r\n" : "IsLandscape= F\r\n");
    WriteNumbers(stream, "PaperSize=", paperSize_, 2);
    WriteNumbers(stream, "PrintableArea=", printableArea_, 4);
    if (extraData_) WriteExtraPageSetup(stream, copy);
}

void RFileDocument::WriteDocument(RFileSpec* file, uint32_t type, bool copy) {
    if (WritesWholeFile(0, type)) return WriteWholeDocument(file, type);
    // The handler has already opened the stream, except for types the document writes whole, which
    // return above.
    RFileStream* stream = FailIfNull(file->GetWriteStream());
    WritePageSetup(*stream, type, copy);
}

uint32_t RFileDocument::ResolveType(RFileSpec* file, uint32_t type) {
    // The any-type code and registered codes give way to the file's own type. An unregistered code
    // stays as the caller gave it.
    if (type == kAnyFileType || FindFileTypeByCode(GetRegisteredFileTypes(), type) != nullptr)
        file->GetFileType(type);
    if (type == kAnyFileType || type == 0) RaiseFailure(kFailUnknownFileType, 0);
    return type;
}

void RFileDocument::ReadDocument(uint32_t type, int32_t mode) {
    RFileSpec* file = handler_->GetFileSpec();
    if (file != nullptr) type = ResolveType(file, type);
    if (OpensAsUntitled(type) && mode != kModeAsFile) {
        handler_->ReadFile(type, mode);
        // The content must be read before this, because the call deletes the specification it came
        // from, leaving the local file pointer invalid. It also makes the handler forget the file,
        // so the next Save asks for one.
        handler_->SetFileSpec(MakeFileSpec(kCommandNew));
        // A count of 1 makes the untitled copy ask to be saved when it closes.
        SetChangeCount(1);
        RString255 title;
        MakeUntitledTitle(title);
        // Set after the specification was exchanged, so that the untitled name goes into the new
        // one.
        SetTitle(title);
        return;
    }
    if (file != nullptr) file->GetName(title_);
    handler_->ReadFile(type, mode);
    SetChangeCount(0);
}

void RFileDocument::Save(int32_t command) {
    // Only a plain save or a save before closing, on a document that has a file, goes ahead
    // without asking.
    const bool ask =
        !(handler_->HasFile() && (command == kCommandSave || command == kCommandSaveBeforeClose));
    const bool copy = command == kCommandSaveCopy;
    const bool check = !ask && !copy;
    // The check precedes the commit, so a user who cancels at the alert still has the last command
    // uncommitted.
    if (check) CheckFileProblem(kDocumentStrings, kSaveProblemItem, false);
    if (!copy || commitBeforeCopy_) CommitLastCommand();
    handler_->Save(command, ask, check, copy);
}

void RFileDocument::Revert() {
    bool contentFreed = false;
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        CheckFileProblem(kDocumentStrings, kRevertProblemItem, true);
        CommitLastCommand();
        // Set before FreeContent, so that a failure halfway through freeing also counts as lost
        // content. A failure before this point leaves the document open with its content.
        contentFreed = true;
        FreeContent();
        if (handler_->HasFile()) {
            RFileSpec* file = handler_->GetFileSpec();
            if (!file->Exists()) RaiseFailure(kFailFileNotFound, 0);
            uint32_t type = 0;
            file->GetFileType(type);
            documentKind_ =
                FailIfNull(GetApplication())->GetDocumentKindForFile(kCommandOpen, file);
            handler_->ReadFile(type, 0);
        } else {
            InitContent();
        }
        SetChangeCount(0);
    });
    if (!failure) return;
    // Once the content is gone the document closes, after the failure has been reported.
    if (contentFreed) PostCommand(new RCloseDocumentCommand(this));
    if (failure->message == 0) SetFailureParameterText(TextOf(title_));
    // A missing file gets a code of its own for reverting. A silent cancellation passes through
    // with its message unchanged.
    const int16_t code =
        failure->code == kFailFileNotFound ? kFailRevertFileMissing : failure->code;
    RaiseFailure(code, failure->message);
}
