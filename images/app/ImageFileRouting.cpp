// Which document a file becomes, and the file types the open and save dialogs offer.
#include <memory>

#include "foundation/failure/Failure.h"
#include "foundation/files/FileTypes.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/utilities/UISettings.h"
#include "framework/application/FileTypeResource.h"
#include "images/app/ImageApplication.h"
#include "images/app/ImageLayerMakers.h"
#include "images/movies/MovieReference.h"
#include "images/movies/MovieWriter.h"
#include "images/plugins/PlugInRecord.h"

namespace {

constexpr int16_t kImageFileTypesID = 2000;
constexpr int32_t kDocumentTypesKind = 2;
constexpr int32_t kOpenKind = 20;
constexpr int32_t kBatchKind = 1600;
// Unrelated to the four-character kAcquireKind in ImageApplication.cpp; both sit in unnamed
// namespaces and do not clash.
constexpr int32_t kAcquireKind = 6000;
constexpr int32_t kNewKind = 11;
constexpr uint32_t kAnyCreator = 0x20202020;  // '    '

// Kind 20 is left out because GetFileTypes decides about it from the UI settings.
bool IsImageFileRequest(int32_t kind) {
    return kind == 21 || kind == 22 || kind == 23 || kind == kBatchKind;
}

// Kinds 20 to 22 open files; the others save them.
bool OpensFiles(int32_t kind) {
    // Kinds 0, 23 and 1600 therefore count as saving.
    return kind >= kOpenKind && kind <= 22;
}

PlugInRecord* RecordAt(const PointerList& list, int32_t i) {
    return static_cast<PlugInRecord*>(list.At(i));
}

// The file's name after its last '.', in upper case; empty without one.
RString255 ExtensionOf(const RFileSpec& file) {
    RString255 name;
    file.GetName(name);
    RString255 extension;
    const int32_t dot = name.FindCharBackward('.', name.GetCharCount());
    if (dot == 0) return extension;
    extension.Assign(name);
    // For scan.old.tif the last '.' is character 9, so characters 1 to 9 go and TIF remains. A
    // name that ends in '.' gives an empty extension as well.
    extension.Delete(1, dot);
    extension.ToUpper();
    return extension;
}

template <typename Kind>
Kind* FirstWithType(const PointerList& list, uint32_t type) {
    // List positions start at 1. When several items share a type the earliest wins, so the order
    // in which RebuildMovieLists appends them matters.
    for (int32_t i = 1; i <= list.Count(); ++i) {
        auto* item = static_cast<Kind*>(list.At(i));
        FileTypeRecord record;
        item->GetFileTypeRecord(record, true);
        if (record.GetTypeCode() == type) return item;
    }
    return nullptr;
}

}  // namespace

PlugInRecord* TImageApplication::FindFormatByType(uint32_t type) const {
    for (int32_t i = 1; i <= formatPlugIns_.Count(); ++i) {
        PlugInRecord* format = RecordAt(formatPlugIns_, i);
        // A format that cannot read is passed over even if its type matches, since the caller
        // wants to open a file with the result.
        if (!format->CanRead()) continue;
        FileTypeRecord record;
        format->FillFileTypeRecord(record, true);
        if (record.GetTypeCode() == type) return format;
    }
    return nullptr;
}

PlugInRecord* TImageApplication::FindFormatByExtension(const RFileSpec& file) const {
    const RString255 extension = ExtensionOf(file);
    uint32_t extensionCode = 0;
    uint32_t creatorCode = 0;
    file.GetExtensionCode(extensionCode);
    file.GetCreatorCode(creatorCode);
    // Each format gets both tests, type entries and then extension texts, before the next one is
    // looked at. An earlier format that matches by extension text alone therefore wins over a
    // later one with a matching type entry.
    for (int32_t i = 1; i <= formatPlugIns_.Count(); ++i) {
        PlugInRecord* format = RecordAt(formatPlugIns_, i);
        if (!format->CanRead()) continue;
        uint32_t type = 0;
        uint32_t creator = 0;
        // Entries count from 1 until GetFileTypeEntry answers false. A creator of four spaces in
        // the entry accepts a file of whatever creator.
        for (int32_t entry = 1; format->GetFileTypeEntry(entry, type, creator); ++entry)
            if (type == extensionCode && (creator == kAnyCreator || creator == creatorCode))
                return format;
        // Without an extension a file can match only through the type entries above.
        if (extension.GetByteLength() == 0) continue;
        for (int32_t e = 1; e <= format->CountExtensions(); ++e)
            if (EqualsIgnoringCase(format->GetExtensionText(e), extension)) return format;
    }
    return nullptr;
}

