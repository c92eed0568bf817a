#include "foundation/strings/DecimalDigits.h"

namespace {

constexpr int32_t kMillionthDigits = 6;
constexpr uint32_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

}  // namespace

int32_t FormatUnsignedDigits(uint32_t value, char* buffer) {
    char reversed[10];
    int32_t length = 0;
    do {
        reversed[length++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int32_t i = 0; i < length; ++i) buffer[i] = reversed[length - 1 - i];
    return length;
}

int32_t FormatLongDigits(int32_t value, char* buffer) {
    if (value >= 0) return FormatUnsignedDigits(static_cast<uint32_t>(value), buffer);
    buffer[0] = '-';
    return 1 + FormatUnsignedDigits(0u - static_cast<uint32_t>(value), buffer + 1);
}

int32_t FormatFixedDigits(int32_t value, int32_t decimals, char separator, bool trimmed,
                          char* buffer) {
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
