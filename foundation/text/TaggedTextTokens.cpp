// The token reader, the skipping of values and the tag conversions. Tokens are scanned in
// tight loops over the stream's read window; bytes beyond it come one at a time through Read.
#include <array>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/failure/Failure.h"
#include "foundation/streams/RStream.h"
#include "foundation/text/TaggedText.h"
#include "foundation/text/TextBytes.h"

TaggedTextSettings gTaggedTextSettings;
int16_t gTaggedTextVersion = 4;
uint8_t gTaggedTextRawBlocks = 0;

namespace {

using TaggedText::TokenKind;

constexpr int32_t kKeptBytes = TaggedText::kTokenBufferSize - 1;

enum ByteClass : uint8_t {
    kBlank = 1,
    kEndsWord = 2,
    kInString = 4,
    kLineEnd = 8,
    kOpensToken = 16
};

// kInString: the bytes that end a plain run inside a string. kOpensToken: the bytes that
// open a token other than a word.
constexpr std::array<uint8_t, 256> kClasses = [] {
    std::array<uint8_t, 256> classes{};
    for (uint8_t c : {' ', '\t', '\r', '\n'}) classes[c] |= kBlank | kEndsWord;
    for (uint8_t c : {'"', '#', '{', '}'}) classes[c] |= kEndsWord | kOpensToken;
    classes['$'] |= kOpensToken;
    for (uint8_t c : {'"', '\\', '\x01'}) classes[c] |= kInString;
    for (uint8_t c : {'\r', '\n'}) classes[c] |= kLineEnd;
    return classes;
}();

bool Is(int32_t c, ByteClass byteClass) {
    return c >= 0 && (kClasses[static_cast<uint8_t>(c)] & byteClass) != 0;
}

// The first byte ahead in the window that is (or, with wanted false, is not) of the class;
// the window's end when there is none.
[[gnu::always_inline]] inline const uint8_t* FindFrom(const uint8_t* p, const WindowReader& in,
                                                      ByteClass byteClass, bool wanted = true) {
    while (p != in.End() && ((kClasses[*p] & byteClass) != 0) != wanted) ++p;
    return p;
}
[[gnu::always_inline]] inline const uint8_t* Find(const WindowReader& in, ByteClass byteClass,
                                                  bool wanted = true) {
    return FindFrom(in.Here(), in, byteClass, wanted);
}

// The tag of a token's text: its first bytes up to four and up to a NUL, a "'" standing
// for a NUL byte, and blanks after.
uint32_t TagOfBytes(const uint8_t* bytes, int64_t length) {
    const int64_t kept = length < 4 ? length : 4;
    uint32_t tag = 0;
    int32_t i = 0;
    for (; i < kept && bytes[i] != 0; ++i) tag = tag << 8 | (bytes[i] == '\'' ? 0 : bytes[i]);
    for (; i < 4; ++i) tag = tag << 8 | ' ';
    return tag;
}

// TagOfBytes of bytes whose first four can be read, whether or not they all belong to the
// token: the four as one word, those past a short token made blanks.
[[gnu::always_inline]] inline uint32_t TagOfReadableBytes(const uint8_t* bytes, int64_t length) {
    const int64_t kept = length < 4 ? length : 4;
    const uint32_t keep = ~0u << (8 * (4 - kept));
    const uint32_t word = static_cast<uint32_t>(bytes[0]) << 24 |
                          static_cast<uint32_t>(bytes[1]) << 16 |
                          static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
    const uint32_t tag = (word & keep) | (0x20202020u & ~keep);
    // A NUL or a "'" among the kept bytes (the blanks after them are neither).
    const auto hasZeroByte = [](uint32_t v) { return ((v - 0x01010101u) & ~v & 0x80808080u) != 0; };
    if (hasZeroByte(tag) || hasZeroByte(tag ^ 0x27272727u)) return TagOfBytes(bytes, length);
    return tag;
}

// The bytes a token keeps; the rest of a long token is read and dropped.
class TokenText {
public:
    explicit TokenText(char* buffer) : buffer_(buffer) {}

