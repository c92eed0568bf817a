/*
 * Lets extension code join the catch frame chain by saving and resuming register contexts instead
 * of using C++ exceptions. RaiseIntoJumpFrame looks at the innermost frame and either jumps into
 * it or leaves the raise to RaiseFailure.
 */
#include "foundation/failure/JumpFrames.h"

#include <cstring>

#include "foundation/failure/Failure.h"
#include "foundation/failure/RegisterContext.h"
#include "foundation/memory/SanitizerSupport.h"

#ifdef VELMORA_ASAN
#include <sanitizer/asan_interface.h>
#endif

extern "C" [[noreturn]] void ResumeJumpContext(CatchFrameRecord* frame, int32_t value);

static_assert(sizeof(RegisterContext) == sizeof(CatchFrameRecord::jumpContext));

bool IsJumpFrame(const CatchFrameRecord* frame) {
    // A default-built CatchFrame has a zeroed context, so a nonzero resume address marks a frame
    // saved by KVDLLsetjmp.
    uint64_t resumeAddress = 0;
    std::memcpy(&resumeAddress, frame->jumpContext + VELMORA_CONTEXT_RIP, sizeof resumeAddress);
    return resumeAddress != 0;
}

void KVDLLlongjmp(CatchFrameRecord* frame, int32_t value) {
#ifdef VELMORA_ASAN
    // The frames jumped over leave their stack marks behind; clear them as a longjmp would.
    __asan_handle_no_return();
#endif
    ResumeJumpContext(frame, value);
}

CatchFrameRecord** GetGTopHandler() {
    return &gTopHandler;
}

void KVDLLFailure(int16_t code, int32_t message) {
    RaiseIntoJumpFrame(code, message);
}

void RaiseIntoJumpFrame(int16_t code, int32_t message) {
    CatchFrameRecord* frame = gTopHandler;
    // With no frame installed RaiseFailure returns, and so does this function.
    if (frame == nullptr || !IsJumpFrame(frame)) return RaiseFailure(code, message);
    // Unlinked before the jump, since nothing after it runs here.
    gTopHandler = frame->previous;
    frame->code = code;
    frame->message = message;
    KVDLLlongjmp(frame, 1);
}
