/*
 * Shortens a text one character at a time, measuring it through the port after each cut, and puts
 * the ellipsis where the last character was taken out.
 */
#include "platform/ports/TextEllipsis.h"

#include "foundation/strings/FixedStrings.h"
#include "platform/ports/RGDPort.h"

namespace {

constexpr int32_t kCutFromMiddle = 4;
constexpr int32_t kCutFromEnd = 8;

}  // namespace

void FitTextWithEllipsis(RGDPort& port, RString& text, int16_t width, int32_t justification) {
    if ((justification & (kCutFromMiddle | kCutFromEnd)) == 0) return;
    const RString15 ellipsis("...");
    const int32_t ellipsisWidth = port.TextWidth(ellipsis);
    if (port.TextWidth(text) < width) return;
    const bool middle = (justification & kCutFromMiddle) != 0;
    // A text of one character keeps it, and the ellipsis goes after it.
    int32_t position = text.GetCharCount() + 1;
    while (text.GetCharCount() > 1) {
        const int32_t count = text.GetCharCount();
        // Positions count from 1. Cutting ABCDE in the middle removes the 3rd character, then the
        // 2nd of ABDE; if ADE fits, the result is A...DE.
        position = middle ? (count + 1) / 2 : count;
        text.Delete(position, 1);
        const bool fits = port.TextWidth(text) + ellipsisWidth <= width;
        const bool room = text.GetByteLength() + ellipsis.GetByteLength() <= text.GetCapacity();
        if (fits && room) break;
    }
    text.Insert(ellipsis, position);
}
