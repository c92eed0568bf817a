/*
 * Maps between document types, file extensions and display names through two separate process-wide
 * lists. The registered list holds FileTypeRecords and is only borrowed; lookups scan it from
 * index 1 and take the first match, so its order decides between records that share an extension.
 * The table of document types is created by the first RegisterDocumentType and owned here until
 * FreeDocumentTypes. Extension codes are normalized both when stored and when looked up, which
 * keeps the two comparable.
 */
#include "foundation/files/FileTypes.h"

#include <cstring>

#include "foundation/files/FourCharCode.h"
#include "foundation/files/RFileSpec.h"

namespace {

PointerList* gRegisteredFileTypes = nullptr;

// A known document type as the array stores it: plain bytes, the name NUL-terminated.
struct DocumentTypeEntry {
    uint32_t type;
    char name[32];
};

ElementArray* gDocumentTypes = nullptr;

DocumentTypeEntry* FindDocumentType(uint32_t type) {
    if (gDocumentTypes == nullptr) return nullptr;
    for (int32_t i = 1; i <= gDocumentTypes->Count(); ++i) {
        auto* entry = static_cast<DocumentTypeEntry*>(gDocumentTypes->At(i));
        if (entry->type == type) return entry;
    }
    return nullptr;
}

FileTypeRecord* RecordAt(const PointerList* list, int32_t index) {
    return static_cast<FileTypeRecord*>(list->At(index));
}

}  // namespace

FileTypeRecord::FileTypeRecord() : extensions_(sizeof(uint32_t)) {}

void FileTypeRecord::AddExtension(uint32_t code) {
    code = NormalizeTypeCode(code);
    // Inserting at the count plus one appends, which keeps the order of preference; a repeated
    // code is stored again.
    extensions_.InsertAt(extensions_.Count() + 1, &code);
}

bool FileTypeRecord::HasExtension(uint32_t code) const {
    // A name ending in ".***" yields 0x2A2A2A00, which becomes 0x2A2A2A2A here and so finds a
    // stored '****'. That entry does not match other extensions.
    code = NormalizeTypeCode(code);
    return extensions_.IndexOf(&code) != 0;
}

uint32_t FileTypeRecord::GetExtension(int32_t index) const {
    const void* slot = extensions_.SafeAt(index);
    if (slot == nullptr) return 0;
    uint32_t code;
    // The slot is untyped storage, so the bytes are copied out rather than read through a cast
    // pointer.
    std::memcpy(&code, slot, sizeof code);
    return code;
}

void FileTypeRecord::CopyFrom(const FileTypeRecord& other) {
    if (&other == this) return;
    typeCode_ = other.typeCode_;
    extensions_.Assign(other.extensions_);
    name_.Assign(other.name_);
    documentKind_ = other.documentKind_;
}

FileTypeRecord* FileTypeRecord::Clone() const {
    auto* copy = new FileTypeRecord;
    copy->CopyFrom(*this);
    return copy;
}

PointerList* GetRegisteredFileTypes() {
    return gRegisteredFileTypes;
}

void SetRegisteredFileTypes(PointerList* list) {
    // The list installed before is not deleted; that stays with its owner.
    gRegisteredFileTypes = list;
}

FileTypeRecord* FindFileTypeOfFile(const PointerList* list, const RFileSpec& file) {
    if (list == nullptr) return nullptr;
    uint32_t extension;
    // Relies on GetExtensionCode to write its argument, since the variable starts out unset.
    file.GetExtensionCode(extension);
    for (int32_t i = 1; i <= list->Count(); ++i)
        if (RecordAt(list, i)->HasExtension(extension)) return RecordAt(list, i);
    return nullptr;
}

uint32_t GetDocumentTypeOfFile(const PointerList* list, const RFileSpec& file) {
    FileTypeRecord* record = FindFileTypeOfFile(list, file);
    return record != nullptr ? record->GetTypeCode() : 0;
}

FileTypeRecord* FindFileTypeByCode(const PointerList* list, uint32_t type) {
    if (list == nullptr) return nullptr;
    for (int32_t i = 1; i <= list->Count(); ++i)
        if (RecordAt(list, i)->GetTypeCode() == type) return RecordAt(list, i);
    return nullptr;
}

bool AllFileTypesHaveSameDocumentKind(const PointerList* list) {
    if (list == nullptr || list->Count() == 0) return true;
    uint32_t kind = RecordAt(list, 1)->GetDocumentKind();
    for (int32_t i = 2; i <= list->Count(); ++i)
        if (RecordAt(list, i)->GetDocumentKind() != kind) return false;
    return true;
}

void FreeFileTypeList(PointerList* list) {
    if (list == nullptr) return;
    // The global pointer is not cleared, so whoever frees the registered list must also install
    // another or null.
    list->DisposeAll([](void* item) { delete static_cast<FileTypeRecord*>(item); });
    delete list;
}

void GetExtensionForType(const PointerList* list, uint32_t type, RString& text) {
    FileTypeRecord* record =
        FindFileTypeByCode(list != nullptr ? list : gRegisteredFileTypes, type);
    char buffer[4];
    // A record without extensions gives code 0 and thus an empty text. Without a record, type
    // 'TEXT' gives "tex", as only three characters are written.
    FourCharCodeToText(record != nullptr ? record->GetExtension(1) : type, buffer);
    text.AssignNulTerminated(buffer);
}

void RegisterDocumentType(uint32_t type, const char* name) {
    if (gDocumentTypes == nullptr) gDocumentTypes = new ElementArray(sizeof(DocumentTypeEntry));
    DocumentTypeEntry entry{type, {}};
    // The entry starts zero-filled and at most 31 bytes are copied, so a longer name is cut and
    // still ends with a NUL.
    if (name != nullptr) std::strncpy(entry.name, name, sizeof entry.name - 1);
    // A known type is overwritten in place, so it keeps its index.
    DocumentTypeEntry* known = FindDocumentType(type);
    if (known != nullptr)
        *known = entry;
    else
        gDocumentTypes->InsertAt(gDocumentTypes->Count() + 1, &entry);
}

bool IsKnownDocumentType(uint32_t type) {
    return FindDocumentType(type) != nullptr;
}

int32_t CountDocumentTypes() {
    return gDocumentTypes != nullptr ? gDocumentTypes->Count() : 0;
}

uint32_t GetDocumentTypeAt(int32_t index, RString& name) {
    name.AssignNulTerminated("");
    // The count is 0 while there is no table, so this test also guards the pointer used below.
    if (index < 1 || index > CountDocumentTypes()) return 0;
    const auto* entry = static_cast<const DocumentTypeEntry*>(gDocumentTypes->SafeAt(index));
    name.AssignNulTerminated(entry->name);
    return entry->type;
}

void FreeDocumentTypes() {
    delete gDocumentTypes;
    // Resetting the pointer lets a later registration start a new table.
    gDocumentTypes = nullptr;
}
