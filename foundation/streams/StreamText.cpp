// The text readers and writers of every stream.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/failure/Failure.h"
#include "foundation/streams/QuotedText.h"
#include "foundation/streams/RStream.h"
#include "foundation/streams/WindowReader.h"
#include "foundation/strings/DecimalDigits.h"

namespace {

bool IsBlank(int32_t c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}
bool IsDigit(int32_t c) {
    return c >= '0' && c <= '9';
}

// Exponents beyond this give 0.0 anyway; stopping here keeps the sum from wrapping.
constexpr uint32_t kExponentCeiling = 1000;

double ApplyExponent(double value, int32_t exponent) {
    static constexpr double kUp[] = {10.0, 100.0, 1000.0, 10000.0};
    static constexpr double kDown[] = {0.1, 0.01, 0.001, 0.0001, 0.00001};
    if (exponent == 0) return value;
    if (exponent >= 1 && exponent <= 4) return value * kUp[exponent - 1];
    if (exponent <= -1 && exponent >= -5) return value * kDown[-exponent - 1];
    return 0.0;
}

// These three are inline so that a reader's cursor stays in registers.
// The first byte that is not a blank, or -1 when the data ends first.
[[gnu::always_inline]] inline int32_t SkipBlanks(WindowReader& in) {
    int32_t c;
    do c = in.Next();
    while (IsBlank(c));
    return c;
}

[[gnu::always_inline]] inline uint32_t AccumulateDigits(WindowReader& in, int32_t& lookAhead) {
    uint32_t value = 0;
    while (IsDigit(lookAhead)) {
        value = value * 10 + static_cast<uint32_t>(lookAhead - '0');
        lookAhead = in.Next();
    }
    return value;
}

// Consumes a blank that ended a number; puts any other byte back.
[[gnu::always_inline]] inline void EndNumber(WindowReader& in, int32_t lookAhead) {
    if (lookAhead >= 0 && !IsBlank(lookAhead)) in.Back(static_cast<uint8_t>(lookAhead));
}

// A number whose digits end inside the window, its blanks, sign, digits and a blank that
// ends it taken from there in one pass, as the byte loops of ReadLong take them. False,
// taking nothing, for any other text, which those loops read (failures included).
[[gnu::always_inline]] inline bool TakeWindowLong(WindowReader& in, int32_t& value) {
    const uint8_t* p = in.Here();
    const uint8_t* const end = in.End();
    while (p != end && IsBlank(*p)) ++p;
    if (p == end) return false;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    const uint8_t* const digits = p;
    uint32_t magnitude = 0;
    for (; p != end && IsDigit(*p); ++p)
        magnitude = magnitude * 10 + static_cast<uint32_t>(*p - '0');
    if (p == digits || p == end) return false;
    if (IsBlank(*p)) ++p;
    in.Skip(p);
    value = static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
    return true;
}

}  // namespace

uint8_t RStream::SkipWhite() {
    WindowReader in(*this);
    uint8_t last = 0;
    for (int32_t c; (c = in.Next()) >= 0;) {
        last = static_cast<uint8_t>(c);
        if (!IsBlank(c)) break;
    }
    return last;
}

uint32_t RStream::ReadDigits(int32_t& lookAhead) {
    WindowReader in(*this);
    return AccumulateDigits(in, lookAhead);
}

void RStream::ReadLong(int32_t& value) {
    {
        WindowReader in(*this);
        if (TakeWindowLong(in, value)) return;
    }
    ReadLongByBytes(value);
}

void RStream::ReadLongByBytes(int32_t& value) {
    WindowReader in(*this);
    int32_t c = SkipBlanks(in);
    if (c < 0) return Fail(kFailStreamNoNumber);
    bool negative = c == '-';
    if (c == '-' || c == '+') c = in.Next();
    if (!IsDigit(c)) return Fail(kFailStreamNoNumber);
    uint32_t magnitude = AccumulateDigits(in, c);
    EndNumber(in, c);
    value = static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
}

void RStream::ReadDouble(double& value) {
    WindowReader in(*this);
    int32_t c = SkipBlanks(in);
    if (c < 0) return Fail(kFailStreamNoNumber);
    bool negative = c == '-';
    if (c == '-' || c == '+') c = in.Next();
    if (!IsDigit(c) && c != '.') return Fail(kFailStreamNoNumber);
    double result = 0.0;
    for (; IsDigit(c); c = in.Next()) result = result * 10.0 + (c - '0');
    if (c == '.') {
        double weight = 0.1;
        for (c = in.Next(); IsDigit(c); c = in.Next(), weight /= 10.0) result += (c - '0') * weight;
    }
    if (c == 'e' || c == 'E') {
        c = in.Next();
        bool negativeExponent = c == '-';
        if (c == '-' || c == '+') c = in.Next();
        if (!IsDigit(c)) return Fail(kFailStreamNoNumber);
        uint32_t exponent = 0;
        for (; IsDigit(c); c = in.Next())
            if (exponent < kExponentCeiling)
                exponent = exponent * 10 + static_cast<uint32_t>(c - '0');
        int32_t signedExponent = static_cast<int32_t>(exponent);
        result = ApplyExponent(result, negativeExponent ? -signedExponent : signedExponent);
    }
    EndNumber(in, c);
    value = negative ? -result : result;
}

