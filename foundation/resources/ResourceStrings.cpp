/*
 * Finds texts in resource data and reduces them to this platform's variant. Each reader empties
 * its output first, so an early return leaves the empty text. GetListItem walks a list's data
 * without choosing a variant; ReadSingleStringResource reads one string and passes it through
 * SelectPlatformText.
 */
#include "foundation/resources/ResourceStrings.h"

#include <memory>

#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/resources/ResourceStream.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/strings/RString.h"

namespace {

// The variants of this platform.
const RString15 kPlatformMark("@W");

}  // namespace

bool GetListItem(const RResourceHandle& list, int32_t index, RString& text) {
    text.AssignBytes(nullptr, 0);
    RReadStream stream(list.data, list.size);
    // Read as unsigned, so a count above 32767 doesn't turn negative. Data too short for a count
    // gives 0, which rules out every index.
    const int32_t count = static_cast<uint16_t>(stream.ReadBigEndianShort());
    if (index < 1 || index > count) return false;
    for (int32_t i = 1; i < index; ++i) stream.SkipCountedString();
    stream.ReadCountedString(text);
    return !stream.HasFailed();
}

void SelectPlatformText(RString& text) {
    if (text.GetByteLength() > 0 && text.GetBuffer()[0] == '@') {
        const int32_t mark = text.Find(kPlatformMark, 1);
        if (mark == 0) {
            text.AssignBytes(nullptr, 0);
        } else {
            // In "@Mabc@Wdef@Xghi" the mark is at 6, so 6 + 2 - 1 = 7 characters go, leaving
            // "def@Xghi"; the next "@" at 4 then cuts it to "def".
            text.Delete(1, mark + kPlatformMark.GetCharCount() - 1);
            const int32_t end = text.FindChar('@', 1);
            if (end != 0) text.Delete(end, text.GetCharCount() - end + 1);
        }
    }
    text.TranslateChars(0);
}

void ReadResourceString(RString& text, int16_t listID, int32_t index) {
    text.AssignBytes(nullptr, 0);
    if (RResourceFile* file = GetCurrentResourceFile()) file->ReadListString(text, listID, index);
}

void ReadSingleStringResource(RString& text, int16_t id) {
    text.AssignBytes(nullptr, 0);
    std::unique_ptr<RResourceStream> stream(NewResourceStream(GetResource(kSingleStringType, id)));
    if (stream->GetHandle() == nullptr) return;
    stream->ReadCountedString(text);
    SelectPlatformText(text);
}
