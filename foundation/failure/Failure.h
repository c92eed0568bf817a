#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>

#include "foundation/failure/FailureCodes.h"
#include "hostapi/CatchFrameRecord.h"

// Failures are non-local exits carrying a 16-bit code and a 32-bit message.
//
// A routine that must react to a failure owns a CatchFrame on its stack. Building the
// frame links it in front of gTopHandler; RaiseFailure removes exactly the innermost
// frame, stores the code and message in it and throws a FailureException, which the
// frame's owner catches. A frame that is destroyed while still the top unlinks itself
// (the normal end of the guarded block). With no frame installed RaiseFailure returns
// at once and changes nothing.
//
// Extension code keeps frames of its own in the same chain and resumes them by a jump
// (JumpFrames.h). Host code never raises into such a frame: every host entry that
// extension code calls runs under RunHostEntry (ExtensionBoundary.h), which puts a frame
// of its own on top. A raise that still finds a jump frame on top is a missing boundary
// and stops the program with a message, since neither a throw nor a jump could go on
// from there safely.
//
// gTopHandler is the chain of the running cooperative thread; the scheduler saves and
// restores it at every switch.
extern CatchFrameRecord* gTopHandler;

struct CatchFrame : CatchFrameRecord {
    CatchFrame() : CatchFrameRecord{} { Link(); }
    // A frame whose context KVDLLsetjmp saves right after it is built: the context is left
    // to it rather than cleared first.
    struct ContextFollows {};
    explicit CatchFrame(ContextFollows) {
        code = 0;
        reserved = 0;
        message = 0;
        Link();
    }
    ~CatchFrame() {
        if (gTopHandler == this) gTopHandler = previous;
    }
    CatchFrame(const CatchFrame&) = delete;
    CatchFrame& operator=(const CatchFrame&) = delete;

    // The end-of-block check: raises -7 when the chain is not back at this frame's
    // previous frame. An outermost frame (no previous) is not checked. Meant for frames
    // already removed from the chain (jump frames after their block); the failure goes to
    // the previous frame, since whatever was left above it is gone.
    static void CheckPopped(CatchFrameRecord* frame);

private:
    void Link() {
        previous = gTopHandler;
        gTopHandler = this;
    }
};
static_assert(sizeof(CatchFrame) == sizeof(CatchFrameRecord));

class FailureException : public std::exception {
public:
    FailureException(int16_t code, int32_t message) : code(code), message(message) {}
    const char* what() const noexcept override { return "Velmora failure"; }

    int16_t code;
    int32_t message;
};

void RaiseFailure(int16_t code, int32_t message = 0);

// A failure taken by CatchFailure, to be raised again once its handler has ended.
struct CaughtFailure {
    int16_t code;
    int32_t message;
};

// Runs body under a frame of its own and answers the failure that ended it, or nothing
// when it ended normally. The caller releases what it holds and raises the failure again
// from outside any handler, so no exception is still being handled when the raise
// leaves:
//
//     if (std::optional<CaughtFailure> failure = CatchFailure([&] { ... })) {
//         release();
//         RaiseFailure(failure->code, failure->message);
//     }
template <typename Body>
std::optional<CaughtFailure> CatchFailure(Body&& body) {
    CatchFrame frame;
    try {
        body();
    } catch (const FailureException& failure) {
        return CaughtFailure{failure.code, failure.message};
    }
    return std::nullopt;
}

// Raises -5 when the pointer is null; answers the pointer otherwise.
template <typename T>
T* FailIfNull(T* pointer) {
    if (pointer == nullptr) RaiseFailure(kFailNullObject, 0);
    return pointer;
}

// Raises the code with message 0 when it is not 0.
void FailIfError(int16_t code);
