// String objects read from and written to streams.
#include "foundation/streams/RStream.h"
#include "foundation/strings/RString.h"

namespace {
bool IsWordEnd(int c) {
    return c == '\0' || c == '\t' || c == '\n' || c == '\r' || c == ' ';
}
}  // namespace

void RString::WriteTo(RStream& stream) const {
    stream.WriteQuotedString(GetBuffer());
}

void RString::ReadFrom(RStream& stream) {
    char text[RStream::kTextLimit + 1];
    int32_t length = stream.ReadQuotedString(text);
    AssignBytes(text, length);
}

void StreamWriteString(RStream& stream, const RString& string) {
    stream.Write("\"", 1);
    stream.Write(string.GetBuffer(), string.GetByteLength());
    stream.Write("\"", 1);
}

void StreamReadString(RStream& stream, RString& string) {
    char text[RStream::kTextLimit + 1];
    int32_t stored = 0;
    uint8_t first = stream.SkipWhite();
    if (!stream.AtEnd()) {
        bool quoted = first == '"';
        uint8_t c = first;
        // The first byte of a word is already in hand; a quoted text starts after the quote.
        bool inHand = !quoted;
        while (stored < RStream::kTextLimit) {
            if (!inHand) {
                stream.Read(&c, 1);
                if (stream.GetLastCount() == 0) break;
            }
            inHand = false;
            if (quoted ? c == '"' : IsWordEnd(c)) break;
            text[stored++] = static_cast<char>(c);
        }
    }
    string.AssignBytes(text, stored);
}
