// Hex lines, binary blocks and run-length packed bytes.
#include <cstring>

#include "foundation/streams/RStream.h"
#include "foundation/text/TaggedText.h"
#include "foundation/text/TextBytes.h"

using text_bytes::HexDigit;
using text_bytes::HexDigitValue;

namespace {

// A literal of n bytes is written as header n - 1, so this limit gives headers 0 to 126.
constexpr int32_t kLongestLiteral = 127;  // written; the reader takes up to 128
// A repeat of n is written as header 257 - n, so runs of 2 to 128 give 255 down to 129 and stay
// clear of the literal headers below 128.
constexpr int32_t kLongestRepeat = 128;

// The next hex digit's value, CR and LF passed over; -1 after failure -39 or -36.
int32_t NextHexDigit(WindowReader& in) {
    for (;;) {
        int32_t c = in.Next();
        if (c == '\r' || c == '\n') continue;
        if (c < 0) {
            TaggedText::FailEnd();
            return -1;
        }
        int32_t value = HexDigitValue(c);
        if (value < 0) TaggedText::FailSyntax();
        return value;
    }
}

// Block bytes; false after a failure.
bool ReadBlockBytes(RStream& stream, uint8_t* buffer, int32_t length, bool raw) {
    // Nothing to read counts as success; GetPackedBytes relies on this for a one-byte literal,
    // whose header 0 asks for no further bytes.
    if (length <= 0) return true;
    if (raw) {
        stream.Read(buffer, length);
        if (stream.GetLastCount() == length) return true;
        TaggedText::FailEnd();
        return false;
    }
    WindowReader in(stream, text_bytes::kStopAtEnd);
    for (int32_t i = 0; i < length; ++i) {
        // Two digits make a byte, high one first: "4F" gives 4 << 4 | 15 = 79. A line break may
        // fall between them. On failure the bytes decoded so far stay in the buffer.
        int32_t high = NextHexDigit(in);
        if (high < 0) return false;
        int32_t low = NextHexDigit(in);
        if (low < 0) return false;
        buffer[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return true;
}

// Decodes one hex line token into at most room bytes; -1 when it is not such a line.
int32_t DecodeHexLine(const char* token, uint8_t* bytes, int32_t room) {
    int32_t stored = 0;
    // -1 means that no high digit is waiting for its low one.
    int32_t high = -1;
    for (const char* c = token; *c != '\0'; ++c) {
        if (*c == '\r' || *c == '\n') continue;
        int32_t value = HexDigitValue(static_cast<uint8_t>(*c));
        if (value < 0) return -1;
        if (high < 0) {
            high = value;
            continue;
        }
        // Tested only once a pair is complete, before the store, so a line with too many bytes is
        // refused rather than written past room.
        if (stored == room) return -1;
        bytes[stored++] = static_cast<uint8_t>(high << 4 | value);
        high = -1;
    }
    // An odd number of digits leaves one waiting and spoils the line. A token without digits gives
    // 0, which GetHexBytes refuses as well.
    return high < 0 ? stored : -1;
}

// Length of the run of equal bytes at index, at most limit.
int32_t RunLength(const uint8_t* bytes, int32_t index, int32_t count, int32_t step, int32_t limit) {
    // Needs index < count, since this byte is read before any bound is tested. The product is
    // widened because index * step may exceed 32 bits.
    const uint8_t first = bytes[int64_t{index} * step];
    int32_t run = 1;
    while (run < limit && index + run < count && bytes[int64_t{index + run} * step] == first) ++run;
    return run;
}

// A literal group runs until three equal bytes follow one another, or it is full.
int32_t LiteralLength(const uint8_t* bytes, int32_t index, int32_t count, int32_t step) {
    // The caller has already found no run at index, so the first byte belongs to the literal
    // unseen. For A B B C C C from index 0 the length is 3: the pair B B stays inside, and the
    // three C are left for a repeat group.
    int32_t length = 1;
    while (length < kLongestLiteral && index + length < count &&
           RunLength(bytes, index + length, count, step, 3) < 3)
        ++length;
    return length;
}

}  // namespace

namespace text_bytes {

bool PassThroughDollar(WindowReader& in) {
    for (;;) {
        // Searches the bytes already in the window in one go; when they hold no '$', Next fetches
        // one byte from beyond and the search starts again. At the end of the data it raises no
        // failure itself, which is left to the callers.
        if (in.Here() != in.End()) {
            const auto* dollar = static_cast<const uint8_t*>(
                std::memchr(in.Here(), '$', static_cast<size_t>(in.End() - in.Here())));
            in.Skip(dollar != nullptr ? dollar + 1 : in.End());
            if (dollar != nullptr) return true;
        }
        int32_t c = in.Next();
        if (c < 0) return false;
        if (c == '$') return true;
    }
}

// Takes exactly eight hex digits and passes over other bytes between them, so "0000001A" gives 26.
// False comes with failure -39 at the end of the data, but without a failure when a '$' comes
// first.
bool ReadHexLength(WindowReader& in, int32_t& length) {
    length = 0;
    uint32_t value = 0;
    for (int32_t digits = 0; digits < 8;) {
        int32_t c = in.Next();
        if (c < 0) {
            TaggedText::FailEnd();
            return false;
        }
        if (c == '$') {
            // Put back so that a following search for the closing '$' still finds it.
            in.Back('$');
            return false;
        }
        int32_t digit = HexDigitValue(c);
        if (digit < 0) continue;
        value = value << 4 | static_cast<uint32_t>(digit);
        ++digits;
    }
    length = static_cast<int32_t>(value);
    return true;
}

}  // namespace text_bytes

namespace TaggedText {

bool ReadHexLength(RStream& stream, int32_t& length) {
    WindowReader in(stream, text_bytes::kStopAtEnd);
    return text_bytes::ReadHexLength(in, length);
}

void GetBinaryHeader(RStream& stream, int32_t& length) {
    length = 0;
    WindowReader in(stream, text_bytes::kStopAtEnd);
    if (!text_bytes::PassThroughDollar(in)) return FailEnd();
    // When a '$' cuts the digits short, length stays 0 and no failure is raised here.
    if (!text_bytes::ReadHexLength(in, length)) return;
    // Exactly one separator byte, whatever its value, stands between the digits and the data.
    // Taking more or fewer would shift a raw block.
    if (in.Next() < 0) FailEnd();
}

void GetBlockBytes(RStream& stream, uint8_t* buffer, int32_t length, bool raw) {
    ReadBlockBytes(stream, buffer, length, raw);
}

// Stops after the next '$' byte, so raw data must have been read in full first: a data byte equal
// to '$' would otherwise pass for the end.
void SkipToBlockEnd(RStream& stream) {
    WindowReader in(stream, text_bytes::kStopAtEnd);
    if (!text_bytes::PassThroughDollar(in)) FailEnd();
}

void GetHexBytes(RStream& stream, int32_t length, uint8_t* bytes) {
    char token[kTokenBufferSize];
    for (int32_t stored = 0; stored < length;) {
        // The caller has read the tag of the first line; each later line must open with kMoreTag.
        if (stored > 0) {
            if (ReadToken(stream, token, false) != 0) return FailEnd();
            if (TokenToTag(token) != kMoreTag) return FailSyntax();
        }
        if (ReadToken(stream, token, false) != 0) return FailEnd();
        int32_t room = length - stored < kHexBytesPerLine ? length - stored : kHexBytesPerLine;
        int32_t decoded = DecodeHexLine(token, bytes + stored, room);
        // Zero is refused along with -1, because a line without bytes would bring the loop no
        // nearer to length.
        if (decoded <= 0) return FailSyntax();
        stored += decoded;
    }
}

// Fills count bytes that lie step apart and leaves those between them alone. With step 4 the bytes
// go to offsets 0, 4, 8 and so on.
void GetPackedBytes(uint8_t* buffer, RStream& stream, int32_t count, int32_t step, bool raw) {
    if (step < 1) return;
    uint8_t group[kLongestRepeat + 1];
    for (int32_t stored = 0; stored < count;) {
        // Every group has a header and at least one byte after it, so two can be read before the
        // header is known.
        if (!ReadBlockBytes(stream, group, 2, raw)) return;
        const int32_t header = group[0];
        // Header 2 announces 3 literal bytes, header 254 one byte repeated 257 - 254 = 3 times.
        const int32_t run = header < 128 ? header + 1 : 257 - header;
        // Tested before anything of the group is stored, so a group cannot run past count.
        if (run > count - stored) return FailSyntax();
        if (header < 128) {
            // The first literal byte moves over the header and the others follow it. Header 127
            // fills group[0] to group[127], which fits the 129 bytes.
            group[0] = group[1];
            if (!ReadBlockBytes(stream, group + 1, header, raw)) return;
        }
        for (int32_t i = 0; i < run; ++i, ++stored)
            buffer[int64_t{stored} * step] = group[header < 128 ? i : 1];
    }
}

void PutTokenHexBytes(RStream& stream, uint32_t tag, int32_t length, const uint8_t* bytes) {
    // With length 0 nothing is written, not even the tag.
    for (int32_t offset = 0; offset < length; offset += kHexBytesPerLine) {
        PutIndent(stream);
        PutTagText(stream, offset == 0 ? tag : kMoreTag);
        stream.Write(" ", 1);
        int32_t line = length - offset < kHexBytesPerLine ? length - offset : kHexBytesPerLine;
        PutBlockBytes(stream, bytes + offset, line, false);
        StreamNewline(stream);
    }
}

void PutBinaryHeader(RStream& stream, uint32_t tag, int32_t length) {
    PutIndent(stream);
    PutTagText(stream, tag);
    stream.Write(" $", 2);
    PutHex32(stream, static_cast<uint32_t>(length));
    // The one separator byte that GetBinaryHeader takes before the data.
    stream.Write("\r", 1);
}

void PutBlockBytes(RStream& stream, const uint8_t* bytes, int32_t length, bool raw) {
    if (length <= 0) return;
    if (raw) return stream.Write(bytes, length);
    char digits[512];
    for (int32_t offset = 0; offset < length;) {
        int32_t pairs = 0;
        // 256 bytes make 512 digits, a full buffer; longer data goes out in several writes.
        for (; pairs < 256 && offset < length; ++pairs, ++offset) {
            digits[2 * pairs] = HexDigit(bytes[offset] >> 4);
            digits[2 * pairs + 1] = HexDigit(bytes[offset]);
        }
        stream.Write(digits, 2 * pairs);
    }
}

void PutBinaryEnd(RStream& stream) {
    stream.Write("$\r\n", 3);
}

// The bytes 5 5 5 7 8 become 254 5, then 1 7 8: a repeat of three and a literal of two. The reader
// must be given the same count and raw setting, as neither is stored here.
void PutPackedBytes(const uint8_t* bytes, RStream& stream, int32_t count, int32_t step, bool raw) {
    if (step < 1) return;
    uint8_t group[kLongestLiteral + 1];
    for (int32_t index = 0; index < count;) {
        int32_t run = RunLength(bytes, index, count, step, kLongestRepeat);
        // At the start of a group a pair is enough for a repeat, while inside a literal it takes
        // three equal bytes to end it.
        if (run >= 2) {
            group[0] = static_cast<uint8_t>(257 - run);
            group[1] = bytes[int64_t{index} * step];
            PutBlockBytes(stream, group, 2, raw);
            index += run;
            continue;
        }
        int32_t length = LiteralLength(bytes, index, count, step);
        group[0] = static_cast<uint8_t>(length - 1);
        for (int32_t i = 0; i < length; ++i) group[1 + i] = bytes[int64_t{index + i} * step];
        PutBlockBytes(stream, group, length + 1, raw);
        index += length;
    }
}

}  // namespace TaggedText
