#pragma once
#include <cstddef>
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
//
// Extension code keeps frames of its own in the same chain, with the same layout, and
// resumes them by a jump instead (JumpFrames.h): when the innermost frame is such a
// jump frame, RaiseFailure resumes it instead of throwing.
//
// gTopHandler is the chain of the running cooperative thread; the scheduler saves and
// restores it at every switch.
struct CatchFrame {
    CatchFrame();
    ~CatchFrame();
    CatchFrame(const CatchFrame&) = delete;
    CatchFrame& operator=(const CatchFrame&) = delete;

    // The end-of-block check: raises -7 when the chain is not back at this frame's
    // previous frame. An outermost frame (no previous) is not checked. Meant for frames
    // already removed from the chain (jump frames after their block); the failure goes to
    // the previous frame, since whatever was left above it is gone.
    static void CheckPopped(CatchFrame* frame);

    // Written by KVDLLsetjmp: frame pointer, the other callee-saved registers, stack
    // pointer and resume address. All zero in a frame that resumes by throwing.
    uint8_t jumpContext[64];
    int16_t code;
    int16_t reserved;
    int32_t message;
    CatchFrame* previous;
};

// Extension code reads and writes these fields at fixed offsets.
static_assert(offsetof(CatchFrame, code) == 64);
static_assert(offsetof(CatchFrame, message) == 68);
static_assert(offsetof(CatchFrame, previous) == 72);
static_assert(sizeof(CatchFrame) == 80);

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
