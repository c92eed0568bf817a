#pragma once
#include <cstdint>
#include <exception>

#include "foundation/failure/FailureCodes.h"

// Failures are non-local exits carrying a 16-bit code and a 32-bit message.
//
// A routine that must react to a failure owns a CatchFrame on its stack. Building the
// frame links it in front of gTopHandler; RaiseFailure removes exactly the innermost
// frame, stores the code and message in it and throws a FailureException, which the
// frame's owner catches. A frame that is destroyed while still the top unlinks itself
// (the normal end of the guarded block). With no frame installed RaiseFailure returns
// at once and changes nothing.
struct CatchFrame {
    CatchFrame();
    ~CatchFrame();
    CatchFrame(const CatchFrame&) = delete;
    CatchFrame& operator=(const CatchFrame&) = delete;

    // The end-of-block check: raises -7 when the chain is not back at this frame's
    // previous frame. An outermost frame (no previous) is not checked.
    static void CheckPopped(CatchFrame* frame);

    uint8_t jumpContext[64];
    int16_t code;
    int16_t reserved;
    int32_t message;
    CatchFrame* previous;
};

extern CatchFrame* gTopHandler;

class FailureException : public std::exception {
public:
    FailureException(int16_t code, int32_t message) : code(code), message(message) {}
    const char* what() const noexcept override { return "Velmora failure"; }

    int16_t code;
    int32_t message;
};

void RaiseFailure(int16_t code, int32_t message = 0);

// Raises -5 when the pointer is null; answers the pointer otherwise.
template <typename T>
T* FailIfNull(T* pointer) {
    if (pointer == nullptr) RaiseFailure(kFailNullObject, 0);
    return pointer;
}

// Raises the code with message 0 when it is not 0.
void FailIfError(int16_t code);
