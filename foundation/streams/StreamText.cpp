// The text readers and writers of every stream.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/failure/Failure.h"
#include "foundation/streams/RStream.h"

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

}  // namespace

int32_t RStream::NextByte() {
    uint8_t byte = 0;
    Read(&byte, 1);
    return lastCount_ == 1 ? byte : -1;
}

void RStream::EndNumber(int32_t lookAhead) {
    if (lookAhead >= 0 && !IsBlank(lookAhead)) PutBack(static_cast<uint8_t>(lookAhead));
}

uint8_t RStream::SkipWhite() {
    uint8_t last = 0;
    for (int32_t c; (c = NextByte()) >= 0;) {
        last = static_cast<uint8_t>(c);
        if (!IsBlank(c)) break;
    }
    return last;
}

uint32_t RStream::ReadDigits(int32_t& lookAhead) {
    uint32_t value = 0;
    while (IsDigit(lookAhead)) {
        value = value * 10 + static_cast<uint32_t>(lookAhead - '0');
        lookAhead = NextByte();
    }
    return value;
}

void RStream::ReadLong(int32_t& value) {
    int32_t c = SkipWhite();
    if (AtEnd()) return Fail(kFailStreamNoNumber);
    bool negative = c == '-';
    if (c == '-' || c == '+') c = NextByte();
    if (!IsDigit(c)) return Fail(kFailStreamNoNumber);
    uint32_t magnitude = ReadDigits(c);
    EndNumber(c);
    value = static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
}

void RStream::ReadDouble(double& value) {
    int32_t c = SkipWhite();
    if (AtEnd()) return Fail(kFailStreamNoNumber);
    bool negative = c == '-';
    if (c == '-' || c == '+') c = NextByte();
    if (!IsDigit(c) && c != '.') return Fail(kFailStreamNoNumber);
    double result = 0.0;
    for (; IsDigit(c); c = NextByte()) result = result * 10.0 + (c - '0');
    if (c == '.') {
        double weight = 0.1;
        for (c = NextByte(); IsDigit(c); c = NextByte(), weight /= 10.0)
            result += (c - '0') * weight;
    }
    if (c == 'e' || c == 'E') {
        c = NextByte();
        bool negativeExponent = c == '-';
        if (c == '-' || c == '+') c = NextByte();
        if (!IsDigit(c)) return Fail(kFailStreamNoNumber);
        uint32_t exponent = 0;
        for (; IsDigit(c); c = NextByte())
            if (exponent < kExponentCeiling)
                exponent = exponent * 10 + static_cast<uint32_t>(c - '0');
        int32_t signedExponent = static_cast<int32_t>(exponent);
        result = ApplyExponent(result, negativeExponent ? -signedExponent : signedExponent);
    }
    EndNumber(c);
    value = negative ? -result : result;
}

void RStream::ReadWord(char* buffer, int32_t bufferSize) {
    if (buffer == nullptr || bufferSize <= 0) return;
    int32_t stored = 0;
    int32_t c = SkipWhite();
    if (AtEnd()) c = -1;
    while (c > 0 && !IsBlank(c) && stored < bufferSize - 1) {
        buffer[stored++] = static_cast<char>(c);
        if (stored == bufferSize - 1) break;  // full: the rest stays in the stream
        c = NextByte();
    }
    if (IsBlank(c)) PutBack(static_cast<uint8_t>(c));
    buffer[stored] = '\0';
}

int32_t RStream::ReadQuotedString(char* buffer) {
    int32_t stored = 0;
    int32_t c = SkipWhite();
    bool quoted = c == '"';
    if (AtEnd())
        c = -1;
    else if (quoted)
        c = NextByte();
    while (c >= 0 && !(quoted ? c == '"' : IsBlank(c))) {
        if (c == '\\' && (c = NextByte()) < 0) break;
        buffer[stored++] = static_cast<char>(c);
        if (stored == kTextLimit) break;
        c = NextByte();
    }
    buffer[stored] = '\0';
    return stored;
}

void RStream::WriteQuotedString(const char* text) {
    Write("\"", 1);
    for (const char* run = text; *run != '\0';) {
        // 0x01 too: the tagged-text reader takes it as an escape, like the backslash.
        size_t plain = std::strcspn(run, "\\\"\x01");
        if (plain > 0) Write(run, static_cast<int32_t>(plain));
        run += plain;
        if (*run == '\0') break;
        char escaped[2] = {'\\', *run++};
        Write(escaped, 2);
    }
    Write("\"", 1);
}

uint8_t RStream::ReadLine(char* buffer, int32_t count, uint8_t delimiter, bool& found) {
    int32_t stored = 0, read = 0;
    uint8_t last = 0;
    found = false;
    while (read < count) {
        int32_t c = NextByte();
        if (c < 0) break;
        ++read;
        last = static_cast<uint8_t>(c);
        if (delimiter == '\n' && (c == '\n' || c == '\r')) {
            int32_t other = c == '\n' ? '\r' : '\n';
            int32_t next = NextByte();
            if (next >= 0 && next != other) PutBack(static_cast<uint8_t>(next));
            last = '\n';
            found = true;
            break;
        }
        if (c == delimiter) {
            found = true;
            break;
        }
        buffer[stored++] = static_cast<char>(c);
    }
    buffer[stored] = '\0';
    lastCount_ = read;
    return last;
}

uint8_t RStream::ReadUntil(char* buffer, int32_t count, uint8_t delimiter) {
    bool found;
    return ReadLine(buffer, count, delimiter, found);
}

uint8_t RStream::ReadUpTo(char* buffer, int32_t count, uint8_t delimiter) {
    bool found;
    uint8_t last = ReadLine(buffer, count, delimiter, found);
    if (found) {
        int32_t read = lastCount_;
        PutBack(last);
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
    char digits[16];
    Write(digits, std::snprintf(digits, sizeof digits, "%d", static_cast<int>(value)));
}

void RStream::WriteUnsigned(uint32_t value) {
    char digits[16];
    Write(digits, std::snprintf(digits, sizeof digits, "%u", static_cast<unsigned>(value)));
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
