/*
 * Fetches numbered list strings through the alert hooks into the framework's string type, and
 * compares two strings byte for byte.
 */
#include "framework/dialogitems/ItemTexts.h"

#include <cstring>
#include <string>

#include "foundation/hooks/FoundationHooks.h"
#include "foundation/strings/RString.h"

void LoadListText(int16_t listID, int16_t index, RString* text) {
    const std::string item = GetFoundationHooks().alerts.getIndexedString(listID, index);
    text->AssignBytes(item.data(), static_cast<int32_t>(item.size()));
}

bool SameText(const RString& a, const RString& b) {
    // Equal lengths are established first, so memcmp stays inside both buffers.
    return a.GetByteLength() == b.GetByteLength() &&
           std::memcmp(a.GetBuffer(), b.GetBuffer(), static_cast<size_t>(a.GetByteLength())) == 0;
}
