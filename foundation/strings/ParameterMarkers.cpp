/*
 * Finds a marker, replaces its two bytes, cuts the text to the limit and searches on behind the
 * inserted parameter until no marker is left.
 */
#include "foundation/strings/ParameterMarkers.h"

#include <algorithm>

#include "foundation/strings/DoubleByte.h"

namespace {

size_t FindMarker(const std::string& text, char digit, size_t from) {
    // A start beyond the end, possible once the text has been cut, finds nothing.
    for (size_t at = from; at + 1 < text.size();) {
        if (text[at] == '^' && text[at + 1] == digit) return at;
        // CharBytesAt answers 0 at a NUL inside the text; the minimum of 1 keeps the walk moving.
        at += static_cast<size_t>(std::max(CharBytesAt(text.c_str() + at), 1));
    }
    return std::string::npos;
}

}  // namespace

void ReplaceParameterMarker(std::string* text, char digit, std::string_view parameter,
                            size_t limit) {
    for (size_t at = FindMarker(*text, digit, 0); at != std::string::npos;
         at = FindMarker(*text, digit, at + parameter.size())) {
        text->replace(at, 2, parameter);
        // Inserting may grow the text without bound; what lies past the limit is cut.
        if (text->size() > limit) text->resize(limit);
    }
}
