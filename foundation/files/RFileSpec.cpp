/*
 * Supplies the base behaviour of a file specification. Operations that need the platform raise the
 * not-implemented failure, while others, such as MoveIntoFolder, AddToName and SetFileType, are
 * built on those virtual operations and work once a derived class defines them. Type questions run
 * through the registered file types and come back to this object's GetExtensionCode. The methods
 * that join paths assemble the whole text in a local buffer, check it against kFileSpecPathLimit
 * and only then call SetPath, so a refused path changes nothing.
 */
#include "foundation/files/RFileSpec.h"

#include <cstring>

#include "foundation/failure/Failure.h"
#include "foundation/files/FileTypes.h"
#include "foundation/files/FourCharCode.h"
#include "foundation/hooks/FoundationHooks.h"

namespace {

// RaiseFailure can return when no frame catches the failure, which is why callers with a result
// still return 0, false or null afterwards.
void Unimplemented() {
    RaiseFailure(kFailNotImplemented, 0);
}

// Whether a relative text (its components between separators) stays inside the folder
// it starts from.
bool StaysInside(const char* text, char separator) {
    // Depth counts the folders entered below the start. "\a\..\b" goes 1, 0, 1 and passes;
    // "\a\..\..\b" reaches -1 and fails at once, even though a later component would go down
    // again. Empty components and "." leave the depth alone.
    int32_t depth = 0;
    while (*text != '\0') {
        const char* end = std::strchr(text, separator);
        size_t length = end != nullptr ? static_cast<size_t>(end - text) : std::strlen(text);
        if (length == 2 && text[0] == '.' && text[1] == '.') {
            if (--depth < 0) return false;
        } else if (length > 0 && !(length == 1 && text[0] == '.')) {
            ++depth;
        }
        text += length;
        if (*text == separator) ++text;
    }
    return true;
}

// Copies text into a path buffer of kFileSpecPathLimit + 1 bytes; -36 when it is longer.
bool CopyPath(char* destination, const char* text) {
    // Reading stops one byte past the limit, enough to recognise a text that is too long.
    size_t length = strnlen(text, kFileSpecPathLimit + 1);
    if (length > static_cast<size_t>(kFileSpecPathLimit)) {
        RaiseFailure(kFailIO, 0);
        return false;
    }
    // The extra byte is the NUL; a text of 255 bytes fills the 256-byte buffer exactly.
    std::memcpy(destination, text, length + 1);
    return true;
}

}  // namespace

void RFileSpec::SetPath(const char*, bool) {
    Unimplemented();
}

void RFileSpec::CopyFrom(const RFileSpec&) {
    Unimplemented();
}

bool RFileSpec::PrependToName(const char* text) {
    return AddToName(text, true);
}

bool RFileSpec::AppendToName(const char* text) {
    return AddToName(text, false);
}

bool RFileSpec::AddToName(const char* text, bool atFront) {
    RString255 name;
    GetNameWithoutExtension(name);
    int32_t textLength = static_cast<int32_t>(strnlen(text, kFileSpecPathLimit + 1));
    // The added text is never shortened, so it must fit by itself. This also guarantees that the
    // loop below ends, at the latest when the old name is empty.
    if (textLength > GetMaxNameLength() || textLength > kFileSpecPathLimit) {
        RaiseFailure(kFailIO, 0);
        return false;
    }
    bool fits = true;
    // With a longest name of 31, a name of 30 bytes and a text of 4, three bytes are dropped from
    // the name's start, leaving 27 + 4, and the answer is false.
    while (name.GetByteLength() + textLength > GetMaxNameLength()) {
        name.Delete(1, 1);
        fits = false;
    }
    // Room for two parts of up to 255 bytes each and one NUL.
    char result[2 * kFileSpecPathLimit + 1];
    const char* first = atFront ? text : name.GetBuffer();
    const char* second = atFront ? name.GetBuffer() : text;
    size_t firstLength = std::strlen(first);
    std::memcpy(result, first, firstLength);
    std::memcpy(result + firstLength, second, std::strlen(second) + 1);
    SetNameKeepExtension(result);
    return fits;
}

int32_t RFileSpec::GetMaxNameLength() {
    Unimplemented();
    return 0;
}

