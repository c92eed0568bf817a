#pragma once
#include <cstdint>

class RString;

// The text that the 'RERR' table resourceID gives for a failure code: the first entry
// (lowest code, highest code, index; 16-bit signed) whose range holds the code names the
// item of the 'STR#' list with the same ID. False, with the text empty, when there is no
// such table along the resource chain or no entry holds the code. A table that ends
// inside an entry raises -39.
bool LookUpErrorText(int16_t code, int16_t resourceID, RString& text);
