#pragma once
#include <cstdint>

class RString;

// Texts of a duration and of the clock. Their words and format come from 'STR#' lists,
// read through the 'STR#' hook of the alert hooks: 5401 holds the unit words
// (items 1-3: hours, minutes, seconds; 4-6: the same for a count of one), 131 item 1 the
// time format.

// Hours and minutes when there are hours ("1 hour 1 minute"), else minutes and seconds
// ("0 minutes 59 seconds"). A negative count gets no word; numbers and words are cut at
// 15 bytes.
void FormatDurationText(int32_t seconds, RString& text);

// The local time through the standard time conversion, with the format of 'STR#' 131
// item 1, or "%I:%M:%S %p" when that item is empty; at most 255 bytes.
void FormatCurrentTime(RString& text);
