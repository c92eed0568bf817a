/*
 * Converts fixed-point values to and from plain text, singly and as comma lists, in the decimal
 * and the real form. Parsing sets a TextCursor on the caller's text, lets the internal readers
 * move it and answers its final position; vector and matrix functions pass their entries through
 * an array to the list functions. Decimal numbers go through DecimalAccumulator and then, if there
 * is an exponent, ApplyDecimalExponent, while real ones are built as a double and converted at the
 * end. Times are fractions that TicksFromFraction turns into whole ticks.
 */
#include "foundation/geometry/FixedText.h"

#include <algorithm>

#include "foundation/failure/Failure.h"
#include "foundation/geometry/DecimalAccumulator.h"
#include "foundation/geometry/FixedMatrix.h"
#include "foundation/geometry/FixedVector.h"
#include "foundation/geometry/Integer64.h"
#include "foundation/strings/DecimalDigits.h"

namespace {

bool IsBlank(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A read position in plain text, with the stream's habits: reading at the end gives
// nothing, and the character that ends a number stays unread.
struct TextCursor {
    std::string_view text;
    // Never passes text.size(), as each step forward checks the end first; the parsers return it
    // as the count of characters consumed, skipped blanks included.
    size_t position = 0;

    bool AtEnd() const { return position >= text.size(); }
    // The NUL given at the end is no digit, sign or point, so scanning loops stop there without a
    // check of their own.
    char Peek() const { return AtEnd() ? '\0' : text[position]; }
    void SkipBlanks() {
        while (!AtEnd() && IsBlank(text[position])) ++position;
    }
    bool Accept(char c) {
        if (AtEnd() || text[position] != c) return false;
        ++position;
        return true;
    }
    void SkipOne() {
        if (!AtEnd()) ++position;
    }
    void ConsumeEndingBlank() {
        if (!AtEnd() && IsBlank(text[position])) ++position;
    }
    std::string_view Rest() const { return text.substr(position); }
};

void RaiseNoNumber() {
    RaiseFailure(kFailStreamNoNumber, 0);
}

int32_t CopyOut(const std::string& text, char* buffer) {
    text.copy(buffer, text.size());
    buffer[text.size()] = '\0';
    return static_cast<int32_t>(text.size());
}

// Accumulates digits as the stream's integer reader does: wrapping, never failing.
uint32_t TakeDigits(TextCursor* cursor) {
    // Unsigned, so that overflow is defined: 4294967296 becomes 0.
    uint32_t value = 0;
    while (IsDigit(cursor->Peek())) {
        value = value * 10 + static_cast<uint32_t>(cursor->Peek() - '0');
        cursor->SkipOne();
    }
    return value;
}

int32_t ReadLong(TextCursor* cursor) {
    cursor->SkipBlanks();
    bool negative = cursor->Peek() == '-';
    if (negative || cursor->Peek() == '+') cursor->SkipOne();
    // The digit must follow the sign directly, so "- 5" raises; the cursor then stays behind the
    // sign.
    if (!IsDigit(cursor->Peek())) {
        RaiseNoNumber();
        return 0;
    }
    uint32_t magnitude = TakeDigits(cursor);
    cursor->ConsumeEndingBlank();
    // Negating in unsigned arithmetic lets "-2147483648" through, whose magnitude has no positive
    // int32_t.
    return static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
}

double ScaleByExponent(double value, int32_t exponent) {
    static constexpr double kUp[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
    static constexpr double kDown[] = {1.0, 0.1, 0.01, 0.001, 0.0001, 0.00001};
    if (exponent >= 0 && exponent <= 4) return value * kUp[exponent];
    if (exponent < 0 && exponent >= -5) return value * kDown[-exponent];
    return 0.0;
}

double ReadDouble(TextCursor* cursor) {
    cursor->SkipBlanks();
    bool negative = cursor->Peek() == '-';
    if (negative || cursor->Peek() == '+') cursor->SkipOne();
    // A point may start the number, so ".5" is 0.5 and a lone "." passes as 0.
    if (!IsDigit(cursor->Peek()) && cursor->Peek() != '.') {
        RaiseNoNumber();
        return 0.0;
    }
    double value = 0.0;
    while (IsDigit(cursor->Peek())) {
        value = value * 10.0 + (cursor->Peek() - '0');
        cursor->SkipOne();
    }
    if (cursor->Accept('.')) {
        for (double weight = 0.1; IsDigit(cursor->Peek()); weight *= 0.1) {
            value += (cursor->Peek() - '0') * weight;
            cursor->SkipOne();
        }
    }
    if (cursor->Accept('e') || cursor->Accept('E')) {
        bool negativeExponent = cursor->Peek() == '-';
        if (negativeExponent || cursor->Peek() == '+') cursor->SkipOne();
        if (!IsDigit(cursor->Peek())) {
            RaiseNoNumber();
            return 0.0;
        }
        uint32_t digits = TakeDigits(cursor);
        // Values above 5 become 6, which neither table of ScaleByExponent covers. Folding them
        // first keeps the cast and the negation in range, whatever TakeDigits returned.
        int32_t exponent = digits > 5 ? 6 : static_cast<int32_t>(digits);
        value = ScaleByExponent(value, negativeExponent ? -exponent : exponent);
    }
    cursor->ConsumeEndingBlank();
    return negative ? -value : value;
}

FixedNumber ReadFixedDecimal(TextCursor* cursor) {
    cursor->SkipBlanks();
    DecimalAccumulator number;
    // No digit is required here, unlike in ReadDouble: at text that does not begin a number the
    // loop takes nothing, and the empty accumulator gives the result.
    for (char c = cursor->Peek(); IsDigit(c) || c == '-' || c == '.'; c = cursor->Peek()) {
        number.AddCollected(c);
        cursor->SkipOne();
    }
    FixedNumber value = number.Result();
    // The exponent works on the finished 16.16 value: "2.5e1" is 0x28000 times ten, 0x190000 or
    // 25. ReadLong also takes one blank behind the exponent, while a number without an exponent
    // leaves it unread.
    if (cursor->Accept('e') || cursor->Accept('E')) ApplyDecimalExponent(&value, ReadLong(cursor));
    return value;
}

FixedNumber ReadFixedReal(TextCursor* cursor) {
    double value = ReadDouble(cursor);
    FixedNumber result;
    FixedFromDouble(&result, &value);
    return result;
}

}  // namespace

int32_t FormatFixedDecimal(FixedNumber x, char* buffer) {
    // The string's number text is the one form of fixed values in tagged text.
    static constexpr int32_t kDecimals = 5;
    int32_t length = FormatFixedDigits(x.raw, kDecimals, '.', true, buffer);
    buffer[length] = '\0';
    return length;
}

int32_t FormatFixedReal(FixedNumber x, int32_t decimals, char* buffer) {
    // A 16-bit binary fraction has at most 16 decimal digits, so digits are exact integers.
    static constexpr int32_t kMostDigits = 16;
    // An unsigned magnitude, so that the lowest raw value, which has no positive int32_t, comes
    // out as -32768.
    uint32_t magnitude = x.raw < 0 ? 0u - static_cast<uint32_t>(x.raw) : x.raw;
    std::string text = x.raw < 0 ? "-" : "";
    text += std::to_string(magnitude >> 16);
    uint32_t fraction = magnitude & 0xFFFF;
    // The point depends on the exact fraction, not on the digits shown, so raw 1 at two decimals
    // gives "0.00".
    if (fraction != 0 && decimals > 0) text += '.';
    for (int32_t i = 0; fraction != 0 && i < decimals && i < kMostDigits; ++i) {
        // Times ten pushes the next decimal digit above bit 15, and the mask keeps the rest. For
        // 0.75, 49152 * 10 = 491520 gives 7 and leaves 32768; that gives 5 and leaves 0, which
        // ends the loop.
        fraction *= 10;
        text += static_cast<char>('0' + (fraction >> 16));
        fraction &= 0xFFFF;
    }
    return CopyOut(text, buffer);
}

FixedNumber FixedFromDecimalText(std::string_view text) {
    DecimalAccumulator number;
    for (char c : text)
        if (!number.Add(c)) break;
    return number.Result();
}

FixedNumber* ApplyDecimalExponent(FixedNumber* value, int32_t n) {
    // 10^-4 to 10^4 as rounded raw 16.16 values, with n = 0 at index 4. A tenth is 6553.6 raw
    // units and stands as 0x199A, which is 6554, so negative exponents are slightly inexact.
    static constexpr FixedNumber kPowersOfTen[] = {7,       0x42,     0x28F,     0x199A,    0x10000,
                                                   0xA0000, 0x640000, 0x3E80000, 0x27100000};
    // Past this range a zero value is tested ahead of saturation, so "0e9" stays 0 instead of
    // becoming the largest number.
    if (n >= -4 && n <= 4) {
        value->MultiplyBy(&kPowersOfTen[n + 4]);
    } else if (n < -4 || value->raw == 0) {
        *value = kFixedZero;
    } else {
        *value = value->raw > 0 ? kFixedMax : kFixedMin;
    }
    return value;
}

size_t ParseFixedDecimal(std::string_view text, FixedNumber* out) {
    TextCursor cursor{text};
    *out = ReadFixedDecimal(&cursor);
    return cursor.position;
}

size_t ParseFixedReal(std::string_view text, FixedNumber* out) {
    TextCursor cursor{text};
    *out = ReadFixedReal(&cursor);
    return cursor.position;
}

size_t ParseLongText(std::string_view text, int32_t* out) {
    TextCursor cursor{text};
    *out = ReadLong(&cursor);
    return cursor.position;
}

std::string FormatFixedDecimalList(const FixedNumber* values, int32_t count) {
    std::string text;
    char number[kFixedTextCapacity];
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) text += ',';
        text.append(number, FormatFixedDecimal(values[i], number));
    }
    return text;
}

