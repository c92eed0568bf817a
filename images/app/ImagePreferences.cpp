/*
 * Writes the preferences as lines of key and value and reads them back in the same fixed order, so
 * the writer and the reader have to change together. The reader checks each key before it takes
 * the value, and a wrong one raises. The drive functions walk the drive numbers from 1 up to 26,
 * either to check the volume of a scratch path or to find a temporary folder on the first fixed
 * drive.
 */
#include "images/app/ImagePreferences.h"

#include <cstring>

#include "foundation/failure/Failure.h"
#include "foundation/streams/RStream.h"
#include "platform/files/Win32Volumes.h"

namespace {

constexpr char kPlugPathKey[] = "IMPlugPath=";
constexpr char kScratchPathKey[] = "IMScratchPath=";
constexpr char kPrefixKey[] = "IMPrefix=";
constexpr char kSuffixKey[] = "IMSuffix=";
constexpr char kSaveBatchKey[] = "IMSaveBatchQ=";
constexpr char kSaveBatchTimeKey[] = "IMSaveBatchQTime=";
constexpr char kDitheringKey[] = "IMDithering=";
constexpr char kAdaptivePaletteKey[] = "IMAdaptivePalette=";
constexpr char kHierarchicalKey[] = "IMHierarchical=";
constexpr int32_t kLastDrive = 26;
constexpr int32_t kFixedDrive = 2;
constexpr int32_t kNoMoreDrives = 1;

// The space ends the key as a word of its own: ExpectKey compares a whole word with the key, '='
// included.
void WriteKey(RStream& stream, const char* key) {
    stream.WriteNulTerminated(key);
    stream.Write(" ", 1);
}

void WriteText(RStream& stream, const char* key, const RString& text) {
    WriteKey(stream, key);
    StreamWriteString(stream, text);
    StreamNewline(stream);
}

void WriteFlag(RStream& stream, const char* key, bool flag) {
    WriteKey(stream, key);
    stream.WriteNulTerminated(flag ? "true" : "false");
    StreamNewline(stream);
}

void ExpectKey(RStream& stream, const char* key) {
    RString255 word;
    StreamReadString(stream, word);
    // The match is exact, so a line that is absent, renamed or out of order raises here before its
    // value is taken.
    if (std::strcmp(word.GetBuffer(), key) != 0) RaiseFailure(kFailGeneral, 0);
}

void ReadText(RStream& stream, const char* key, RString& text) {
    ExpectKey(stream, key);
    StreamReadString(stream, text);
}

uint8_t ReadFlag(RStream& stream, const char* key) {
    RString255 word;
    ReadText(stream, key, word);
    // A word such as "True" or "1" reads as 0 and does not raise.
    return std::strcmp(word.GetBuffer(), "true") == 0 ? 1 : 0;
}

}  // namespace

void WriteImagePreferences(RStream& stream, const ImagePreferences& preferences) {
    WriteText(stream, kPlugPathKey, preferences.plugInPath);
    WriteText(stream, kScratchPathKey, preferences.scratchPath);
    WriteText(stream, kPrefixKey, preferences.prefix);
    WriteText(stream, kSuffixKey, preferences.suffix);
    WriteKey(stream, kSaveBatchKey);
    // With the flag on, the newline inside this branch ends the flag's line and the one after the
    // branch ends the interval's. With the flag off, the one after the branch ends the flag's
    // line.
    if (preferences.saveBatchQueue != 0) {
        stream.WriteNulTerminated("true");
        StreamNewline(stream);
        WriteKey(stream, kSaveBatchTimeKey);
        stream.WriteLong(preferences.batchSaveInterval);
    } else {
        stream.WriteNulTerminated("false");
    }
    StreamNewline(stream);
    WriteFlag(stream, kDitheringKey, preferences.dithering != 0);
    WriteFlag(stream, kAdaptivePaletteKey, preferences.adaptivePalette != 0);
    WriteFlag(stream, kHierarchicalKey, preferences.hierarchicalMenus != 0);
}

void ReadImagePreferences(RStream& stream, ImagePreferences& preferences, bool extensionNaming) {
    ReadText(stream, kPlugPathKey, preferences.plugInPath);
    ReadText(stream, kScratchPathKey, preferences.scratchPath);
    ReadText(stream, kPrefixKey, preferences.prefix);
    ReadText(stream, kSuffixKey, preferences.suffix);
    // The two lines are in the stream under either naming, so they are read first and only then
    // dropped; skipping them would make the next key fail.
    if (extensionNaming) {
        preferences.prefix.AssignNulTerminated("");
        preferences.suffix.AssignNulTerminated("");
    }
    preferences.saveBatchQueue = ReadFlag(stream, kSaveBatchKey);
    // After a "false" there is no interval line to read, and batchSaveInterval keeps the value the
    // caller passed in.
    if (preferences.saveBatchQueue != 0) {
        ExpectKey(stream, kSaveBatchTimeKey);
        int32_t interval = 0;
        stream.ReadLong(interval);
        // Only the low 16 bits are kept: 20 stays 20, and 65556 also becomes 20.
        preferences.batchSaveInterval = static_cast<int16_t>(static_cast<uint32_t>(interval));
    }
    preferences.dithering = ReadFlag(stream, kDitheringKey);
    preferences.adaptivePalette = ReadFlag(stream, kAdaptivePaletteKey);
    preferences.hierarchicalMenus = ReadFlag(stream, kHierarchicalKey);
}

void ValidateScratchPath(RString& path) {
    RString255 root;
    // Only the volume roots are compared; whether the folder itself exists is not looked at.
    GetVolumeRootPath(path.GetBuffer(), root);
    for (int32_t drive = 1; drive <= kLastDrive; ++drive) {
        RString255 name;
        const int32_t kind = GetFixedDriveName(drive, name);
        if (kind == kNoMoreDrives) break;
        if (kind != kFixedDrive) continue;
        RString255 driveRoot;
        GetVolumeRootPath(name.GetBuffer(), driveRoot);
        // Drive letters name the same volume in either case.
        if (EqualsIgnoringCase(root, driveRoot)) return;
    }
    RString255 folder;
    if (GetFirstFixedDriveTempFolder(folder)) path.Assign(folder);
}

bool GetFirstFixedDriveTempFolder(RString& folder) {
    for (int32_t drive = 1; drive <= kLastDrive; ++drive) {
        RString255 name;
        const int32_t kind = GetFixedDriveName(drive, name);
        if (kind == kNoMoreDrives) return false;
        // Drives of another kind are passed over without ending the search, and the folder is
        // written only once a fixed drive is found.
        if (kind != kFixedDrive) continue;
        GetTempFolderPath(name.GetBuffer(), folder);
        return true;
    }
    return false;
}

bool IsStorablePreferenceText(const RString& text) {
    // The limit itself is excluded: a text of exactly kTextLimit bytes is refused.
    return std::strchr(text.GetBuffer(), '"') == nullptr &&
           text.GetByteLength() < RStream::kTextLimit;
}
