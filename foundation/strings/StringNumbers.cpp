// Number texts: decimal integers, 16.16 fixed values and reals.
#include <cstdio>

#include "foundation/failure/Failure.h"
#include "foundation/geometry/FixedText.h"
#include "foundation/strings/DecimalDigits.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/strings/RString.h"
#include "foundation/strings/TextSettings.h"

namespace {

constexpr int32_t kMaxDecimals = 5;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsSeparator(char c) {
    return c == ',' || c == '.';
}
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

void RString::SetLong(int32_t value) {
    char digits[kDecimalDigitsCapacity];
    AssignBytes(digits, FormatLongDigits(value, digits));
}

// Skips leading blanks, takes one optional sign and stops at the first byte that is no digit; a
// text without digits gives 0.
int32_t RString::GetLong() const {
    const char* p = GetBuffer();
    while (IsBlank(*p)) ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    int64_t value = 0;
    // The negative range reaches one further than the positive. Clamping after each digit keeps
    // the 64-bit product from overflowing: "-2147483649" stops at 2147483648 and is answered as
    // -2147483648.
    const int64_t limit = negative ? int64_t{INT32_MAX} + 1 : INT32_MAX;
    for (; IsDigit(*p); ++p) {
        value = value * 10 + (*p - '0');
        if (value > limit) value = limit;  // the conversion saturates like the C library's
    }
    return static_cast<int32_t>(negative ? -value : value);
}

void RString::SetFixed(int32_t value, int32_t decimals, bool localized) {
    char separator = localized ? GetDecimalSeparator() : '.';
    decimals = decimals > kMaxDecimals ? kMaxDecimals : (decimals < 0 ? 0 : decimals);
    char text[kDecimalDigitsCapacity];
    AssignBytes(text, FormatFixedDigits(value, decimals, separator, !localized, text));
}

int32_t RString::GetFixed() const {
    return FixedFromDecimalText(GetBuffer()).raw;
}

void RString::SetDouble(double value) {
    // The largest finite double has 309 digits before the point, so with sign, point, two decimals
    // and NUL it still fits.
    char text[400];
    int length = std::snprintf(text, sizeof text, "%.2f", value);
    char separator = GetDecimalSeparator();
    if (separator != '.') {
        for (char* p = text; *p != '\0'; ++p)
            if (*p == '.') *p = separator;
    }
    AssignBytes(text, length);
}

// Tests which characters occur, not their order, so an empty text answers true; blanks are refused
// although GetLong skips leading ones.
bool RString::IsNumber() const {
    char separator = GetDecimalSeparator();
    for (const char* p = GetBuffer(); *p != '\0'; ++p) {
        if (!IsDigit(*p) && *p != '+' && *p != '-' && *p != separator) return false;
    }
    return true;
}

// Adds one to the last digit and carries leftward across separators: "1.29" becomes "1.30". When
// every digit was 9 the loop runs out and a 1 goes in front, so "9.9" turns into "0.0" and then
// "10.0".
void RoundUpDecimalText(RString& text) {
    char* buffer = text.GetBuffer();
    for (int32_t i = text.GetByteLength() - 1; i >= 0; --i) {
        char& c = buffer[i];
        if (IsSeparator(c)) continue;
        if (!IsDigit(c)) {
            RaiseFailure(kFailStringTooLong, 0);
            return;
        }
        if (c != '9') {
            ++c;
            return;
        }
        c = '0';
    }
    text.Insert(RString15("1"), 1);
}

// Shortens only the part after the last separator, so "100" stays as it is. "2.500" becomes "2.5",
// and "3.00" loses its separator too and becomes "3".
void TrimTrailingZeros(RString& text) {
    const char* buffer = text.GetBuffer();
    int32_t separator = text.GetByteLength() - 1;
    while (separator >= 0 && !IsSeparator(buffer[separator])) --separator;
    if (separator < 0) return;
    int32_t keep = text.GetByteLength();
    while (keep > separator + 1 && buffer[keep - 1] == '0') --keep;
    if (keep == separator + 1) keep = separator;
    text.AssignBytes(buffer, keep);
}

// Drops the upper 16 bits and takes bit 15 as the sign: 65535 gives -1.
int32_t SignExtendShort(int32_t value) {
    return static_cast<int16_t>(value & 0xFFFF);
}
