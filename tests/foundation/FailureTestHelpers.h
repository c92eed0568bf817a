#pragma once
#include <cstdint>
#include <optional>

#include "foundation/failure/Failure.h"

// The code of the failure that `body` raised, caught by a frame of its own; nothing
// when the body ended normally.
template <typename Body>
std::optional<int16_t> RaisedCode(Body&& body) {
    CatchFrame frame;
    try {
        body();
    } catch (const FailureException& failure) {
        return failure.code;
    }
    return std::nullopt;
}