void RStream::ReadWord(char* buffer, int32_t bufferSize) {
    if (buffer == nullptr || bufferSize <= 0) return;
    WindowReader in(*this);
    int32_t stored = 0;
    int32_t c = SkipBlanks(in);
    while (c > 0 && !IsBlank(c) && stored < bufferSize - 1) {
        buffer[stored++] = static_cast<char>(c);
        if (stored == bufferSize - 1) break;  // full: the rest stays in the stream
        c = in.Next();
    }
    if (IsBlank(c)) in.Back(static_cast<uint8_t>(c));
    buffer[stored] = '\0';
}

int32_t RStream::ReadQuotedString(char* buffer) {
    WindowReader in(*this);
    int32_t stored = 0;
    int32_t c = SkipBlanks(in);
    bool quoted = c == '"';
    if (quoted) c = in.Next();
    while (c >= 0 && !(quoted ? c == '"' : IsBlank(c))) {
        if (c == '\\' && (c = in.Next()) < 0) break;
        buffer[stored++] = static_cast<char>(c);
        if (stored == kTextLimit) {
            // A text of exactly the limit still ends with its quote: leave none behind.
            if (quoted && (c = in.Next()) >= 0 && c != '"') in.Back(static_cast<uint8_t>(c));
            break;
        }
        c = in.Next();
    }
    buffer[stored] = '\0';
    return stored;
}

int32_t EscapeQuotedText(const char*& text, int32_t& length, char* out, int32_t room) {
    int32_t used = 0;
    for (; length > 0 && used < room; ++text, --length) {
        // 0x01 too: the tagged text reader takes it as an escape, like the backslash, so a
        // bare one would swallow the byte behind it, or the closing quote and the rest.
        const char c = *text;
        if (c == '\\' || c == '"' || c == '\x01') {
            if (used + 2 > room) break;
            out[used++] = '\\';
        }
        out[used++] = c;
    }
    return used;
}

void RStream::WriteQuotedString(const char* text) {
    // Gathered in a chunk: a stream's write costs more than a few bytes.
    char chunk[256];
    constexpr int32_t kRoom = static_cast<int32_t>(sizeof chunk) - 1;  // the closing quote
    auto length = static_cast<int32_t>(std::strlen(text));
    chunk[0] = '"';
    int32_t used = 1;
    for (;;) {
        used += EscapeQuotedText(text, length, chunk + used, kRoom - used);
        if (length == 0) break;
        Write(chunk, used);
        used = 0;
    }
    chunk[used++] = '"';
    Write(chunk, used);
}

// Answers the last byte read, LF for a line end of either form; ended is the byte that
// ended the line (the second of a pair), or -1 when the line did not end.
uint8_t RStream::ReadLine(char* buffer, int32_t count, uint8_t delimiter, int32_t& ended) {
    WindowReader in(*this);
    int32_t stored = 0, read = 0;
    uint8_t last = 0;
    ended = -1;
    while (read < count) {
        int32_t c = in.Next();
        if (c < 0) break;
        ++read;
        last = static_cast<uint8_t>(c);
        ended = c;
        if (delimiter == '\n' && (c == '\n' || c == '\r')) {
            int32_t other = c == '\n' ? '\r' : '\n';
            int32_t next = in.Next();
            if (next == other)
                ended = next;
            else if (next >= 0)
                in.Back(static_cast<uint8_t>(next));
            last = '\n';
            break;
        }
        if (c == delimiter) break;
        ended = -1;
        buffer[stored++] = static_cast<char>(c);
    }
    in.Sync();
    buffer[stored] = '\0';
    lastCount_ = read;
    return last;
}

uint8_t RStream::ReadUntil(char* buffer, int32_t count, uint8_t delimiter) {
    int32_t ended;
    return ReadLine(buffer, count, delimiter, ended);
}

uint8_t RStream::ReadUpTo(char* buffer, int32_t count, uint8_t delimiter) {
    int32_t ended;
    uint8_t last = ReadLine(buffer, count, delimiter, ended);
    if (ended >= 0) {
        int32_t read = lastCount_;
        // The byte as it was read: a CR stays a CR, though the answer is LF.
        PutBack(static_cast<uint8_t>(ended));
        lastCount_ = read;
    }
    return last;
}

uint8_t RStream::ReadThrough(char* buffer, int32_t count, uint8_t delimiter) {
    return ReadUntil(buffer, count, delimiter);
}

void RStream::WriteNulTerminated(const char* text) {
    Write(text, static_cast<int32_t>(std::strlen(text)));
}

void RStream::WriteLong(int32_t value) {
    char digits[kDecimalDigitsCapacity];
    Write(digits, FormatLongDigits(value, digits));
}

void RStream::WriteUnsigned(uint32_t value) {
    char digits[kDecimalDigitsCapacity];
    Write(digits, FormatUnsignedDigits(value, digits));
}

void RStream::WriteDouble(double value) {
    if (value < 0) {
        Write("-", 1);
        value = -value;
    }
    double whole = std::trunc(value);
    char digits[400];
    Write(digits, std::snprintf(digits, sizeof digits, "%.0f", whole));
    if (!std::isfinite(value)) return;
    double fraction = value - whole;
    if (fraction == 0.0 || decimals_ == 0) return;
    int32_t length = 0;
    digits[length++] = '.';
    for (int32_t i = 0; i < decimals_ && fraction != 0.0; ++i) {
        fraction *= 10.0;
        int digit = static_cast<int>(fraction);
        digits[length++] = static_cast<char>('0' + digit);
        fraction -= digit;
    }
    Write(digits, length);
}
