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
// Inline, so that a caller with a constant count of decimals divides by constants.
inline int32_t FormatFixedDigits(int32_t value, int32_t decimals, char separator, bool trimmed,
                                 char* buffer) {
    constexpr int32_t kMillionthDigits = 6;
    constexpr uint32_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    const uint32_t magnitude =
        value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    const auto millionths = static_cast<uint32_t>((uint64_t{magnitude & 0xFFFF} * 1000000) >> 16);
    // Rounding in whole units of the last decimal carries into the integer digits too; at
    // most 32768 * 10^5 + 10^5 of them, within 32 bits.
    const uint32_t unit = kPowersOfTen[kMillionthDigits - decimals];
    const uint32_t scale = kPowersOfTen[decimals];
    const uint32_t units = (magnitude >> 16) * scale + (millionths + unit / 2) / unit;

    int32_t length = 0;
    if (value < 0) buffer[length++] = '-';
    length += FormatUnsignedDigits(units / scale, buffer + length);
    uint32_t fraction = units % scale;
    if (decimals == 0 || (trimmed && fraction == 0)) return length;
    buffer[length++] = separator;
    for (uint32_t place = scale / 10; place > 0 && !(trimmed && fraction == 0); place /= 10) {
        buffer[length++] = static_cast<char>('0' + fraction / place);
        fraction %= place;
    }
    return length;
}
