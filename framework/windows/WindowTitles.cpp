/*
 * Takes apart window titles that carry a shortcut key or a marked place for a name, and later
 * fills that place. RemoveTitleMarkers turns the markers into a start and a count of characters to
 * keep, and ReplaceMarkedText uses this pair for each new name. Positions count from 1, and a
 * search answers 0 when nothing is found.
 */
#include "framework/windows/WindowTitles.h"

#include <cstring>

#include "foundation/strings/FixedStrings.h"

namespace {

int32_t FindText(const RString& title, const char* text, int32_t from) {
    RString63 pattern;
    pattern.AssignNulTerminated(text);
    return title.Find(pattern, from);
}

}  // namespace

int16_t ExtractShortcutKey(RString* title) {
    int32_t slash = title->FindChar('/', 1);
    // A '/' at the very end has no key after it. In "Tools/T" the slash is at 6 of 7 characters,
    // so 'T' is answered and "Tools" remains.
    if (slash == 0 || slash >= title->GetCharCount()) return 0;
    auto key = static_cast<int16_t>(title->GetCharAt(slash));
    title->Delete(slash, 2);
    return key;
}

MarkedText RemoveTitleMarkers(RString* title) {
    MarkedText marked;
    int32_t open = FindText(*title, "<<<", 1);
    if (open == 0) {
        marked.kept = static_cast<int16_t>(title->GetCharCount());
        return marked;
    }
    title->Delete(open, 3);
    // The search starts at open, where the marked text begins once the opening marker is gone.
    int32_t close = FindText(*title, ">>>", open);
    if (close != 0) title->Delete(close, 3);
    int32_t end = close != 0 ? close : title->GetCharCount() + 1;
    marked.start = static_cast<int16_t>(open);
    // "Doc <<<Name>>> x" becomes "Doc Name x" with start 5 and end 9, so 10 - 4 = 6 characters are
    // kept.
    marked.kept = static_cast<int16_t>(title->GetCharCount() - (end - open));
    return marked;
}

void ReplaceMarkedText(RString* title, int16_t start, int16_t kept, const RString& text) {
    if (kept == 0) {
        title->Assign(text);
        return;
    }
    // Whatever exceeds the kept count is the previous name, so names of different lengths can
    // follow one another.
    int32_t removed = title->GetCharCount() - kept;
    if (removed > 0) title->Delete(start, removed);
    // The marked part was at the end of the title, so nothing is left to insert before.
    if (start > title->GetCharCount()) {
        title->Append(text);
        return;
    }
    title->Insert(text, start);
}

bool TitlesEqual(const RString& a, const RString& b) {
    return a.GetByteLength() == b.GetByteLength() &&
           std::memcmp(a.GetBuffer(), b.GetBuffer(), static_cast<size_t>(a.GetByteLength())) == 0;
}
