#pragma once
#include <cstdint>

#include "foundation/failure/Failure.h"

namespace {

// Runs the call under a catch frame and answers the failure code it raised, 0 for none.
template <typename Call>
int32_t RaisedCode(Call&& call) {
    CatchFrame frame;
    try {
        call();
    } catch (const FailureException& failure) {
        return failure.code;
    }
    return 0;
}

}  // namespace
