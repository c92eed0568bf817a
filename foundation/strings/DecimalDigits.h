#pragma once
#include <cstdint>

// Decimal texts of numbers written straight into a caller's buffer, without a terminating
// NUL: the one digit writer of strings, streams and tagged text, cheap enough to run for
// every value of a saved document.

// Enough for any of the texts below.
inline constexpr int32_t kDecimalDigitsCapacity = 16;

// The digits, '-' first when negative; answer the length.
int32_t FormatUnsignedDigits(uint32_t value, char* buffer);
int32_t FormatLongDigits(int32_t value, char* buffer);

// A 16.16 fixed value with 0 to 5 decimals after separator, the last one rounded half up
// from the next digit of its millionths; trimmed drops trailing fraction zeros and a
// separator left without digits. '-' leads every negative value, even one that rounds to 0.
int32_t FormatFixedDigits(int32_t value, int32_t decimals, char separator, bool trimmed,
                          char* buffer);