void RFileSpec::CloseStream() {
    Unimplemented();
}

void RFileSpec::Create() {
    Unimplemented();
}

void RFileSpec::Delete() {
    Unimplemented();
}

void RFileSpec::OpenStream(int32_t) {
    Unimplemented();
}

bool RFileSpec::Exists() {
    Unimplemented();
    return false;
}

uint32_t RFileSpec::GetCreationTime() {
    Unimplemented();
    return 0;
}

void RFileSpec::GetFileSize(int32_t& size) {
    // Set before raising, so that a caller still finds 0 if the failure returns.
    size = 0;
    Unimplemented();
}

void RFileSpec::GetStreamPosition(int32_t&) {
    Unimplemented();
}

uint32_t RFileSpec::GetModificationTime() {
    Unimplemented();
    return 0;
}

void RFileSpec::GetTemporaryName(RString&) {
    Unimplemented();
}

void RFileSpec::GetFullPath(RString&) const {
    Unimplemented();
}

void RFileSpec::GetName(RString&) const {
    Unimplemented();
}

void RFileSpec::GetFolderPath(RString&) const {
    Unimplemented();
}

void RFileSpec::GetNameWithoutExtension(RString&) const {
    Unimplemented();
}

void RFileSpec::SetNameKeepExtension(const char*) {
    Unimplemented();
}

void RFileSpec::GetPath(RString&) const {
    Unimplemented();
}

void RFileSpec::SetExtension(const char*) {
    Unimplemented();
}

void RFileSpec::GetFileSize2(int32_t& size) {
    size = 0;
    Unimplemented();
}

void RFileSpec::ReservedSpecOpA() {
    Unimplemented();
}

void RFileSpec::GetSectorSize(uint32_t& bytes) {
    bytes = 0;
    Unimplemented();
}

void RFileSpec::GetFreeSectors(uint32_t& sectors) {
    sectors = 0;
    Unimplemented();
}

bool RFileSpec::IsSameFile(const RFileSpec&) const {
    Unimplemented();
    return false;
}

void RFileSpec::MoveTo(const char*) {
    Unimplemented();
}

void RFileSpec::GetFileType(uint32_t& type) const {
    // The registered type wins; a file whose extension belongs to no record answers with the
    // extension code itself.
    GetDocumentType(type);
    if (type == 0) {
        GetExtensionCode(type);
        type = NormalizeTypeCode(type);
    }
}

void RFileSpec::SetFileType(uint32_t type) {
    FileTypeRecord* record = FindFileTypeByCode(GetRegisteredFileTypes(), type);
    // Without a record, the type code itself serves as the extension code.
    if (record == nullptr) return SetExtensionCode(type);
    uint32_t extension;
    // A file that already carries one of the type's extensions keeps it. For a type with TXT and
    // ASC, "a.asc" stays as it is, while "a.doc" gets TXT, the first.
    GetExtensionCode(extension);
    // A type without extensions has none to give.
    if (record->HasExtension(extension) || record->CountExtensions() == 0) return;
    SetExtensionCode(record->GetExtension(1));
}

void RFileSpec::GetExtensionCodeWrapper(uint32_t& code) const {
    GetExtensionCode(code);
}

void RFileSpec::GetExtensionCode(uint32_t& code) const {
    code = 0;
    Unimplemented();
}

void RFileSpec::SetExtensionCode(uint32_t) {
    Unimplemented();
}

void RFileSpec::GetCreatorCode(uint32_t& code) const {
    code = 0;
    Unimplemented();
}

void RFileSpec::SetCreatorCode(uint32_t) {
    Unimplemented();
}

void RFileSpec::GetDocumentType(uint32_t& type) const {
    // The lookup calls GetExtensionCode on this object, so a derived class that defines that one
    // gets this answer too.
    type = GetDocumentTypeOfFile(GetRegisteredFileTypes(), *this);
}

void RFileSpec::SetOpenMode(int32_t) {
    Unimplemented();
}

RFileStream* RFileSpec::GetReadStream() {
    Unimplemented();
    return nullptr;
}

RFileStream* RFileSpec::GetWriteStream() {
    Unimplemented();
    return nullptr;
}

