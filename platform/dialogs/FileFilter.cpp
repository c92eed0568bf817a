/*
 * Builds the filter text of the file dialogs and translates between positions in it and type
 * codes. BuildFileFilter writes the grouped pairs first and records their kinds in the same order,
 * then one pair per file type, then the all-files pair. The lookup functions hold no state and
 * work out positions from the list of types and the recorded kinds, so they are right only with
 * the same types and the kinds that BuildFileFilter filled.
 */
#include "platform/dialogs/FileFilter.h"

#include <string>

#include "foundation/failure/Failure.h"
#include "foundation/files/FileTypes.h"
#include "foundation/files/FourCharCode.h"
#include "foundation/memory/Memory.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/FixedStrings.h"

namespace {

constexpr int16_t kAllFilesList = 400;

const FileTypeRecord* RecordAt(const PointerList* types, int32_t index) {
    return static_cast<const FileTypeRecord*>(types->At(index));
}

void AppendPatterns(std::string& patterns, const FileTypeRecord& type) {
    // Lists are 1-based here. The text is used as a C string, so its four bytes hold at most three
    // characters and the NUL.
    for (int32_t i = 1; i <= type.CountExtensions(); ++i) {
        char text[4];
        FourCharCodeToText(type.GetExtension(i), text);
        if (!patterns.empty()) patterns += ';';
        patterns += std::string("*.") + text;
    }
}

void AppendPair(std::string& filter, const char* name, const std::string& patterns) {
    filter += std::string(name) + " (" + patterns + ")";
    filter += '\0';
    filter += patterns;
    filter += '\0';
}

bool KindHasTypes(const PointerList* types, uint32_t kind) {
    for (int32_t i = 1; i <= types->Count(); ++i)
        if (RecordAt(types, i)->GetDocumentKind() == kind) return true;
    return false;
}

// Walks the known document types rather than the file types, so each group takes its name and
// place from that table, and one that no file type belongs to is skipped.
void AppendGroupedPairs(std::string& filter, const PointerList* types, ElementArray* kinds) {
    for (int32_t d = 1; d <= CountDocumentTypes(); ++d) {
        RString31 name;
        const uint32_t kind = GetDocumentTypeAt(d, name);
        if (!KindHasTypes(types, kind)) continue;
        std::string patterns;
        for (int32_t i = 1; i <= types->Count(); ++i)
            if (RecordAt(types, i)->GetDocumentKind() == kind)
                AppendPatterns(patterns, *RecordAt(types, i));
        AppendPair(filter, name.GetBuffer(), patterns);
        // Appended in step with the pair just written, so that position n in kinds is filter entry
        // n.
        kinds->InsertAt(kinds->Count() + 1, &kind);
    }
}

int32_t KindPosition(const ElementArray& kinds, uint32_t type) {
    for (int32_t i = 1; i <= kinds.Count(); ++i)
        if (*static_cast<const uint32_t*>(kinds.At(i)) == type) return i;
    return 0;
}

}  // namespace

// Pass kinds in empty, because its count becomes the offset of the file types' own entries. Two
// types of different kinds give entries 1 and 2 for the groups, 3 and 4 for the types and 5 for
// all files.
char* BuildFileFilter(const PointerList* types, bool allFiles, ElementArray* kinds) {
    std::string filter;
    const bool any = types != nullptr && types->Count() > 0;
    if (any && !AllFileTypesHaveSameDocumentKind(types)) AppendGroupedPairs(filter, types, kinds);
    for (int32_t i = 1; any && i <= types->Count(); ++i) {
        std::string patterns;
        AppendPatterns(patterns, *RecordAt(types, i));
        AppendPair(filter, RecordAt(types, i)->GetName().GetBuffer(), patterns);
    }
    if (allFiles) {
        RString255 name;
        ReadResourceString(name, kAllFilesList, 1);
        filter += std::string(name.GetBuffer(), static_cast<size_t>(name.GetByteLength()));
        filter += '\0';
        filter += "*.*";
        filter += '\0';
    }
    // This NUL follows the one that ended the last pair and so closes the list; with no pairs it
    // is the whole filter.
    filter += '\0';
    auto* block = static_cast<char*>(AllocateMemory(filter.size() + 1));
    if (block == nullptr) {
        RaiseFailure(kFailOutOfMemory, 0);
        return nullptr;
    }
    CopyBytesForward(block, filter.data(), static_cast<int64_t>(filter.size()));
    block[filter.size()] = '\0';
    return block;
}

uint32_t FilterEntryType(const PointerList* types, const ElementArray& kinds, int32_t entry) {
    if (entry >= 1 && entry <= kinds.Count()) return *static_cast<const uint32_t*>(kinds.At(entry));
    // With two kinds and two types, entry 3 gives index 1, the first type, while entry 5 gives
    // index 3, which is past the types and falls through to kAnyFileType.
    const int32_t index = entry - kinds.Count();
    if (types != nullptr && index >= 1 && index <= types->Count())
        return RecordAt(types, index)->GetTypeCode();
    return kAnyFileType;
}

int32_t FilterEntryOfType(const PointerList* types, const ElementArray& kinds, uint32_t type) {
    // Position 0 means that the type is no grouped kind, so a code that is both a kind and a file
    // type resolves to its group.
    if (const int32_t kind = KindPosition(kinds, type)) return kind;
    return FilterEntryOfFileType(types, kinds, type);
}

int32_t FilterEntryOfFileType(const PointerList* types, const ElementArray& kinds, uint32_t type) {
    for (int32_t i = 1; types != nullptr && i <= types->Count(); ++i)
        if (RecordAt(types, i)->GetTypeCode() == type) return kinds.Count() + i;
    return 1;
}

void FixNameExtension(RString& name, const char* extension) {
    std::string text(name.GetBuffer(), static_cast<size_t>(name.GetByteLength()));
    const size_t dot = text.rfind('.');
    // "report" becomes "report.txt". In "report.tx" the dot is at 6 and 9 - 6 - 1 = 2 characters
    // follow, so they are replaced; "notes.backup" has six after its dot and stays as it is.
    if (dot == std::string::npos) {
        text += std::string(".") + extension;
    } else if (text.size() - dot - 1 <= 3) {
        text = text.substr(0, dot + 1) + extension;
    }
    name.AssignBytes(text.data(), static_cast<int32_t>(text.size()));
}
