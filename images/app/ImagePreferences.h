#pragma once
#include <cstdint>

#include "foundation/strings/FixedStrings.h"

class RStream;

// The image module's preferences, written to the program's preference file after the
// framework's keys as "Key= value" lines. Texts are quoted without escapes (the form the
// framework's own keys use), so a text holding a double quote could not be read back:
// such folders are refused where they are chosen.
struct ImagePreferences {
    RString255 plugInPath;  // ends with '\'
    RString255 scratchPath;
    RString255 prefix;
    RString255 suffix;
    uint8_t saveBatchQueue = 1;
    int16_t batchSaveInterval = 20;
    uint8_t hierarchicalMenus = 0;
    uint8_t dithering = 0;
    uint8_t adaptivePalette = 0;
};

void WriteImagePreferences(RStream& stream, const ImagePreferences& preferences);
// Any key other than the one expected raises -1 (the whole file then counts as
// unreadable). The interval line comes only after a batch flag of "true"; every flag is
// true exactly when its word is "true". With extension naming the prefix and suffix
// read as empty.
void ReadImagePreferences(RStream& stream, ImagePreferences& preferences, bool extensionNaming);

// Keeps the path when its volume is one of the fixed drives; otherwise it becomes the
// temporary folder of the first fixed drive (unchanged when there is none).
void ValidateScratchPath(RString& path);
// The temporary folder of the first fixed drive; false when there is no fixed drive.
bool GetFirstFixedDriveTempFolder(RString& folder);
// Whether the text can be stored as a preference value and read back.
bool IsStorablePreferenceText(const RString& text);
