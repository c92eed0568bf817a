/*
 * Fills and copies byte ranges, treating a zero or negative length as nothing to do. The two
 * directional copies keep the exact effect of a byte-by-byte loop on overlapping ranges, and
 * MoveBytes picks between them so that the source always arrives intact.
 */
#include <cstdint>
#include <cstring>

#include "foundation/memory/Memory.h"

namespace {

// Ranges that merely touch do not overlap: with a at 0, b at 4 and length 4, the second test is 4
// < 4.
bool Overlap(const uint8_t* a, const uint8_t* b, int64_t length) {
    return a < b + length && b < a + length;
}

}  // namespace

void FillBytes(uint8_t value, void* destination, int64_t length) {
    if (length <= 0) return;
    std::memset(destination, value, static_cast<size_t>(length));
}

void CopyBytesForward(void* destination, const void* source, int64_t length) {
    if (length <= 0) return;
    auto* to = static_cast<uint8_t*>(destination);
    const auto* from = static_cast<const uint8_t*>(source);
    // A forward copy onto a range just above its source repeats the source's start.
    if (to <= from || !Overlap(to, from, length)) {
        std::memmove(to, from, static_cast<size_t>(length));
        return;
    }
    for (int64_t i = 0; i < length; ++i) to[i] = from[i];
}

void CopyBytesBackward(void* destination, const void* source, int64_t length) {
    if (length <= 0) return;
    auto* to = static_cast<uint8_t*>(destination);
    const auto* from = static_cast<const uint8_t*>(source);
    if (to >= from || !Overlap(to, from, length)) {
        std::memmove(to, from, static_cast<size_t>(length));
        return;
    }
    // Below its source, this repeats the source's end: in "abcdef", copying 4 bytes from offset 2
    // to offset 0 gives "efefef".
    for (int64_t i = length - 1; i >= 0; --i) to[i] = from[i];
}

void MoveBytes(void* destination, const void* source, int64_t length) {
    if (length <= 0 || destination == source) return;
    if (destination < source) {
        CopyBytesForward(destination, source, length);
    } else {
        CopyBytesBackward(destination, source, length);
    }
}
