/*
 * Turns a failure code into its message by scanning a table of code ranges and reading the list
 * item that the matching range names.
 */
#include "foundation/resources/ErrorTexts.h"

#include <memory>

#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/resources/ResourceStream.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/RString.h"

bool LookUpErrorText(int16_t code, int16_t resourceID, RString& text) {
    text.AssignBytes(nullptr, 0);
    std::unique_ptr<RResourceStream> table(
        NewResourceStream(GetResource(kErrorTableType, resourceID)));
    if (table->GetHandle() == nullptr) return false;
    const int16_t entries = table->ReadBigEndianShort();
    for (int16_t i = 0; i < entries && !table->HasFailed(); ++i) {
        const int16_t low = table->ReadBigEndianShort();
        const int16_t high = table->ReadBigEndianShort();
        const int16_t index = table->ReadBigEndianShort();
        // Both bounds belong to the range: an entry (-50, -40, 3) holds -43 and gives item 3. The
        // first match ends the scan, so a narrow range works only ahead of a wider one that covers
        // it.
        if (table->HasFailed() || code < low || code > high) continue;
        ReadResourceString(text, resourceID, index);
        return true;
    }
    return false;
}
