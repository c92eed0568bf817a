#pragma once
#include <cstdint>

class RResourceHandle;
class RString;

// Texts from 'STR#' lists (a 16-bit count, then the strings, each a length byte and its
// bytes) and 'STR ' resources (one such string), looked up along the chain from the
// current resource file. A missing list, item or resource gives the empty text; a list
// whose strings run past its data raises -39.

// Item index (1-based) of the list: false, with the text empty, when the index is below 1
// or above the count. No variant is selected.
bool GetListItem(const RResourceHandle& list, int32_t index, RString& text);

// A text that begins with "@" holds variants for several platforms: only the part after
// "@W" up to the next "@" (or the end) is kept, the empty text when there is no "@W" part.
// The text is then translated from the file character set.
void SelectPlatformText(RString& text);

void ReadResourceString(RString& text, int16_t listID, int32_t index);
void ReadSingleStringResource(RString& text, int16_t id);
