#pragma once
#include <cstdint>

class RString;

// Window titles from templates: "Name/N" names the window's shortcut key N, and the part
// between "<<<" and ">>>" is where a document's name goes, again and again.

// Removes the first '/' and the character after it, answering that character; 0 (and the
// title unchanged) when no character follows a '/'.
int16_t ExtractShortcutKey(RString* title);

struct MarkedText {
    int16_t start = 0;  // 1-based start of the marked part; 0 without an opening marker
    int16_t kept = 0;   // characters outside the marked part
};
// Removes both markers. Without a closing marker the marked part runs to the end.
MarkedText RemoveTitleMarkers(RString* title);
// Replaces all but kept characters from start with the text; kept 0 replaces everything.
void ReplaceMarkedText(RString* title, int16_t start, int16_t kept, const RString& text);
bool TitlesEqual(const RString& a, const RString& b);
