/*
 * Collects the digits from the last to the first in a scratch array, then reverses them into the
 * caller's buffer.
 */
#include "foundation/strings/DecimalDigits.h"

int32_t FormatUnsignedDigits(uint32_t value, char* buffer) {
    // The largest value, 4294967295, has ten digits.
    char reversed[10];
    int32_t length = 0;
    // The body runs once even for 0, which gives "0".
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
    // Unsigned negation also covers -2147483648, whose magnitude does not fit an int32_t.
    return 1 + FormatUnsignedDigits(0u - static_cast<uint32_t>(value), buffer + 1);
}
