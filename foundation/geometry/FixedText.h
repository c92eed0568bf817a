#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/geometry/FixedMath.h"

struct FixedVector2;
struct FixedVector3;
struct FixedMatrix3;

// The text forms of fixed-point values, as conversions between values and plain text.
//
// Decimal form (tagged text): an optional "-", the integer digits and, unless the
// fraction rounds away, "." and at most five digits with no trailing zeros, rounded half
// up from the sixth: 1.5, 1, -0.25, 0.33333. Lists separate their values by "," without
// blanks. Readers skip blanks in front of each number, accept an exponent ("2.5e1") and
// raise -36 when a list separator is not ",".
//
// Real form (streams): the value as a real number, its digits truncated after the given
// count of decimals, and read back as a real number converted by FixedFromDouble.
//
// Parsers answer how many characters they consumed; a reader stops in front of the first
// character that does not belong to its number, as a stream puts it back.

inline constexpr int32_t kFixedTextCapacity = 32;

// Both write a NUL-terminated text of fewer than kFixedTextCapacity bytes and answer its length.
// The decimal form is RString::SetFixed at 5 decimals, not localized; RString::GetFixed
// reads with FixedFromDecimalText: strings and tagged text share one number text.
int32_t FormatFixedDecimal(FixedNumber x, char* buffer);
int32_t FormatFixedReal(FixedNumber x, int32_t decimals, char* buffer);

// Decimal digits with an optional "-" and "." (or ","): the integer part is clamped to
// 32767, the fraction rounded to the nearest raw unit. Raises -7 for a character other
// than a digit, "." or "," after the first integer digit.
FixedNumber FixedFromDecimalText(std::string_view text);
// Multiplies by 10^n: checked for n from -4 to 4, 0 below, saturated above.
FixedNumber* ApplyDecimalExponent(FixedNumber* value, int32_t n);

size_t ParseFixedDecimal(std::string_view text, FixedNumber* out);
size_t ParseFixedReal(std::string_view text, FixedNumber* out);
// Reads a decimal integer as a stream does: blanks skipped, optional sign, at least one
// digit (else failure 17001), no overflow check; a blank that ends it is consumed.
size_t ParseLongText(std::string_view text, int32_t* out);

std::string FormatFixedDecimalList(const FixedNumber* values, int32_t count);
size_t ParseFixedDecimalList(std::string_view text, int32_t count, FixedNumber* values);
// Real-form lists: the separator character after each value but the last is not checked.
std::string FormatFixedRealList(const FixedNumber* values, int32_t count, int32_t decimals);
size_t ParseFixedRealList(std::string_view text, int32_t count, FixedNumber* values);

std::string FixedVector2DecimalText(const FixedVector2* v);
std::string FixedVector3DecimalText(const FixedVector3* v);
// The nine entries row by row.
std::string FixedMatrix3DecimalText(const FixedMatrix3* m);
size_t ParseFixedVector2Decimal(std::string_view text, FixedVector2* v);
size_t ParseFixedVector3Decimal(std::string_view text, FixedVector3* v);
size_t ParseFixedMatrix3Decimal(std::string_view text, FixedMatrix3* m);
std::string FixedVector2RealText(const FixedVector2* v, int32_t decimals);
std::string FixedVector3RealText(const FixedVector3* v, int32_t decimals);
size_t ParseFixedVector2Real(std::string_view text, FixedVector2* v);
size_t ParseFixedVector3Real(std::string_view text, FixedVector3* v);

// Times of the animation time base (1/1800 s) are written as the fraction "ticks,1800".
inline constexpr int32_t kTicksPerSecond = 1800;
std::string FormatTickFraction(int32_t ticks);
// The whole ticks of n * 1800 / d (n itself when d is 1800), saturated near +-32767 s.
int32_t TicksFromFraction(int32_t n, int32_t d);
size_t ParseTickFraction(std::string_view text, int32_t* ticks);
