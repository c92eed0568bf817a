#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Markers in alert and dialog texts: a caret and a digit ("^0" to "^3"), each replaced by
// a parameter text.

// Replaces every occurrence of the digit's marker with the parameter, searching from the
// first character and going on after each inserted text, so a marker inside the
// parameter stays. Markers are found by character: the second byte of a double-byte
// character is never a caret. What grows past the limit is cut.
void ReplaceParameterMarker(std::string* text, char digit, std::string_view parameter,
                            size_t limit);
