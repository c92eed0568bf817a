#include "foundation/failure/Failure.h"

#include "foundation/failure/JumpFrames.h"

CatchFrame* gTopHandler = nullptr;

CatchFrame::CatchFrame() : jumpContext{}, code(0), reserved(0), message(0), previous(gTopHandler) {
    gTopHandler = this;
}

CatchFrame::~CatchFrame() {
    if (gTopHandler == this) gTopHandler = previous;
}

void CatchFrame::CheckPopped(CatchFrame* frame) {
    if (frame->previous == nullptr || gTopHandler == frame->previous) return;
    gTopHandler = frame->previous;
    RaiseFailure(kFailStringTooLong, 0);
}

void RaiseFailure(int16_t code, int32_t message) {
    CatchFrame* frame = gTopHandler;
    if (frame == nullptr) return;
    gTopHandler = frame->previous;
    frame->code = code;
    frame->message = message;
    if (IsJumpFrame(frame)) KVDLLlongjmp(frame, 1);
    throw FailureException(code, message);
}

void FailIfError(int16_t code) {
    if (code != 0) RaiseFailure(code, 0);
}
