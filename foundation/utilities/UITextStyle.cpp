/*
 * Holds a user-interface text style as a plain record that is copied by assignment. The line
 * height in it is a cache: setting the size clears it, and the next request measures it through
 * the foundation hook and stores the answer. Reading from a resource fills a second style first
 * and assigns it over this one at the end.
 */
#include "foundation/utilities/UITextStyle.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/resources/ResourceStream.h"
#include "foundation/strings/FixedStrings.h"

namespace {

bool NameIs(const char* name, const char* wanted) {
    return std::strcmp(name, wanted) == 0;
}

}  // namespace

void UITextStyle::Set(const RString& name, int16_t newSize, uint8_t newFace) {
    SetFontName(name);
    SetSize(newSize);
    SetFace(newFace);
}

void UITextStyle::SetSize(int16_t newSize) {
    size = newSize;
    lineHeight = 0;
}

void UITextStyle::GetFontName(RString& name) const {
    name.AssignNulTerminated(fontName);
}

void UITextStyle::SetFontName(const RString& name) {
    const int32_t length = std::min(name.GetByteLength(), kMaxFontNameLength);
    std::memcpy(fontName, name.GetBuffer(), static_cast<size_t>(length));
    // Zero-filling the rest leaves nothing of a longer earlier name and ends the text: a 31-byte
    // name still gets one zero byte.
    std::memset(fontName + length, 0, sizeof fontName - static_cast<size_t>(length));
}

void UITextStyle::SetFontName(const char* name) {
    SetFontName(RString255(name));
}

int16_t UITextStyle::GetLineHeight() {
    // A measure that came out as 0 counts as not measured and is taken again at the next call.
    if (lineHeight == 0) return MeasureLineHeight();
    return lineHeight;
}

int16_t UITextStyle::MeasureLineHeight() {
    lineHeight = GetFoundationHooks().textStyles.measureLineHeight(*this);
    return lineHeight;
}

bool UITextStyle::IsUIPlaceholderFont() const {
    return (NameIs(fontName, "A") || NameIs(fontName, "a")) && (size == 0 || size == 9);
}

bool UITextStyle::IsSystemFont() const {
    return (NameIs(fontName, "") || NameIs(fontName, "Chicago")) && (size == 0 || size == 12);
}

void UITextStyle::ReadFromResource(int16_t id) {
    RResourceHandle* handle = GetResource(kTextStyleType, id);
    if (handle == nullptr) return RaiseFailure(kFailNullObject, 0);
    std::unique_ptr<RResourceStream> stream(NewResourceStream(handle));
    UITextStyle read;
    read.face = stream->ReadByte();
    stream->ReadByte();
    read.size = stream->ReadBigEndianShort();
    // These three shorts are skipped to reach the font name, which follows the first 10 bytes.
    for (int i = 0; i < 3; ++i) stream->ReadBigEndianShort();
    RString255 name;
    stream->ReadCountedString(name);
    read.SetFontName(name);
    // The new record has line height 0, so the assignment also drops the old measurement.
    if (!stream->HasFailed()) *this = read;
}
