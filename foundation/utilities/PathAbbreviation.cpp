/*
 * Shortens paths that exceed a character limit, either by dropping folders behind the first
 * separator or by cutting the end.
 */
#include "foundation/utilities/PathAbbreviation.h"

#include <algorithm>

#include "foundation/strings/FixedStrings.h"

namespace {

constexpr int32_t kEllipsisLength = 3;

void AbbreviateInMiddle(RString& path, int32_t maximum) {
    int32_t firstSeparator = path.FindChar('\\', 1);
    path.Insert(RString15("..."), firstSeparator + 1);
    int32_t cut = firstSeparator + 1 + kEllipsisLength;
    while (path.GetCharCount() > maximum) {
        // Searching from behind the cut position takes at least one character each time.
        int32_t nextSeparator = path.FindChar('\\', cut + 1);
        if (nextSeparator == 0) {
            path.Delete(cut, path.GetCharCount() - maximum);
            return;
        }
        // With maximum 15, "C:\one\two\file.txt" becomes "C:\...one\two\file.txt", then
        // "C:\...\two\file.txt", then "C:\...\file.txt", which fits.
        path.Delete(cut, nextSeparator - cut);
    }
}

void AbbreviateAtEnd(RString& path, int32_t maximum) {
    bool ellipsis = maximum >= kEllipsisLength;
    // With maximum 8, 5 characters stay and "C:\one\two" becomes "C:\on...". Below 3 there is no
    // room for the dots, and a negative maximum keeps nothing.
    int32_t kept = ellipsis ? maximum - kEllipsisLength : std::max(maximum, 0);
    path.Delete(kept + 1, path.GetCharCount() - kept);
    if (ellipsis) path.Append(RString15("..."));
}

}  // namespace

void AbbreviatePath(RString& path, int32_t maximum, bool middle) {
    if (path.GetCharCount() <= maximum) return;
    if (middle)
        AbbreviateInMiddle(path, maximum);
    else
        AbbreviateAtEnd(path, maximum);
}
