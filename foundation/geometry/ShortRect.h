#pragma once
#include <cstdint>

// 16-bit window and port coordinates.
struct ShortPoint {
    int16_t h;
    int16_t v;
};

// Half-open in point tests: right and bottom lie outside.
struct ShortRect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};
