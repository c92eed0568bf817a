/*
 * Skips one comma for each field before the wanted one, then cuts at the next comma.
 */
#include "foundation/strings/CommaFields.h"

std::string CommaField(const std::string& text, size_t index) {
    size_t start = 0;
    for (size_t i = 0; i < index; ++i) {
        start = text.find(',', start);
        if (start == std::string::npos) return {};
        ++start;
    }
    // Without a further comma find gives npos, and the oversized count makes substr take the rest.
    return text.substr(start, text.find(',', start) - start);
}
