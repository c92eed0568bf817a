// The token reader and the tag conversions.
#include "foundation/failure/Failure.h"
#include "foundation/streams/RStream.h"
#include "foundation/text/TaggedText.h"
#include "foundation/text/TextBytes.h"

using text_bytes::IsBlank;
using text_bytes::NextByte;

TaggedTextSettings gTaggedTextSettings;

namespace {

using TaggedText::TokenKind;

constexpr int32_t kKeptBytes = TaggedText::kTokenBufferSize - 1;

// The bytes a token keeps; the rest of a long token is read and dropped.
class TokenText {
public:
    explicit TokenText(char* buffer) : buffer_(buffer) {}

    // Stores the bytes when they fit with reserve bytes left over.
    void Add(char c, int32_t reserve = 0) {
        if (length_ + 1 + reserve <= kKeptBytes) buffer_[length_++] = c;
    }
    void AddPair(char a, char b, int32_t reserve) {
        if (length_ + 2 + reserve > kKeptBytes) return;
        buffer_[length_++] = a;
        buffer_[length_++] = b;
    }
    TokenKind Finish(TokenKind kind) {
        buffer_[length_] = '\0';
        return kind;
    }

private:
    char* buffer_;
    int32_t length_ = 0;
};

int32_t SkipBlanks(RStream& stream) {
    int32_t c;
    do c = NextByte(stream);
    while (IsBlank(c));
    return c;
}

// Bytes up to the closing quote; a backslash or 0x01 makes the byte after it literal.
// Kept strings reserve room for their closing quote, so that a cut one stays a string.
TokenKind ReadString(RStream& stream, TokenText& text, bool keep) {
    int32_t reserve = keep ? 1 : 0;
    if (keep) text.Add('"');
    for (;;) {
        int32_t c = NextByte(stream);
        if (c < 0) return text.Finish(TokenKind::kEndOfData);
        if (c == '"') break;
        if (c == '\\' || c == 0x01) {
            int32_t literal = NextByte(stream);
            if (literal < 0) return text.Finish(TokenKind::kEndOfData);
            if (keep)
                text.AddPair(static_cast<char>(c), static_cast<char>(literal), reserve);
            else
                text.Add(static_cast<char>(literal));
            continue;
        }
        text.Add(static_cast<char>(c), reserve);
    }
    if (keep) text.Add('"');
    return text.Finish(TokenKind::kString);
}

// Passes over length data bytes; false (after -39) when the data ends first.
bool PassOver(RStream& stream, int32_t length) {
    uint8_t scratch[4096];
    while (length > 0) {
        int32_t chunk = length < static_cast<int32_t>(sizeof scratch)
                            ? length
                            : static_cast<int32_t>(sizeof scratch);
        stream.Read(scratch, chunk);
        if (stream.GetLastCount() < chunk) {
            TaggedText::FailEnd();
            return false;
        }
        length -= chunk;
    }
    return true;
}

// After the opening '$': the length, the separator, the data, and through the closing '$'.
bool SkipBinaryBlock(RStream& stream) {
    int32_t length = 0;
    if (TaggedText::ReadHexLength(stream, length)) {
        if (NextByte(stream) < 0) {
            TaggedText::FailEnd();
            return false;
        }
        if (!PassOver(stream, length)) return false;
    }
    if (text_bytes::PassThroughDollar(stream)) return true;
    TaggedText::FailEnd();
    return false;
}

// After the '#': through the line end. Kept comments keep the '#' and the line end.
TokenKind ReadComment(RStream& stream, TokenText& text, bool keep) {
    if (keep) text.Add('#', 1);
    for (;;) {
        int32_t c = NextByte(stream);
        if (c < 0) return text.Finish(TokenKind::kEndOfData);
        if (c == '\r' || c == '\n') {
            if (keep) text.Add(static_cast<char>(c));
            return text.Finish(TokenKind::kComment);
        }
        if (keep) text.Add(static_cast<char>(c), 1);
    }
}

bool EndsWord(int32_t c) {
    return IsBlank(c) || c == '"' || c == '#' || c == '{' || c == '}';
}

TokenKind ReadWord(RStream& stream, TokenText& text, int32_t first) {
    text.Add(static_cast<char>(first));
    for (;;) {
        int32_t c = NextByte(stream);
        if (c < 0) return text.Finish(TokenKind::kEndOfData);
        if (EndsWord(c)) {
            stream.PutBack(static_cast<uint8_t>(c));
            return text.Finish(TokenKind::kWord);
        }
        text.Add(static_cast<char>(c));
    }
}

}  // namespace

namespace TaggedText {

void ResetSettings(bool plain) {
    gTaggedTextSettings.indentLevel = 0;
    gTaggedTextSettings.plainCharacters = plain;
}

void FailSyntax() {
    RaiseFailure(kFailIO, 0);
}

void FailEnd() {
    RaiseFailure(kFailEndOfFile, 0);
}

TokenKind ReadTypedToken(RStream& stream, char* buffer, bool keep) {
    for (;;) {
        TokenText text(buffer);
        int32_t c = SkipBlanks(stream);
        if (c < 0) return text.Finish(TokenKind::kEndOfData);
        switch (c) {
            case '{':
            case '}':
                text.Add(static_cast<char>(c));
                return text.Finish(c == '{' ? TokenKind::kBegin : TokenKind::kEnd);
            case '"':
                return ReadString(stream, text, keep);
            case '$':
                return text.Finish(SkipBinaryBlock(stream) ? TokenKind::kBinary
                                                           : TokenKind::kEndOfData);
            case '#':
                if (keep) return ReadComment(stream, text, keep);
                if (ReadComment(stream, text, keep) == TokenKind::kEndOfData)
                    return text.Finish(TokenKind::kEndOfData);
                continue;
            default:
                return ReadWord(stream, text, c);
        }
    }
}

int16_t ReadToken(RStream& stream, char* buffer, bool keep) {
    return ReadTypedToken(stream, buffer, keep) == TokenKind::kEndOfData ? kFailGeneral
                                                                         : kNoFailure;
}

bool IsBeginToken(const char* token) {
    return token[0] == '{' && token[1] == '\0';
}

bool IsEndToken(const char* token) {
    return token[0] == '}' && token[1] == '\0';
}

uint32_t TokenToTag(const char* token) {
    uint32_t tag = 0;
    bool ended = false;
    for (int32_t i = 0; i < 4; ++i) {
        ended = ended || token[i] == '\0';
        uint8_t byte = ended ? ' ' : static_cast<uint8_t>(token[i]);
        tag = tag << 8 | (byte == '\'' ? 0 : byte);
    }
    return tag;
}

}  // namespace TaggedText