size_t ParseFixedDecimalList(std::string_view text, int32_t count, FixedNumber* values) {
    TextCursor cursor{text};
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0 && !cursor.Accept(',')) {
            // The cursor stays in front of the wrong character, and values from i on are not
            // stored when the failure returns.
            RaiseFailure(kFailIO, 0);
            return cursor.position;
        }
        values[i] = ReadFixedDecimal(&cursor);
    }
    return cursor.position;
}

std::string FormatFixedRealList(const FixedNumber* values, int32_t count, int32_t decimals) {
    std::string text;
    char number[kFixedTextCapacity];
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) text += ',';
        text.append(number, FormatFixedReal(values[i], decimals, number));
    }
    return text;
}

size_t ParseFixedRealList(std::string_view text, int32_t count, FixedNumber* values) {
    TextCursor cursor{text};
    for (int32_t i = 0; i < count; ++i) {
        // ReadDouble takes one blank behind its number, so in "1 ,2" this skips the comma.
        if (i > 0) cursor.SkipOne();
        values[i] = ReadFixedReal(&cursor);
    }
    return cursor.position;
}

std::string FixedVector2DecimalText(const FixedVector2* v) {
    FixedNumber values[] = {v->x, v->y};
    return FormatFixedDecimalList(values, 2);
}

