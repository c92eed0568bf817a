#pragma once
#include <cstdint>

#include "foundation/failure/Failure.h"

// The code of the failure that `body` raised, caught by a frame of its own; 0 when the
// body ended normally.
template <typename Body>
int16_t RaisedCode(Body&& body) {
    CatchFrame frame;
    try {
        body();
    } catch (const FailureException& failure) {
        return failure.code;
    }
    return 0;
}
