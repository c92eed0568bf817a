#pragma once
#include <cstdint>

#include "foundation/geometry/FixedMath.h"

class RStream;

// Four 32-bit values in order: a four-value animated parameter when written as text, a
// rectangle of four words when compared.
struct Fixed4 {
    FixedNumber values[4];
};

// Each value in the stream's real form followed by one blank, the last one included.
RStream& WriteFixed4Text(RStream& stream, const Fixed4* record);
// Raises what ReadFixedText raises: 32000 beyond +-32767.0, the stream's failures at its end.
RStream& ReadFixed4Text(RStream& stream, Fixed4* record);

bool Equal4Longs(const Fixed4* a, const Fixed4* b);
bool NotEqual4Longs(const Fixed4* a, const Fixed4* b);
