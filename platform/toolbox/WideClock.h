#pragma once
#include <cstdint>

// Widens a 32-bit millisecond count that wraps into a 64-bit count that does not. It must
// be read more often than every 2^31 ms (about 24 days), or a forward step would look like
// a backward one. A count that steps back (only a test's virtual clock does) starts the
// wide count afresh from its new value.
class WideMillisecondClock {
public:
    uint64_t Advance(uint32_t now);

private:
    bool started_ = false;
    uint32_t last_ = 0;
    uint64_t milliseconds_ = 0;
};
