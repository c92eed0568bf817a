// The application's recent files and file types.
#include <memory>

#include "foundation/containers/PointerList.h"
#include "foundation/failure/Failure.h"
#include "foundation/files/FileTypes.h"
#include "foundation/files/RFileSpec.h"
#include "framework/application/FileTypeResource.h"
#include "framework/application/RApplication.h"
#include "framework/application/RFileListCommands.h"

namespace {

constexpr int32_t kOpenRecentFileCommand = 43;
constexpr int32_t kDocumentTypesKind = 2;

// Frees a list of file types and its records when it goes out of scope.
struct FileTypeListDeleter {
    void operator()(PointerList* list) const { FreeFileTypeList(list); }
};
using OwnedFileTypeList = std::unique_ptr<PointerList, FileTypeListDeleter>;

}  // namespace

void RApplication::AddRecentFile(RFileSpec* file, uint32_t type) {
    recentFiles_.Add(file, type);
}

void RApplication::RemoveRecentFile(const RFileSpec& file) {
    recentFiles_.Remove(file);
}

void RApplication::UpdateRecentFilesMenu() {
    recentFiles_.UpdateMenu();
}

// Returns false when the item is no recent file, so that DoMenuCommand can go on to its other
// cases. Entries count from 1, which leaves 0 free to mean none.
bool RApplication::OpenRecentFile(int16_t menuID, int16_t item) {
    const int32_t entry = recentFiles_.EntryOfItem(menuID, item);
    if (entry == 0) return false;
    // The command gets a copy, so the recent list keeps its own file spec. The smart pointer holds
    // the copy until the command exists; a failure before that frees it.
    std::unique_ptr<RFileSpec> copy(FailIfNull(NewFileSpec()));
    copy->CopyFrom(*recentFiles_.GetFile(entry));
    PointerList files;
    files.Append(copy.get());
    auto* command =
        new ROpenDocumentsCommand(kOpenRecentFileCommand, files, recentFiles_.GetType(entry));
    copy.release();
    QueueCommand(command);
    return true;
}

void RApplication::GetFileTypes(int32_t, PointerList* list) {
    ReadFileTypeResource(kDocumentFileTypesID, FailIfNull(list));
}

// The stored default type is kept when it is a known document type or occurs in the list just
// filled; otherwise the caller gets the type of the first record, and defaultFileType_ itself
// stays unchanged. An empty list raises only when that first record is needed.
void RApplication::ChooseFileTypes(int32_t kind, PointerList* list, uint32_t* defaultType) {
    *defaultType = defaultFileType_;
    GetFileTypes(kind, list);
    if (IsKnownDocumentType(*defaultType) || FindFileTypeByCode(list, *defaultType) != nullptr)
        return;
    const auto* first = static_cast<const FileTypeRecord*>(list->First());
    if (first == nullptr) return RaiseFailure(kFailStringTooLong, 0);
    *defaultType = first->GetTypeCode();
}

void RApplication::SetDefaultFileType(int32_t, uint32_t type) {
    defaultFileType_ = type;
}

void RApplication::RebuildDocumentFileTypes() {
    OwnedFileTypeList types(new PointerList);
    GetFileTypes(kDocumentTypesKind, types.get());
    // The new list is complete before the old one is freed, so a failure while reading the types
    // leaves the registered list in place.
    FreeFileTypeList(GetRegisteredFileTypes());
    SetRegisteredFileTypes(types.release());
}
