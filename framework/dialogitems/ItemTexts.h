#pragma once
#include <cstdint>

class RString;

// The text of a 'STR#' list's item (1-based) into the text; the empty text for an item
// that is not there.
void LoadListText(int16_t listID, int16_t index, RString* text);
bool SameText(const RString& a, const RString& b);
