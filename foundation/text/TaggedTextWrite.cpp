// Writers of tagged text fields: one line per field, ended by CR LF, indented by one
// blank per open block.

#include <cstring>

#include "foundation/streams/RMemoryStream.h"
#include "foundation/strings/CharTranslation.h"
#include "foundation/strings/DecimalDigits.h"
#include "foundation/strings/RHeapString.h"
#include "foundation/text/FieldLine.h"
#include "foundation/text/TaggedText.h"
#include "foundation/text/TextBytes.h"

namespace {

// Indentation, the tag and the blank that every field line starts with.
void StartField(RStream& stream, uint32_t tag) {
    TaggedText::PutIndent(stream);
    TaggedText::PutTagText(stream, tag);
    stream.Write(" ", 1);
}

// Shared by the single-value and list writers. An n of 0 or less skips the loop, so the line ends
// with no values after its tag.
template <typename Value>
void PutList(RStream& stream, uint32_t tag, int32_t n, const Value* values) {
    TaggedText::FieldLine line(stream, tag);
    for (int32_t i = 0; i < n; ++i) {
        if (i > 0) line.Put(',');
        // Digits are formatted straight into the line: Room is asked for the longest number first,
        // then Advance counts only the characters actually produced.
        line.Advance(FormatLongDigits(values[i], line.Room(kDecimalDigitsCapacity)));
    }
    line.End();
}

// Room for the escape texts a translation may put in place of single characters.
constexpr int32_t kTranslationGrowth = 4;

// Hands put the text (length bytes, or up to a NUL before) as the file spells it: in the
// file's character set unless characters stay plain.
template <typename Put>
void WithFileText(const char* text, int32_t length, Put put) {
    // A negative length becomes 0 before the cast; as a size_t it would turn into a huge bound and
    // strnlen would run past the text.
    length = static_cast<int32_t>(strnlen(text, static_cast<size_t>(length > 0 ? length : 0)));
    if (gTaggedTextSettings.plainCharacters || GetCharTranslation() == nullptr)
        return put(text, length);
    RHeapString translated(text, length);
    // Room is made before translating, since the text may grow: 10 bytes get a capacity of 40.
    translated.SetCapacity(length * kTranslationGrowth);
    translated.TranslateChars(1);
    // The length is asked for again because translation may have changed it. The copy dies on
    // return, so put must not keep the pointer.
    put(translated.GetBuffer(), translated.GetByteLength());
}

}  // namespace

