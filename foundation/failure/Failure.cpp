/*
 * Holds the head of the catch frame chain and the raise that unwinds to its innermost frame. A
 * raise takes that frame off the chain, records the failure in it and throws.
 */
#include "foundation/failure/Failure.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/failure/JumpFrames.h"

CatchFrameRecord* gTopHandler = nullptr;

namespace {

[[noreturn]] void StopAtMissingBoundary(int16_t code, int32_t message) {
    std::fprintf(stderr,
                 "Failure %d (message %d) was raised by host code into a catch frame of "
                 "extension code: the host entry it came from does not run through "
                 "RunHostEntry.\n",
                 code, message);
    std::abort();
}

}  // namespace

void CatchFrame::CheckPopped(CatchFrameRecord* frame) {
    // If the chain is already back at the previous frame there is nothing to repair; otherwise it
    // is reset first, so the raise goes to that frame.
    if (frame->previous == nullptr || gTopHandler == frame->previous) return;
    gTopHandler = frame->previous;
    RaiseFailure(kFailStringTooLong, 0);
}

void RaiseFailure(int16_t code, int32_t message) {
    CatchFrameRecord* frame = gTopHandler;
    if (frame == nullptr) return;
    if (IsJumpFrame(frame)) StopAtMissingBoundary(code, message);
    // Unlinked before the throw, so a raise from the owner's handler goes to the next frame out.
    gTopHandler = frame->previous;
    frame->code = code;
    frame->message = message;
    throw FailureException(code, message);
}

void FailIfError(int16_t code) {
    if (code != 0) RaiseFailure(code, 0);
}
