/*
 * Writes durations and the current time of day as text, with the unit words and the time format
 * taken from indexed string lists through the alert hooks. A duration shows two units: hours and
 * minutes from one hour up, otherwise minutes and seconds.
 */
#include "foundation/utilities/TimeTexts.h"

#include <algorithm>
#include <ctime>
#include <string>

#include "foundation/hooks/FoundationHooks.h"
#include "foundation/strings/FixedStrings.h"

namespace {

constexpr int16_t kUnitWordsList = 5401;
constexpr int16_t kHoursWord = 1;
constexpr int16_t kMinutesWord = 2;
constexpr int16_t kSecondsWord = 3;
// Added to a plural word's item to reach its singular: hours are item 1, one hour is item 4.
constexpr int16_t kSingularOffset = 3;
constexpr int16_t kTimeFormatList = 131;
constexpr const char* kDefaultTimeFormat = "%I:%M:%S %p";

std::string IndexedString(int16_t list, int16_t item) {
    return GetFoundationHooks().alerts.getIndexedString(list, item);
}

// The count, a blank, and its unit word: the plural one for 0 and above 1.
void AppendCount(RString& text, int32_t count, int16_t pluralWord) {
    RString15 number;
    number.SetLong(count);
    RString15 word;
    // A negative count keeps its number and the blank but gets no unit word.
    if (count >= 0) {
        std::string source =
            IndexedString(kUnitWordsList, count == 1 ? pluralWord + kSingularOffset : pluralWord);
        RString255 whole;
        whole.AssignBytes(source.data(), std::min<int32_t>(source.size(), whole.GetCapacity()));
        word.Append(whole);
    }
    text.Append(number);
    text.AppendChar(' ');
    text.Append(word);
}

}  // namespace

void FormatDurationText(int32_t seconds, RString& text) {
    int32_t hours = seconds / 3600;
    // For 3725 seconds, hours is 1 and minutes is 62 - 60 = 2; the remaining 5 seconds are
    // dropped. For 125 seconds the text shows 2 minutes and 5 seconds.
    int32_t minutes = seconds / 60 - hours * 60;
    text.AssignNulTerminated("");
    if (hours > 0) {
        AppendCount(text, hours, kHoursWord);
        text.AppendChar(' ');
        AppendCount(text, minutes, kMinutesWord);
    } else {
        AppendCount(text, minutes, kMinutesWord);
        text.AppendChar(' ');
        AppendCount(text, seconds % 60, kSecondsWord);
    }
}

void FormatCurrentTime(RString& text) {
    std::string format = IndexedString(kTimeFormatList, 1);
    // An empty format would give an empty text, so the default stands in when the list has no
    // entry.
    if (format.empty()) format = kDefaultTimeFormat;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[256];
    // A text that does not fit gives 0 and leaves the buffer undefined.
    size_t length = std::strftime(buffer, sizeof buffer, format.c_str(), &local);
    text.AssignBytes(buffer, static_cast<int32_t>(length));
}
