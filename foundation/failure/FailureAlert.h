#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Reporting a failure to the user. The texts come from 'RERR' tables: each maps ranges
// of codes to items of the 'STR#' list with the table's own ID. Table 128 explains what
// went wrong, 129 says what to do, 130 holds message texts; the application's own
// table, the ID plus 1000, is consulted first. The services used are the alert hooks
// (FoundationHooks.h).
//
// The message word of a failure, by its high 16 bits:
//   0   the low word is a command number; its menu text is the message
//   -1  the low word is the alert to show, with the code in decimal as the explanation
//   -2  the low word is looked up in the message table
//   -3  as -2, and the low word also stands for the code in the recovery lookup
//   any other: a 'STR#' list, the low word the index of the message in it.
//
// A code equal to one of the last two reported within 180 ticks of the last report
// only beeps.
//
// A failure may also name what it happened to (a file's path, a document's title): the
// failure's parameter text, set by the handler that knows it before it raises the
// failure on. It replaces the marker "^3" in the texts found, and each report clears it,
// so it never reaches a later failure.

inline constexpr size_t kAlertTextCapacity = 255;
inline constexpr int16_t kExplanationTable = 128;
inline constexpr int16_t kRecoveryTable = 129;
inline constexpr int16_t kMessageTable = 130;
inline constexpr int16_t kApplicationTableOffset = 1000;
inline constexpr uint32_t kRepeatTicks = 180;

// Shows the failure alert (180-185, by which texts were found) or beeps for a repeat.
// A failure while doing so is raised on as -1.
void ShowFailureAlert(int16_t code, int32_t message);

// The parameter text of the failure being raised; cut at kAlertTextCapacity.
void SetFailureParameterText(std::string_view text);

// The application's table (ID + 1000) first, then the table itself.
bool FindErrorText(int16_t code, int16_t resourceID, std::string* text);
// The text of the first entry of the table whose range holds the code. Empties the text
// first; false when the table is absent or no entry holds the code.
bool FindErrorTextInList(int16_t code, int16_t resourceID, std::string* text);
