#include "foundation/files/RFolderIterator.h"

#include "foundation/failure/Failure.h"
#include "foundation/files/FileTypes.h"
#include "foundation/files/FourCharCode.h"
#include "foundation/hooks/FoundationHooks.h"

RFolderIterator::RFolderIterator(const char* folderPath, uint32_t typeCode)
    : folderPath_(folderPath), typeCode_(NormalizeTypeCode(typeCode)) {}

void RFolderIterator::First(RFileSpec&) {
    record_ = nullptr;
    if (typeCode_ == kAnyFileType) return;
    PointerList* types = GetRegisteredFileTypes();
    if (types == nullptr) return RaiseFailure(kFailGeneral, 0);
    record_ = FindFileTypeByCode(types, typeCode_);
}

void RFolderIterator::Next(RFileSpec&) {
    RaiseFailure(kFailNotImplemented, 0);
}

bool RFolderIterator::Passes(const char* name, bool isFolder) const {
    if (name[0] == '.') return false;
    // The same extension code as the file's own GetExtensionCode, so that a file the
    // program takes for the type is always listed.
    return record_ == nullptr || isFolder || record_->HasExtension(ExtensionCodeOfName(name));
}

RFolderIterator* NewFolderIterator(const char* folderPath, uint32_t typeCode) {
    return GetFoundationHooks().files.newFolderIterator(folderPath, typeCode);
}