namespace TaggedText {

// Takes the bytes from the highest down, stops at the first blank and shows a zero byte as an
// apostrophe. So 0x41422020 gives AB with length 2, and 0x41004243 gives A'BC. No NUL is added;
// callers must use the returned length.
int32_t FormatTagText(uint32_t tag, char* text) {
    int32_t length = 0;
    for (int32_t shift = 24; shift >= 0; shift -= 8) {
        auto byte = static_cast<char>(tag >> shift);
        if (byte == ' ') break;
        text[length++] = byte == '\0' ? '\'' : byte;
    }
    return length;
}

void PutTagText(RStream& stream, uint32_t tag) {
    char text[kTagTextCapacity];
    stream.Write(text, FormatTagText(tag, text));
}

void PutIndent(RStream& stream) {
    static constexpr char kBlanks[] = "                                ";
    constexpr int32_t kRun = sizeof kBlanks - 1;
    // Writes whole runs, then the rest: a level of kRun + 3 takes two writes, the second of 3
    // blanks. A level of 0 or less writes nothing.
    for (int32_t left = gTaggedTextSettings.indentLevel; left > 0; left -= kRun)
        stream.Write(kBlanks, left < kRun ? left : kRun);
}

void PutHex32(RStream& stream, uint32_t value) {
    char digits[8];
    // The shift falls from 28 to 0, so the highest digit comes first and leading zeros stay:
    // 0x1A2B becomes 00001A2B.
    for (int32_t i = 0; i < 8; ++i) digits[i] = text_bytes::HexDigit(value >> (28 - 4 * i));
    stream.Write(digits, 8);
}

RStreamLocator* PutTokenAndBegin(RStream& stream, uint32_t tag, bool wantLocator) {
    RStreamLocator* locator = nullptr;
    if (wantLocator) {
        // The locator marks the place right behind the tag.
        PutIndent(stream);
        PutTagText(stream, tag);
        // The line is written piece by piece here because the locator has to be made between the
        // tag and the brace.
        locator = stream.NewLocator();
        stream.Write(" {\r\n", 4);
    } else {
        FieldLine line(stream, tag);
        line.Put('{');
        line.End();
    }
    // Raised only after the opening line, which thus keeps the outer level. Each call needs a
    // matching PutEnd to bring the shared level back.
    ++gTaggedTextSettings.indentLevel;
    return locator;
}

void PutEnd(RStream& stream) {
    FieldLine line(stream);
    line.Put('}');
    line.End();
    // Lowered after the line is written, so the brace goes out at the level of the block's
    // contents.
    --gTaggedTextSettings.indentLevel;
}

void PutTokenLong(RStream& stream, uint32_t tag, int32_t value) {
    PutList(stream, tag, 1, &value);
}

void PutTokenBoolean(RStream& stream, uint32_t tag, bool flag) {
    PutTokenLong(stream, tag, flag ? 1 : 0);
}

void PutTokenShortList(RStream& stream, uint32_t tag, int32_t n, const int16_t* values) {
    PutList(stream, tag, n, values);
}

void PutTokenLongList(RStream& stream, uint32_t tag, int32_t n, const int32_t* values) {
    PutList(stream, tag, n, values);
}

void PutStringValue(RStream& stream, const RString& string) {
    // Writes the bare value, with no tag or line end. The length is dropped because
    // WriteQuotedString is given only the pointer.
    WithFileText(string.GetBuffer(), string.GetByteLength(),
                 [&](const char* text, int32_t) { stream.WriteQuotedString(text); });
}

void PutTokenString(RStream& stream, uint32_t tag, const RString& string) {
    PutTokenText(stream, tag, string.GetBuffer(), string.GetByteLength());
}

void PutTokenText(RStream& stream, uint32_t tag, const char* text, int32_t length) {
    // The whole line is finished inside the lambda, as fileText may point into a translated copy
    // that is gone afterwards.
    WithFileText(text, length, [&](const char* fileText, int32_t fileLength) {
        FieldLine line(stream, tag);
        line.PutQuoted(fileText, fileLength);
        line.End();
    });
}

void PutTokenStringLine(RStream& stream, uint32_t tag, const RString& string) {
    PutTokenString(stream, tag, string);
}

void PutTokenName(RStream& stream, uint32_t tag, const char* text) {
    StartField(stream, tag);
    // Unlike the string fields, the name does not pass through WithFileText, so no character
    // translation is applied here.
    stream.WriteName(text);
    StreamNewline(stream);
}

void PutTokenBlockText(RStream& stream, uint32_t tag, RMemoryStream& text) {
    PutTokenAndBegin(stream, tag, false);
    // The current offset is taken as the length, so it must be read before the rewind; the caller
    // leaves the stream positioned behind its last byte.
    int32_t length = text.GetOffset();
    text.SetPosition(0, RStream::kFromStart);
    uint8_t chunk[4096];
    for (int32_t left = length; left > 0;) {
        int32_t count =
            left < static_cast<int32_t>(sizeof chunk) ? left : static_cast<int32_t>(sizeof chunk);
        text.Read(chunk, count);
        // A read that yields nothing would leave the count unchanged and loop forever. The block
        // is still closed after the break.
        if (text.GetLastCount() <= 0) break;
        stream.Write(chunk, text.GetLastCount());
        left -= text.GetLastCount();
    }
    PutEnd(stream);
}

}  // namespace TaggedText
