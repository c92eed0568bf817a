/*
 * Turns a failure code into text by scanning a table of code ranges. The table holds a big-endian
 * 16-bit count, then entries of three 16-bit values: lowest code, highest code and string index.
 * The first range that holds the code wins, so the order of entries matters.
 */
#include <vector>

#include "foundation/failure/FailureAlert.h"
#include "foundation/hooks/FoundationHooks.h"

namespace {

constexpr size_t kEntrySize = 6;

int16_t ReadBigEndian16(const uint8_t* bytes) {
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] << 8 | bytes[1]));
}

}  // namespace

bool FindErrorTextInList(int16_t code, int16_t resourceID, std::string* text) {
    text->clear();
    std::vector<uint8_t> table;
    if (!GetFoundationHooks().alerts.loadErrorTable(resourceID, &table) || table.size() < 2)
        return false;
    const int16_t count = ReadBigEndian16(table.data());
    // A count beyond the data reads only the entries present.
    for (size_t i = 0; i < static_cast<size_t>(count > 0 ? count : 0); ++i) {
        const size_t at = 2 + kEntrySize * i;
        // With 14 bytes and a count of 3, entries start at 2 and 8; the third would need bytes 14
        // to 19, so the scan ends.
        if (at + kEntrySize > table.size()) break;
        const int16_t lowest = ReadBigEndian16(&table[at]);
        const int16_t highest = ReadBigEndian16(&table[at + 2]);
        if (code < lowest || code > highest) continue;
        *text = GetFoundationHooks().alerts.getIndexedString(resourceID,
                                                             ReadBigEndian16(&table[at + 4]));
        if (text->size() > kAlertTextCapacity) text->resize(kAlertTextCapacity);
        // A matching entry counts as found even if its string is empty, so FindErrorText does not
        // go on to the second table.
        return true;
    }
    return false;
}

bool FindErrorText(int16_t code, int16_t resourceID, std::string* text) {
    // Added in 32 bits, since an ID above 31767 plus 1000 does not fit int16_t; such an ID skips
    // the application's table.
    const int32_t applicationID = int32_t{resourceID} + kApplicationTableOffset;
    if (applicationID <= INT16_MAX &&
        FindErrorTextInList(code, static_cast<int16_t>(applicationID), text))
        return true;
    return FindErrorTextInList(code, resourceID, text);
}
