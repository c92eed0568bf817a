/*
 * Keeps the one installed input behind a pointer that is never null, so callers can use the
 * reference without a check.
 */
#include "foundation/events/PlatformInput.h"

#include "foundation/threads/CoThreads.h"

namespace {

RPlatformInput gNoInput;
RPlatformInput* gInput = &gNoInput;

}  // namespace

void RPlatformInput::YieldToThreads(int32_t minimumInterval) {
    YieldCurrentCoThread(minimumInterval);
}

RPlatformInput& GetPlatformInput() {
    return *gInput;
}

void SetPlatformInput(RPlatformInput* input) {
    gInput = input != nullptr ? input : &gNoInput;
}
