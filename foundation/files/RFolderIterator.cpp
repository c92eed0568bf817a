/*
 * Decides which entries of a folder listing are shown for a file type. First looks up the record
 * for the type code, and Passes then applies it to each name it is given, so First must run before
 * Passes. A null record means no filtering by extension.
 */
#include "foundation/files/RFolderIterator.h"

#include "foundation/failure/Failure.h"
#include "foundation/files/FileTypes.h"
#include "foundation/files/FourCharCode.h"
#include "foundation/hooks/FoundationHooks.h"

RFolderIterator::RFolderIterator(const char* folderPath, uint32_t typeCode)
    : folderPath_(folderPath), typeCode_(NormalizeTypeCode(typeCode)) {}

void RFolderIterator::First(RFileSpec&) {
    // Cleared first: the lookup may raise.
    record_ = nullptr;
    record_ = FolderFilterRecord(typeCode_);
}

void RFolderIterator::Next(RFileSpec&) {
    // Stepping through entries is left to derived classes.
    RaiseFailure(kFailNotImplemented, 0);
}

bool RFolderIterator::Passes(const char* name, bool isFolder) const {
    return FolderEntryPasses(record_, name, isFolder);
}

const FileTypeRecord* FolderFilterRecord(uint32_t typeCode) {
    typeCode = NormalizeTypeCode(typeCode);
    // Answered before the registered list is needed, so listing any type works without one.
    if (typeCode == kAnyFileType) return nullptr;
    PointerList* types = GetRegisteredFileTypes();
    if (types == nullptr) {
        RaiseFailure(kFailGeneral, 0);
        return nullptr;
    }
    return FindFileTypeByCode(types, typeCode);
}

bool FolderEntryPasses(const FileTypeRecord* record, const char* name, bool isFolder) {
    // Tested ahead of the folder exemption, so "." and ".." are left out as well.
    if (name[0] == '.') return false;
    // The same extension code as the file's own GetExtensionCode, so that a file the
    // program takes for the type is always listed.
    return record == nullptr || isFolder || record->HasExtension(ExtensionCodeOfName(name));
}

RFolderIterator* NewFolderIterator(const char* folderPath, uint32_t typeCode) {
    return GetFoundationHooks().files.newFolderIterator(folderPath, typeCode);
}
