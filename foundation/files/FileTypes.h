#pragma once
#include <cstdint>

#include "foundation/containers/ElementArray.h"
#include "foundation/containers/PointerList.h"
#include "foundation/objects/RObject.h"
#include "foundation/strings/FixedStrings.h"

class RFileSpec;

// One registered file type: a document type and the extension codes that its files
// carry, in order of preference (the first is given to new files). Extension codes of
// three '*' are kept as '****'.
class FileTypeRecord : public RObject {
public:
    FileTypeRecord();

    uint32_t GetTypeCode() const { return typeCode_; }
    void SetTypeCode(uint32_t code) { typeCode_ = code; }
    uint32_t GetDocumentKind() const { return documentKind_; }
    void SetDocumentKind(uint32_t kind) { documentKind_ = kind; }

    int32_t CountExtensions() const { return extensions_.Count(); }
    void AddExtension(uint32_t code);
    bool HasExtension(uint32_t code) const;
    // 1-based; 0 past the end.
    uint32_t GetExtension(int32_t index) const;

    const RString31& GetName() const { return name_; }
    // Raises -7 for a name longer than 31 bytes.
    void SetName(const char* name) { name_.AssignNulTerminated(name); }

    void CopyFrom(const FileTypeRecord& other);
    FileTypeRecord* Clone() const;

private:
    uint32_t typeCode_ = 0;
    ElementArray extensions_;
    RString31 name_;
    uint32_t documentKind_ = 0;
};

// Lists of file types are PointerLists of FileTypeRecord. The application owns the
// registered list (null until it registers one) and installs it here.
PointerList* GetRegisteredFileTypes();
void SetRegisteredFileTypes(PointerList* list);

// The first record whose extensions include the file's extension code; null when none.
FileTypeRecord* FindFileTypeOfFile(const PointerList* list, const RFileSpec& file);
uint32_t GetDocumentTypeOfFile(const PointerList* list, const RFileSpec& file);
FileTypeRecord* FindFileTypeByCode(const PointerList* list, uint32_t type);
// True for an empty list.
bool AllFileTypesHaveSameDocumentKind(const PointerList* list);
// Deletes the records and the list.
void FreeFileTypeList(PointerList* list);

// The first extension of the type's record in the list (the registered list when null),
// as lower-case text; the type code itself as text when the type has no record.
void GetExtensionForType(const PointerList* list, uint32_t type, RString& text);

// The known document types, each with its display name; a type registered again takes
// the new name.
void RegisterDocumentType(uint32_t type, const char* name);
bool IsKnownDocumentType(uint32_t type);
// The known document types in registration order (index from 1); 0 and an empty name past
// the end.
int32_t CountDocumentTypes();
uint32_t GetDocumentTypeAt(int32_t index, RString& name);
// Forgets every known document type (at shutdown).
void FreeDocumentTypes();
