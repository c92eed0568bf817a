// Readers of tagged text values and blocks.
#include <cstring>

#include "foundation/failure/Failure.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/strings/CharTranslation.h"
#include "foundation/text/TaggedText.h"
#include "foundation/text/TextBytes.h"

namespace {

using TaggedText::TokenKind;

// The next token; false (after failure -1) when the data ended.
bool NextToken(RStream& stream, char* buffer, TokenKind& kind, bool keep = false) {
    // A word that runs right up to the end of the data also counts as ended, and the buffer may
    // then hold part of it.
    kind = TaggedText::ReadTypedToken(stream, buffer, keep);
    if (kind != TokenKind::kEndOfData) return true;
    FailIfError(kFailGeneral);
    return false;
}

// The token is consumed even when it is of the wrong kind.
void ExpectToken(RStream& stream, TokenKind expected) {
    uint32_t tag = 0;
    const TokenKind kind = TaggedText::ReadTagToken(stream, tag);
    if (kind == TokenKind::kEndOfData)
        FailIfError(kFailGeneral);
    else if (kind != expected)
        TaggedText::FailSyntax();
}

bool TranslatesText() {
    return !gTaggedTextSettings.plainCharacters && GetCharTranslation() != nullptr;
}

void TranslateFromFile(RString& string) {
    if (TranslatesText()) string.TranslateChars(0);
}

// n numbers, each but the last followed by ','.
template <typename Value>
void GetList(RStream& stream, int32_t n, Value* values) {
    for (int32_t i = 0; i < n; ++i) {
        int32_t value = 0;
        stream.ReadLong(value);
        values[i] = static_cast<Value>(value);
        // The comma must be the very next byte after the number. Nothing is read after the last
        // number, so what follows stays for the next reader.
        if (i + 1 < n && text_bytes::NextByte(stream) != ',') return TaggedText::FailSyntax();
    }
}

// Moves the position of from; after a full copy it stands at end again, so CopyBlockText goes on
// scanning right behind the block.
void CopyRange(RStream& from, int32_t start, int32_t end, RStream& to) {
    uint8_t chunk[4096];
    from.SetPosition(start, RStream::kFromStart);
    for (int32_t left = end - start; left > 0;) {
        int32_t count =
            left < static_cast<int32_t>(sizeof chunk) ? left : static_cast<int32_t>(sizeof chunk);
        from.Read(chunk, count);
        if (from.GetLastCount() != count) return TaggedText::FailEnd();
        to.Write(chunk, count);
        left -= count;
    }
}

}  // namespace

namespace TaggedText {

void GetBegin(RStream& stream) {
    ExpectToken(stream, TokenKind::kBegin);
}

void GetEnd(RStream& stream) {
    ExpectToken(stream, TokenKind::kEnd);
}

uint32_t GetToken(RStream& stream) {
    uint32_t tag = 0;
    // Any kind of token will do: a '{' comes back as the tag of '{' and three blanks.
    if (ReadTagToken(stream, tag) != TokenKind::kEndOfData) return tag;
    FailIfError(kFailGeneral);
    return TokenToTag("");
}

int32_t GetLong(RStream& stream) {
    int32_t value = 0;
    stream.ReadLong(value);
    return value;
}

bool GetBoolean(RStream& stream) {
    return GetLong(stream) != 0;
}

void GetShortList(RStream& stream, int32_t n, int16_t* values) {
    GetList(stream, n, values);
}

void GetLongList(RStream& stream, int32_t n, int32_t* values) {
    GetList(stream, n, values);
}

RString255 GetString(RStream& stream) {
    RString255 string;
    GetStringInto(stream, string);
    return string;
}

void GetStringInto(RStream& stream, RString& string) {
    char token[kTokenBufferSize];
    TokenKind kind;
    // At the end of the data the string keeps its former contents.
    if (!NextToken(stream, token, kind)) return;
    string.AssignNulTerminated(token);
    TranslateFromFile(string);
}

// The text buffer must hold kTokenBufferSize bytes, since the token reader may fill it that far,
// NUL included.
int32_t GetText(RStream& stream, char* text) {
    TokenKind kind;
    if (!NextToken(stream, text, kind)) {
        // Clears what an unfinished token may have left in the buffer.
        text[0] = '\0';
        return 0;
    }
    const auto length = static_cast<int32_t>(std::strlen(text));
    if (!TranslatesText()) return length;
    RString255 string;
    string.AssignBytes(text, length);
    TranslateFromFile(string);
    std::memcpy(text, string.GetBuffer(), static_cast<size_t>(string.GetByteLength()) + 1);
    return string.GetByteLength();
}

RString255 GetName(RStream& stream) {
    // Zeroed, so that the text is terminated even when no name is stored.
    char text[RStream::kTextLimit + 1] = {};
    stream.ReadName(text);
    RString255 name(text);
    TranslateFromFile(name);
    return name;
}

void GetBlockAsText(RStream& stream, RMemoryStream& text, int32_t& length) {
    length = 0;
    char token[kTokenBufferSize];
    TokenKind kind;
    if (!NextToken(stream, token, kind)) return;
    if (kind != TokenKind::kBegin) return FailSyntax();
    // The opening brace is consumed above, which is why the copy starts at depth 1; neither outer
    // brace reaches text.
    length = CopyBlockText(stream, text, false);
}

// Writes each token followed by one blank and counts both. After an opening brace, "a { b } }"
// gives "a { b } " and 8, or 10 with the closing brace. If the data ends early, the count so far
// is returned.
int32_t CopyBlockText(RStream& from, RStream& to, bool writeClosingBrace) {
    char token[kTokenBufferSize];
    TokenKind kind;
    int32_t written = 0;
    for (uint32_t depth = 1;;) {
        // Taken before the token is read, because a binary block leaves no text in token and has
        // to be copied from the source by position. The range includes blanks before the '$'.
        int32_t start = from.GetPosition();
        if (!NextToken(from, token, kind, true)) break;
        // The order of the tests matters: depth must drop at each closing brace, whether or not
        // the last one is written.
        if (kind == TokenKind::kEnd && --depth == 0 && !writeClosingBrace) break;
        if (kind == TokenKind::kBegin) ++depth;
        if (kind == TokenKind::kBinary) {
            int32_t end = from.GetPosition();
            CopyRange(from, start, end, to);
            written += end - start;
        } else {
            // Tokens are read with keep on, so strings still have their quotes and escapes, and
            // comments their line end; without that the next token would become part of the
            // comment.
            to.WriteNulTerminated(token);
            written += static_cast<int32_t>(std::strlen(token));
        }
        to.Write(" ", 1);
        ++written;
        // Reached at depth 0 only when the closing brace was wanted and has just been written.
        if (depth == 0) break;
    }
    return written;
}

}  // namespace TaggedText
