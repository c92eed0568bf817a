#pragma once
#include <cstdint>

#include "foundation/strings/RString.h"

// The names of the files of an image sequence: a folder, a name whose trailing run of
// digits is the file's number, and an extension. Paths are Win32 paths; a result that
// does not fit the caller's string raises -7.

// The sequence movie's file numbers are 16-bit: the last number a sequence reaches.
inline constexpr int32_t kLastSequenceNumber = 32767;
// The writer's numbers are 32-bit, but first number + frame count stays within this.
inline constexpr int32_t kLargestWriterNumber = 99999999;

// The number the name without extension ends with; unnumbered set and 0 without digits
// there. A number above kLastSequenceNumber (however many digits) raises -1.
int32_t ReadSequenceNumber(const RString& path, bool& unnumbered);

// The path with the name's trailing digit run replaced by the number, padded with '0' to
// the run's length (a wider number keeps all its digits); a name without digits gets the
// number appended. Folder and extension stay.
void ReplaceSequenceNumber(int32_t number, const RString& path, RString& result);

// The path with the number appended to the name, padded with '0' to as many digits as
// the last number has; when name and digits would be longer than the longest name, the
// name is cut at its end to make room. The extension stays.
void AppendWriterNumber(int32_t number, int32_t lastNumber, int32_t longestName,
                        const RString& path, RString& result);
