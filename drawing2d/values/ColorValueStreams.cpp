// The stream forms of a colour: the inline text and the tagged block.
#include <cstring>

#include "drawing2d/values/ColorValue.h"
#include "foundation/failure/Failure.h"
#include "foundation/geometry/FixedStreams.h"
#include "foundation/streams/RStream.h"
#include "foundation/text/TaggedText.h"

namespace {

// The terminating NUL counts, so ReadText keeps at most 255 characters of a name and drops the
// rest.
constexpr int32_t kNameCapacity = 256;
constexpr int32_t kRGBCount = 3;
constexpr int32_t kCMYKCount = 4;

// An entry's index is also its component's index: WriteTagged pairs entry i with values[i], and
// ReadTagged stores into the slot that IndexOf returns. Keep the order in step with c1 to c3; the
// CMYK table does the same for c1 to c4.
constexpr uint32_t kRGBTags[kRGBCount] = {FourCharCode("red "), FourCharCode("gree"),
                                          FourCharCode("blue")};
constexpr uint32_t kCMYKTags[kCMYKCount] = {FourCharCode("cyan"), FourCharCode("mage"),
                                            FourCharCode("yell"), FourCharCode("blac")};

// The next byte that is not a blank, or -1 when the data ended first.
int32_t NextNonBlank(RStream& stream) {
    uint8_t c = stream.SkipWhite();
    // The byte is widened to int32_t, which keeps -1 distinct from the byte 0xFF, returned as 255.
    return stream.AtEnd() ? -1 : c;
}

// The numbers of the inline form: one separator byte between each two, not checked.
void ReadComponents(RStream& stream, int32_t count, FixedNumber* values) {
    for (int32_t i = 0; i < count; ++i) {
        // Three numbers have two separators. The closing ")" is not consumed here but left for
        // ReadText.
        if (i > 0) {
            uint8_t separator;
            stream.Read(&separator, 1);
        }
        ReadFixedText(stream, &values[i]);
    }
}

// The index of tag in tags, or -1.
int32_t IndexOf(const uint32_t* tags, int32_t count, uint32_t tag) {
    for (int32_t i = 0; i < count; ++i)
        if (tags[i] == tag) return i;
    return -1;
}

// The next field's tag, or false at the block's "}" (or after failure -1 at the end).
bool NextField(RStream& stream, uint32_t& tag) {
    // The caller must consume or skip the field's value before the next call, or that value would
    // be taken for a tag. When the result is false, tag is unchanged.
    char token[TaggedText::kTokenBufferSize];
    TaggedText::TokenKind kind = TaggedText::ReadTypedToken(stream, token, false);
    if (kind == TaggedText::TokenKind::kEndOfData) FailIfError(kFailGeneral);
    if (kind == TaggedText::TokenKind::kEndOfData || kind == TaggedText::TokenKind::kEnd)
        return false;
    tag = TaggedText::TokenToTag(token);
    return true;
}

}  // namespace

void ColorValue::WriteText(RStream& stream) const {
    // All four members are gathered for either form, but count stops an RGB colour before c4.
    const FixedNumber values[] = {c1, c2, c3, c4};
    int32_t count = IsCMYK() ? kCMYKCount : kRGBCount;
    stream.WriteNulTerminated(IsCMYK() ? "CMYK(" : "RGB(");
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) stream.Write(",", 1);
        WriteFixedText(stream, values[i]);
    }
    stream.Write(")", 1);
}

void ColorValue::ReadText(RStream& stream) {
    char name[kNameCapacity];
    int32_t length = 0;
    int32_t c;
    // Blanks inside the name vanish too, so "R G B (" matches "RGB". Characters beyond the buffer
    // are still consumed, so the loop reaches the "(".
    while ((c = NextNonBlank(stream)) >= 0 && c != '(')
        if (length < kNameCapacity - 1) name[length++] = static_cast<char>(c);
    // Data that ends before a "(" leaves the colour unchanged.
    if (c < 0) return;
    name[length] = '\0';
    FixedNumber values[kCMYKCount];
    // The match is case-sensitive. Another name changes nothing, yet its text is still consumed by
    // the loop at the end.
    if (std::strcmp(name, "RGB") == 0) {
        ReadComponents(stream, kRGBCount, values);
        SetRGB(&values[0], &values[1], &values[2]);
    } else if (std::strcmp(name, "CMYK") == 0) {
        ReadComponents(stream, kCMYKCount, values);
        SetCMYK(&values[0], &values[1], &values[2], &values[3]);
    }
    // The rest of the text, up to and including its ")".
    while ((c = NextNonBlank(stream)) >= 0 && c != ')') continue;
}

void ColorValue::WriteTagged(RStream& stream, uint32_t tag) const {
    TaggedText::PutTokenAndBegin(stream, tag, false);
    // No field names the form; the component tags alone tell ReadTagged which one was written.
    if (IsCMYK()) {
        const FixedNumber values[] = {c1, c2, c3, c4};
        for (int32_t i = 0; i < kCMYKCount; ++i) WriteTaggedFixed(stream, kCMYKTags[i], values[i]);
    } else {
        const FixedNumber values[] = {c1, c2, c3};
        for (int32_t i = 0; i < kRGBCount; ++i) WriteTaggedFixed(stream, kRGBTags[i], values[i]);
    }
    TaggedText::PutEnd(stream);
}

void ColorValue::ReadTagged(RStream& stream) {
    // A component missing from the block counts as 0: a block with only 'mage' gives CMYK 0, m, 0,
    // 0.
    FixedNumber rgb[kRGBCount] = {};
    FixedNumber cmyk[kCMYKCount] = {};
    bool sawRGB = false, sawCMYK = false;
    TaggedText::GetBegin(stream);
    for (uint32_t tag = 0; NextField(stream, tag);) {
        if (int32_t i = IndexOf(kCMYKTags, kCMYKCount, tag); i >= 0) {
            ReadFixedValue(&cmyk[i], stream);
            sawCMYK = true;
        } else if (int32_t j = IndexOf(kRGBTags, kRGBCount, tag); j >= 0) {
            ReadFixedValue(&rgb[j], stream);
            sawRGB = true;
        } else {
            // An unknown field's value must go as well, so that NextField next meets a tag or the
            // end.
            TaggedText::SkipValue(stream);
        }
    }
    // The colour is set only after the whole block is read. CMYK wins if both kinds of tag
    // occurred, whatever their order, and a block with neither leaves the colour unchanged.
    if (sawCMYK)
        SetCMYK(&cmyk[0], &cmyk[1], &cmyk[2], &cmyk[3]);
    else if (sawRGB)
        SetRGB(&rgb[0], &rgb[1], &rgb[2]);
}