TMovieReference* TImageApplication::FindMovieKindByType(uint32_t type) const {
    return FirstWithType<TMovieReference>(movieKinds_, type);
}

TMovieWriter* TImageApplication::FindMovieWriterByType(uint32_t type) const {
    return FirstWithType<TMovieWriter>(movieWriters_, type);
}

TMovieReference* TImageApplication::FindMovieKindForFile(const RFileSpec& file) const {
    uint32_t extension = 0;
    file.GetExtensionCode(extension);
    for (int32_t i = 1; i <= movieKinds_.Count(); ++i) {
        auto* kind = static_cast<TMovieReference*>(movieKinds_.At(i));
        if (kind->GetFileType().HasExtension(extension)) return kind;
    }
    return nullptr;
}

TMovieWriter* TImageApplication::GetDefaultMovieWriter() const {
    // With no writer of the default type, the one appended first is used.
    if (TMovieWriter* writer = FindMovieWriterByType(GetDefaultMovieType())) return writer;
    return static_cast<TMovieWriter*>(movieWriters_.First());
}

RDocument* TImageApplication::FindDocumentForFile(RFileSpec* file) {
    // Reporting no open document makes the caller treat the file as new, even if it is already
    // open.
    if (alwaysNewDocument_ != 0) return nullptr;
    return RApplication::FindDocumentForFile(file);
}

int32_t TImageApplication::GetOpenKind(RFileSpec* file) {
    // A file that some readable format recognises is opened as kind 21, which NewDocument accepts
    // as an image request. Movies are not tried here, and a null file goes straight to the
    // framework.
    if (file != nullptr && FindFormatByExtension(*file) != nullptr) return 21;
    return RApplication::GetOpenKind(file);
}

void TImageApplication::GetFileTypes(int32_t kind, PointerList* list) {
    // For kind 20 the image types replace the framework's only while the lowest layout bit is
    // clear. Kind 2 differs: it adds the types of resource 2000 and still asks the framework for
    // its own.
    const bool imageTypesForOpen = kind == kOpenKind && (GetUISettings().layoutBits & 1) == 0;
    if (IsImageFileRequest(kind) || imageTypesForOpen) return AddImageFileTypes(kind, list);
    if (kind == kDocumentTypesKind) ReadFileTypeResource(kImageFileTypesID, FailIfNull(list));
    RApplication::GetFileTypes(kind, list);
}

void TImageApplication::ChooseFileTypes(int32_t kind, PointerList* list, uint32_t* defaultType) {
    RApplication::ChooseFileTypes(kind, list, defaultType);
    if (kind != 21 && kind != 22) return;
    const uint32_t last = GetLastOpenFileType();
    // The last type is taken only if it is a document type or still in the list. When its plug-in
    // has gone, the framework's choice made above stands.
    if (IsKnownDocumentType(last) || FindFileTypeByCode(list, last) != nullptr) *defaultType = last;
}

void TImageApplication::SetDefaultFileType(int32_t kind, uint32_t type) {
    if (kind == 21 || kind == 22) SetLastOpenFileType(type);
    RApplication::SetDefaultFileType(kind, type);
}

void TImageApplication::AddImageFileTypes(int32_t kind, PointerList* list) const {
    FailIfNull(list);
    // Kind 23 gets movies only, kind 22 images only, and the others both.
    if (kind != 23) AddFileTypesOfFormats(kind, list);
    if (kind != 22) AddFileTypesOfMovies(kind, list);
}

