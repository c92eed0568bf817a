#include "foundation/failure/JumpFrames.h"

#include <cstring>

#include "foundation/memory/Poisoning.h"

extern "C" [[noreturn]] void ResumeJumpContext(CatchFrame* frame, int32_t value);

namespace {

constexpr size_t kResumeAddressOffset = 56;

}  // namespace

bool IsJumpFrame(const CatchFrame* frame) {
    uint64_t resumeAddress = 0;
    std::memcpy(&resumeAddress, frame->jumpContext + kResumeAddressOffset, sizeof resumeAddress);
    return resumeAddress != 0;
}

void KVDLLlongjmp(CatchFrame* frame, int32_t value) {
#ifdef VELMORA_ASAN
    // The frames jumped over leave their stack marks behind; clear them as a longjmp would.
    __asan_handle_no_return();
#endif
    ResumeJumpContext(frame, value);
}

CatchFrame** GetGTopHandler() {
    return &gTopHandler;
}

void KVDLLFailure(int16_t code, int32_t message) {
    RaiseFailure(code, message);
}
