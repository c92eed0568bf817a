#pragma once
#include <cstdint>

#include "foundation/files/FourCharCode.h"  // kAnyFileType

// Failures of documents and their files beyond the shared codes.
inline constexpr int16_t kFailDiskFull = -34;
// No document kind takes the file.
inline constexpr int16_t kFailNoDocumentForFile = static_cast<int16_t>(35527 - 65536);
inline constexpr int16_t kFailOtherDocumentHoldsFile = static_cast<int16_t>(35528 - 65536);
inline constexpr int16_t kFailFileProblem = static_cast<int16_t>(35529 - 65536);
inline constexpr int16_t kFailRevertFileMissing = static_cast<int16_t>(35530 - 65536);
inline constexpr int16_t kFailUnknownFileType = static_cast<int16_t>(35535 - 65536);

// The messages a failed save is raised again with.
inline constexpr int32_t kSaveFailedMessage = 0x820002;
inline constexpr int32_t kSaveAsFailedMessage = 0x820007;
inline constexpr int32_t kSaveCopyFailedMessage = 0x820008;

// The document commands.
inline constexpr int32_t kCommandSave = 30;
inline constexpr int32_t kCommandSaveBeforeClose = 31;
inline constexpr int32_t kCommandSaveAs = 32;
inline constexpr int32_t kCommandSaveCopy = 33;
inline constexpr int32_t kCommandRevert = 34;
inline constexpr int32_t kCommandSaveAgain = 37;
inline constexpr int32_t kCommandNew = 10;
inline constexpr int32_t kCommandOpen = 20;

// 'STR#' 250: the document texts, and the alerts documents ask.
inline constexpr int16_t kDocumentStrings = 250;
inline constexpr int32_t kUntitledTitleItem = 8;
inline constexpr int32_t kSaveChangesItem = 9;
inline constexpr int32_t kSaveChangesQuittingItem = 10;
inline constexpr int32_t kSaveProblemItem = 12;
inline constexpr int32_t kRevertProblemItem = 13;
inline constexpr int16_t kRevertAlert = 132;
inline constexpr int16_t kFileProblemAlert = 133;
inline constexpr int16_t kSpaceAlert = 134;
inline constexpr int16_t kWarnOnShowAlert = 135;