void RFileSpec::GetOpenMode(int32_t& mode) const {
    mode = 0;
    Unimplemented();
}

RFileSpec* RFileSpec::NewResourceFileSpec() const {
    Unimplemented();
    return nullptr;
}

bool RFileSpec::HasOpenStream() {
    return GetReadStream() != nullptr || GetWriteStream() != nullptr;
}

void RFileSpec::GetFolderSpec(RFileSpec& folder) const {
    // The path is complete in a local string before folder changes, so folder may be this same
    // object.
    RString255 path;
    GetFolderPath(path);
    folder.SetPath(path.GetBuffer(), true);
}

void RFileSpec::MoveIntoFolder(const RFileSpec& folder) {
    // Wider than a path may be, so that the folder and name can be joined first and the length
    // judged afterwards by CopyPath.
    RString1023 path;
    folder.GetFullPath(path);
    int32_t length = path.GetByteLength();
    // The length test comes first because an empty path has no last byte to look at.
    if (length > 0 && path.GetBuffer()[length - 1] != GetPathSeparator())
        path.AppendChar(static_cast<uint8_t>(GetPathSeparator()));
    RString255 name;
    GetName(name);
    path.Append(name);
    char combined[kFileSpecPathLimit + 1];
    if (CopyPath(combined, path.GetBuffer())) SetPath(combined, IsFolder());
}

void RFileSpec::GetPathRelativeTo(RString& text, const char* prefix) const {
    RString255 path;
    GetPath(path);
    size_t prefixLength = std::strlen(prefix);
    // Bytes are compared exactly, so case matters. With the prefix "C:\data\", "C:\data\a.txt"
    // gives "a.txt"; a path that does not match is given whole.
    bool hasPrefix = std::strncmp(path.GetBuffer(), prefix, prefixLength) == 0;
    text.AssignNulTerminated(path.GetBuffer() + (hasPrefix ? prefixLength : 0));
}

void RFileSpec::SetPathRelativeTo(const char* text, const char* baseFolderPath, bool isFolder) {
    char separator = GetPathSeparator();
    char converted[kFileSpecPathLimit + 1];
    if (!CopyPath(converted, text)) return;
    // Separators must be converted before the next test and StaysInside, which both look for the
    // platform's separator alone.
    ConvertPathSeparators(converted, separator);
    if (converted[0] != separator) return SetPath(converted, isFolder);

    // A base longer than the limit counts as 256. Even if its last counted byte is dropped below,
    // the text adds at least its separator, so the sum still exceeds 255 and is refused.
    size_t baseLength = strnlen(baseFolderPath, kFileSpecPathLimit + 1);
    if (baseLength == 0 || !StaysInside(converted, separator)) return RaiseFailure(kFailIO, 0);
    // The base's final separator gives way to the text's first.
    if (baseFolderPath[baseLength - 1] == separator) --baseLength;
    size_t textLength = std::strlen(converted);
    if (baseLength + textLength > static_cast<size_t>(kFileSpecPathLimit))
        return RaiseFailure(kFailIO, 0);
    char path[kFileSpecPathLimit + 1];
    // "C:\data\" with "/a/b.txt" copies 7 bytes of the base and then "\a\b.txt", giving
    // "C:\data\a\b.txt". The second copy brings the NUL.
    std::memcpy(path, baseFolderPath, baseLength);
    std::memcpy(path + baseLength, converted, textLength + 1);
    SetPath(path, isFolder);
}

void ConvertPathSeparators(char* text, char separator) {
    for (char* p = text; *p != '\0'; ++p)
        if (*p == ':' || *p == '/' || *p == '\\') *p = separator;
    // The loop also replaced a drive's colon: "C:/a" is now "C\\a", and the step below makes it
    // "C:\a". Since the first byte is a letter, the second can be read, if only as the NUL.
    bool driveLetter = (text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z');
    if (separator == '\\' && driveLetter && text[1] == '\\') text[1] = ':';
}

void FailIfNoFile(RFileSpec* file) {
    // The null test has to come first, as Exists is called on the object.
    if (file == nullptr || !file->Exists()) RaiseFailure(kFailNoSuchFile, 0);
}

RFileSpec* NewFileSpec() {
    return GetFoundationHooks().files.newFileSpec();
}
