#pragma once
#include "foundation/utilities/RGB16.h"

// Whole 16-bit components compare, not only the bytes a device shows.
inline bool ColorsEqual(const RGB16& a, const RGB16& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

inline bool ColorsDiffer(const RGB16& a, const RGB16& b) {
    return !ColorsEqual(a, b);
}
