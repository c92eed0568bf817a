/*
 * Writes and reads four fixed numbers as text, and compares two such records by their raw words,
 * without tolerance.
 */
#include "drawing2d/values/FourValues.h"

#include "foundation/geometry/FixedStreams.h"
#include "foundation/streams/RStream.h"

RStream& WriteFixed4Text(RStream& stream, const Fixed4* record) {
    for (FixedNumber value : record->values) {
        WriteFixedText(stream, value);
        stream.Write(" ", 1);
    }
    return stream;
}

RStream& ReadFixed4Text(RStream& stream, Fixed4* record) {
    // Values are stored one by one, so those before a failing number are already replaced.
    for (FixedNumber& value : record->values) ReadFixedText(stream, &value);
    return stream;
}

bool Equal4Longs(const Fixed4* a, const Fixed4* b) {
    for (int32_t i = 0; i < 4; ++i)
        if (a->values[i].raw != b->values[i].raw) return false;
    return true;
}

bool NotEqual4Longs(const Fixed4* a, const Fixed4* b) {
    return !Equal4Longs(a, b);
}