std::string FixedVector3DecimalText(const FixedVector3* v) {
    FixedNumber values[] = {v->x, v->y, v->z};
    return FormatFixedDecimalList(values, 3);
}

std::string FixedMatrix3DecimalText(const FixedMatrix3* m) {
    FixedNumber values[9];
    for (int32_t i = 0; i < 9; ++i) values[i] = m->m[i / 3][i % 3];
    return FormatFixedDecimalList(values, 9);
}

size_t ParseFixedVector2Decimal(std::string_view text, FixedVector2* v) {
    FixedNumber values[2];
    size_t used = ParseFixedDecimalList(text, 2, values);
    v->Set(values[0], values[1]);
    return used;
}

size_t ParseFixedVector3Decimal(std::string_view text, FixedVector3* v) {
    FixedNumber values[3];
    size_t used = ParseFixedDecimalList(text, 3, values);
    v->Set(values[0], values[1], values[2]);
    return used;
}

size_t ParseFixedMatrix3Decimal(std::string_view text, FixedMatrix3* m) {
    FixedNumber values[9];
    size_t used = ParseFixedDecimalList(text, 9, values);
    for (int32_t i = 0; i < 9; ++i) m->m[i / 3][i % 3] = values[i];
    return used;
}

std::string FixedVector2RealText(const FixedVector2* v, int32_t decimals) {
    FixedNumber values[] = {v->x, v->y};
    return FormatFixedRealList(values, 2, decimals);
}

std::string FixedVector3RealText(const FixedVector3* v, int32_t decimals) {
    FixedNumber values[] = {v->x, v->y, v->z};
    return FormatFixedRealList(values, 3, decimals);
}

size_t ParseFixedVector2Real(std::string_view text, FixedVector2* v) {
    FixedNumber values[2];
    size_t used = ParseFixedRealList(text, 2, values);
    v->Set(values[0], values[1]);
    return used;
}

size_t ParseFixedVector3Real(std::string_view text, FixedVector3* v) {
    FixedNumber values[3];
    size_t used = ParseFixedRealList(text, 3, values);
    v->Set(values[0], values[1], values[2]);
    return used;
}

std::string FormatTickFraction(int32_t ticks) {
    return std::to_string(ticks) + "," + std::to_string(kTicksPerSecond);
}

int32_t TicksFromFraction(int32_t n, int32_t d) {
    // Ticks already over 1800 bypass the ratio, whose 16 fraction bits would round them and whose
    // range would limit them.
    if (d == kTicksPerSecond) return n;
    Integer64 numerator = Integer64::FromInt64(n);
    Integer64 denominator = Integer64::FromInt64(d);
    FixedNumber ratio;
    Integer64Ratio(&ratio, &numerator, &denominator);
    static constexpr FixedNumber kTicksPerSecondFixed{kTicksPerSecond << 16};
    Integer64 ticks;
    // 16.16 times 16.16 gives 32.32, so the high word is the whole ticks. For 3 / 2 the ratio is
    // 0x18000, the product 2700.0 and the answer 2700.
    MultiplyToInteger64(&ticks, &ratio, &kTicksPerSecondFixed);
    return Integer64HighWord(&ticks);
}

size_t ParseTickFraction(std::string_view text, int32_t* ticks) {
    TextCursor cursor{text};
    int32_t numerator = ReadLong(&cursor);
    cursor.SkipOne();
    int32_t denominator = ReadLong(&cursor);
    *ticks = TicksFromFraction(numerator, denominator);
    return cursor.position;
}