void TImageApplication::AddFileTypesOfFormats(int32_t kind, PointerList* list) const {
    for (int32_t i = 1; i <= formatPlugIns_.Count(); ++i) {
        const PlugInRecord* format = RecordAt(formatPlugIns_, i);
        const bool offered =
            kind == 0 || (OpensFiles(kind) ? format->CanRead() : format->CanWrite());
        if (!offered) continue;
        auto record = std::make_unique<FileTypeRecord>();
        // The flag runs opposite to the one AddFileTypesOfMovies passes: opening gives false here
        // and true there.
        format->FillFileTypeRecord(*record, !OpensFiles(kind));
        // A format without extensions is not offered; the unique_ptr frees its record. The others
        // pass to the list, which owns them from then on.
        if (record->CountExtensions() == 0) continue;
        record->SetDocumentKind(kImageDocumentKind);
        list->Append(record.release());
    }
}

void TImageApplication::AddFileTypesOfMovies(int32_t kind, PointerList* list) const {
    const bool opening = kind == 21 || kind == 22;
    const PointerList& sources = opening ? movieKinds_ : movieWriters_;
    for (int32_t i = 1; i <= sources.Count(); ++i) {
        auto record = std::make_unique<FileTypeRecord>();
        if (opening)
            static_cast<TMovieReference*>(sources.At(i))->GetFileTypeRecord(*record, true);
        else
            static_cast<TMovieWriter*>(sources.At(i))->GetFileTypeRecord(*record, false);
        list->Append(record.release());
    }
}

RDocument* TImageApplication::NewDocument(int32_t kind, RFileSpec* file, uint32_t type) {
    // A generic type names no particular format, so the file's extension has to decide.
    const bool generic = type == kAnyType || IsKnownDocumentType(type);
    if (type != kMovieDocumentKind) {
        PlugInRecord* format = nullptr;
        if (IsImageFileRequest(kind)) {
            if (generic) {
                format = file != nullptr ? FindFormatByExtension(*file) : nullptr;
            } else {
                format = FindFormatByType(type);
                // For a particular type the order is image format by type, movie kind by type,
                // then image format by extension. A movie type therefore wins over an image format
                // that merely shares the file's extension.
                if (format == nullptr && FindMovieKindByType(type) != nullptr)
                    return NewMovieDocument(file, type, false);
                if (format == nullptr && file != nullptr) format = FindFormatByExtension(*file);
            }
        } else if (kind != kAcquireKind && kind != kNewKind) {
            RaiseFailure(kFailGeneral, 0);
            return nullptr;
        }
        if (format != nullptr || !IsImageFileRequest(kind)) {
            lastCreatedDocument_ = NewImageDocument(file, format, kind == kBatchKind);
            return lastCreatedDocument_;
        }
    }
    // The caller asked for an image and no format fits, so the answer is null; other types get a
    // last try as a movie.
    if (type == kImageDocumentKind) return nullptr;
    return NewMovieDocument(file, type, generic);
}

RDocument* TImageApplication::NewMovieDocument(RFileSpec* file, uint32_t type, bool generic) {
    TMovieReference* kind = nullptr;
    // A generic type is matched by the file's extension, so without a file no kind is found and
    // the unknown-kind failure is raised.
    if (generic)
        kind = file != nullptr ? FindMovieKindForFile(*file) : nullptr;
    else
        kind = FindMovieKindByType(type);
    const ImageLayerMakers& makers = GetImageLayerMakers();
    if (kind == nullptr || makers.newMovieDocument == nullptr) {
        RaiseUnknownKind();
        return nullptr;
    }
    // The kind in the list is a prototype and stays there; the document gets a fresh object of the
    // same kind, handed over by release.
    std::unique_ptr<TMovieReference> movie(FailIfNull(kind->NewOfSameKind()));
    lastCreatedDocument_ = makers.newMovieDocument(file, movie.release());
    return lastCreatedDocument_;
}

RDocument* TImageApplication::NewImageDocument(RFileSpec* file, PlugInRecord* format, bool batch) {
    const ImageLayerMakers& makers = GetImageLayerMakers();
    if (makers.newImageDocument == nullptr) {
        RaiseUnknownKind();
        return nullptr;
    }
    return makers.newImageDocument(file, format, batch);
}

void TImageApplication::RaiseUnknownKind() {
    // 35527 does not fit int16_t, so the code raised is 35527 - 65536 = -30009.
    RaiseFailure(kUnknownKindFailure, 0);
}