    // Stores the bytes when they fit with reserve bytes left over.
    void Add(int32_t c, int32_t reserve = 0) {
        if (length_ + 1 + reserve <= kKeptBytes) buffer_[length_++] = static_cast<char>(c);
    }
    void AddPair(int32_t a, int32_t b, int32_t reserve) {
        if (length_ + 2 + reserve > kKeptBytes) return;
        buffer_[length_++] = static_cast<char>(a);
        buffer_[length_++] = static_cast<char>(b);
    }
    // As many of the bytes as Add would store one by one.
    void Append(const uint8_t* bytes, const uint8_t* end, int32_t reserve = 0) {
        int64_t count = end - bytes;
        int64_t room = kKeptBytes - reserve - length_;
        if (count > room) count = room;
        if (count <= 0) return;
        std::memcpy(buffer_ + length_, bytes, static_cast<size_t>(count));
        length_ += static_cast<int32_t>(count);
    }
    TokenKind Finish(TokenKind kind) {
        buffer_[length_] = '\0';
        return kind;
    }

private:
    char* buffer_;
    int32_t length_ = 0;
};

// The first bytes of a token's text, as many as a tag takes.
class TagText {
public:
    void Add(int32_t c, int32_t = 0) {
        if (length_ < kTagBytes) text_[length_++] = static_cast<uint8_t>(c);
    }
    void AddPair(int32_t a, int32_t b, int32_t) {
        Add(a);
        Add(b);
    }
    void Append(const uint8_t* bytes, const uint8_t* end, int32_t = 0) {
        for (; bytes != end && length_ < kTagBytes; ++bytes) Add(*bytes);
    }
    TokenKind Finish(TokenKind kind) { return kind; }
    uint32_t Tag() const { return TagOfBytes(text_, length_); }

private:
    static constexpr int32_t kTagBytes = 4;
    uint8_t text_[kTagBytes] = {};
    int32_t length_ = 0;
};

// A token's text where nothing is kept.
struct SkippedText {
    void Add(int32_t, int32_t = 0) {}
    void AddPair(int32_t, int32_t, int32_t) {}
    void Append(const uint8_t*, const uint8_t*, int32_t = 0) {}
    TokenKind Finish(TokenKind kind) { return kind; }
};

[[gnu::always_inline]] inline int32_t SkipBlanks(WindowReader& in) {
    for (;;) {
        in.Skip(Find(in, kBlank, false));
        int32_t c = in.Next();
        if (!Is(c, kBlank)) return c;
    }
}

// After the opening quote: the bytes up to the closing one; a backslash or 0x01 makes the
// byte after it literal. Kept strings reserve room for their closing quote, so that a cut
// one stays a string.
template <typename Text>
[[gnu::always_inline]] inline TokenKind ScanString(WindowReader& in, Text& text, bool keep) {
    const int32_t reserve = keep ? 1 : 0;
    if (keep) text.Add('"');
    for (;;) {
        const uint8_t* run = in.Here();
        const uint8_t* stop = Find(in, kInString);
        text.Append(run, stop, reserve);
        in.Skip(stop);
        int32_t c = in.Next();
        if (c < 0) return text.Finish(TokenKind::kEndOfData);
        if (c == '"') break;
        if (c == '\\' || c == 0x01) {
            int32_t literal = in.Next();
            if (literal < 0) return text.Finish(TokenKind::kEndOfData);
            if (keep)
                text.AddPair(c, literal, reserve);
            else
                text.Add(literal);
            continue;
        }
        text.Add(c, reserve);
    }
    if (keep) text.Add('"');
    return text.Finish(TokenKind::kString);
}

// Passes over length data bytes; false (after -39) when the data ends first.
bool PassOver(RStream& stream, int32_t length) {
    uint8_t scratch[4096];
    bool complete = true;
    while (length > 0 && complete) {
        int32_t chunk = length < static_cast<int32_t>(sizeof scratch)
                            ? length
                            : static_cast<int32_t>(sizeof scratch);
        stream.Read(scratch, chunk);
        complete = stream.GetLastCount() == chunk;
        length -= chunk;
    }
    if (!complete) TaggedText::FailEnd();
    return complete;
}

// After the opening '$': the length, the separator, the data, and through the closing '$'.
// It reads the stream with a reader of its own, so that the token scanner's reader never
// leaves the scanner and can stay in registers.
bool SkipBinaryBlock(RStream& stream) {
    WindowReader in(stream, text_bytes::kStopAtEnd);
    int32_t length = 0;
    if (text_bytes::ReadHexLength(in, length)) {
        if (in.Next() < 0) {
            TaggedText::FailEnd();
            return false;
        }
        in.Sync();
        if (!PassOver(stream, length)) return false;
        in.Reload();
    }
    if (text_bytes::PassThroughDollar(in)) return true;
    TaggedText::FailEnd();
    return false;
}

// After the '#': through the line end. Kept comments keep the '#' and the line end.
template <typename Text>
TokenKind ScanComment(WindowReader& in, Text& text, bool keep) {
    if (keep) text.Add('#', 1);
    for (;;) {
        const uint8_t* run = in.Here();
        const uint8_t* stop = Find(in, kLineEnd);
        if (keep) text.Append(run, stop, 1);
        in.Skip(stop);
        int32_t c = in.Next();
        if (c < 0) return text.Finish(TokenKind::kEndOfData);
        if (c == '\r' || c == '\n') {
            if (keep) text.Add(c);
            return text.Finish(TokenKind::kComment);
        }
        if (keep) text.Add(c, 1);
    }
}

// A word runs up to a blank, a double quote, '#', '{' or '}', which is left to start the
// next token.
template <typename Text>
[[gnu::always_inline]] inline TokenKind ScanWord(WindowReader& in, Text& text, int32_t first) {
    text.Add(first);
    for (;;) {
        const uint8_t* run = in.Here();
        const uint8_t* stop = Find(in, kEndsWord);
        text.Append(run, stop);
        in.Skip(stop);
        if (stop != in.End()) return text.Finish(TokenKind::kWord);
        int32_t c = in.Next();
        if (c < 0) return text.Finish(TokenKind::kEndOfData);
        if (Is(c, kEndsWord)) {
            in.Back(static_cast<uint8_t>(c));
            return text.Finish(TokenKind::kWord);
        }
        text.Add(c);
    }
}

template <typename Text>
[[gnu::always_inline]] inline TokenKind ScanToken(WindowReader& in, Text& text, bool keep) {
    for (;;) {
        int32_t c = SkipBlanks(in);
        if (c < 0) return text.Finish(TokenKind::kEndOfData);
        switch (c) {
            case '{':
            case '}':
                text.Add(c);
                return text.Finish(c == '{' ? TokenKind::kBegin : TokenKind::kEnd);
            case '"':
                return ScanString(in, text, keep);
            case '$': {
                in.Sync();
                bool skipped = SkipBinaryBlock(in.Stream());
                in.Reload();
                return text.Finish(skipped ? TokenKind::kBinary : TokenKind::kEndOfData);
            }
            case '#': {
                TokenKind kind = ScanComment(in, text, keep);
                if (keep || kind == TokenKind::kEndOfData) return kind;
                continue;
            }
            default:
                return ScanWord(in, text, c);
        }
    }
}

TokenKind SkipToken(WindowReader& in) {
    SkippedText text;
    return ScanToken(in, text, false);
}

#if defined(__SSE2__)
constexpr int64_t kBlockBytes = 16;

// Bit i set where byte i of the block is one of the bytes.
template <char... Bytes>
[[gnu::always_inline]] inline uint32_t MaskOf(__m128i block) {
    return static_cast<uint32_t>(
        _mm_movemask_epi8((_mm_cmpeq_epi8(block, _mm_set1_epi8(Bytes)) | ...)));
}

[[gnu::always_inline]] inline __m128i LoadBlock(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
#endif

// The bytes of a class, for the 16-byte steps; checked against the class table.
template <ByteClass byteClass, char... Bytes>
struct ClassBytes {
    static_assert([] {
        for (int c = 0; c < 256; ++c)
            if (((kClasses[c] & byteClass) != 0) != ((c == static_cast<uint8_t>(Bytes)) || ...))
                return false;
        return true;
    }());
#if defined(__SSE2__)
    [[gnu::always_inline]] static uint32_t In(__m128i block) {
        return MaskOf<Bytes...>(block);
    }
#endif
};
using BlankBytes = ClassBytes<kBlank, ' ', '\t', '\r', '\n'>;
using WordEndBytes = ClassBytes<kEndsWord, ' ', '\t', '\r', '\n', '"', '#', '{', '}'>;
using StringStopBytes = ClassBytes<kInString, '"', '\\', '\x01'>;

// The first byte from p on that ends a plain run inside a string, 16 bytes a step while
// the window holds them; the window's end when there is none.
[[gnu::always_inline]] inline const uint8_t* FindStringStop(const uint8_t* p,
                                                            const WindowReader& in) {
#if defined(__SSE2__)
    for (; in.End() - p >= kBlockBytes; p += kBlockBytes) {
        if (const uint32_t stops = StringStopBytes::In(LoadBlock(p)))
            return p + std::countr_zero(stops);
    }
#endif
    return FindFrom(p, in, kInString);
}

#if defined(__SSE2__)
// A tag after blanks that is a plain word or a brace, all within the 16 bytes at the
// window's cursor, taken as ReadTagToken takes it below: one block classified for the
// blanks, the word and its end. False, taking nothing, for any other text.
[[gnu::always_inline]] inline bool TakeShortTag(WindowReader& in, uint32_t& tag, TokenKind& kind) {
    const uint8_t* const here = in.Here();
    if (in.End() - here < kBlockBytes) return false;
    const __m128i block = LoadBlock(here);
    const uint32_t blanks = BlankBytes::In(block);
    const uint32_t others = ~blanks & 0xFFFF;
    if (others == 0) return false;
    const int first = std::countr_zero(others);
    const uint8_t* const start = here + first;
    if ((kClasses[*start] & kOpensToken) != 0) {
        if (*start != '{' && *start != '}') return false;
        in.Skip(start + 1);
        tag = TagOfBytes(start, 1);
        kind = *start == '{' ? TokenKind::kBegin : TokenKind::kEnd;
        return true;
    }
    const uint32_t after = WordEndBytes::In(block) >> first >> 1;
    if (after == 0) return false;
    const int length = 1 + std::countr_zero(after);
    in.Skip(start + length);
    tag = first <= kBlockBytes - 4 ? TagOfReadableBytes(start, length) : TagOfBytes(start, length);
    kind = TokenKind::kWord;
    return true;
}
#endif

// Passes the blanks ahead in the window; answers where it stopped.
[[gnu::always_inline]] inline const uint8_t* PassBlanks(WindowReader& in) {
    in.Skip(Find(in, kBlank, false));
    return in.Here();
}

// The end of the plain word at start, when it ends inside the window; else null.
[[gnu::always_inline]] inline const uint8_t* PlainWordEnd(const WindowReader& in,
                                                          const uint8_t* start) {
    if (start == in.End() || (kClasses[*start] & kOpensToken) != 0) return nullptr;
    const uint8_t* end = FindFrom(start, in, kEndsWord);
    return end != in.End() ? end : nullptr;
}

// The closing quote of the string at start, when it holds no escape and ends inside the
// window; else null.
[[gnu::always_inline]] inline const uint8_t* PlainStringEnd(const WindowReader& in,
                                                            const uint8_t* start) {
    if (start == in.End() || *start != '"') return nullptr;
    const uint8_t* end = FindStringStop(start + 1, in);
    return end != in.End() && *end == '"' ? end : nullptr;
}

// Kept apart from the token readers, so that their plain tokens need no room for a scan.
[[gnu::noinline]] TokenKind ScanTypedToken(RStream& stream, char* buffer, bool keep) {
    WindowReader in(stream, text_bytes::kStopAtEnd);
    TokenText text(buffer);
    return ScanToken(in, text, keep);
}

[[gnu::noinline]] TokenKind ScanTagToken(RStream& stream, uint32_t& tag) {
    WindowReader in(stream, text_bytes::kStopAtEnd);
    TagText text;
    TokenKind kind = ScanToken(in, text, false);
    tag = text.Tag();
    return kind;
}

// ReadTagToken past the tags in 16 bytes, apart from it so that those need no room for it.
[[gnu::noinline]] TokenKind ReadTagTokenByBytes(RStream& stream, uint32_t& tag) {
    {
        WindowReader in(stream, text_bytes::kStopAtEnd);
        // Most tags are plain words that end inside the window, taken from it as they stand,
        // and the braces that open and close blocks.
        const uint8_t* start = PassBlanks(in);
        if (const uint8_t* end = PlainWordEnd(in, start)) {
            in.Skip(end);
            tag = in.End() - start >= 4 ? TagOfReadableBytes(start, end - start)
                                        : TagOfBytes(start, end - start);
            return TokenKind::kWord;
        }
        if (start != in.End() && (*start == '{' || *start == '}')) {
            in.Skip(start + 1);
            tag = TagOfBytes(start, 1);
            return *start == '{' ? TokenKind::kBegin : TokenKind::kEnd;
        }
    }
    return ScanTagToken(stream, tag);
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

// A block is skipped as fields: a tag, then its value, which may open a further block.
// Kept iterative, so that deep nesting costs no stack. One pass that keeps no token text,
// beside the token scanner so that the scanner is inlined into it.
void SkipValue(RStream& stream) {
    WindowReader in(stream, text_bytes::kStopAtEnd);
    bool expectTag = true;
    uint32_t depth = 0;
    do {
        TokenKind kind = SkipToken(in);
        if (kind == TokenKind::kEndOfData) {
            in.Sync();
            FailIfError(kFailGeneral);
            return;
        }
        if (depth == 0) {
            if (kind != TokenKind::kBegin) return;  // a value of one token
            depth = 1;
        } else if (expectTag && kind == TokenKind::kEnd) {
            --depth;
        } else if (!expectTag && kind == TokenKind::kBegin) {
            ++depth;
            expectTag = true;
        } else {
            expectTag = !expectTag;
        }
    } while (depth > 0);
}

TokenKind ReadTypedToken(RStream& stream, char* buffer, bool keep) {
    {
        WindowReader in(stream, text_bytes::kStopAtEnd);
        // Most tokens are plain words, or strings without escapes, that end inside the
        // window: their bytes are taken from it as they stand. Any other token is scanned
        // as ever, after the blanks passed here.
        const uint8_t* start = PassBlanks(in);
        TokenText text(buffer);
        if (const uint8_t* end = PlainWordEnd(in, start)) {
            in.Skip(end);
            text.Append(start, end);
            return text.Finish(TokenKind::kWord);
        }
        if (const uint8_t* end = PlainStringEnd(in, start); end != nullptr && !keep) {
            in.Skip(end + 1);
            text.Append(start + 1, end);
            return text.Finish(TokenKind::kString);
        }
    }
    return ScanTypedToken(stream, buffer, keep);
}

TokenKind ReadTagToken(RStream& stream, uint32_t& tag) {
#if defined(__SSE2__)
    {
        WindowReader in(stream, text_bytes::kStopAtEnd);
        if (TokenKind kind; TakeShortTag(in, tag, kind)) return kind;
    }
#endif
    return ReadTagTokenByBytes(stream, tag);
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
    return TagOfBytes(reinterpret_cast<const uint8_t*>(token), 4);
}

}  // namespace TaggedText
