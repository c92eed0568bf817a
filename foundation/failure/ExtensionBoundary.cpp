/*
 * Carries failures across the line between host and extension code, turning a C++ exception into a
 * raise that can resume a jump frame. RunHostEntry lets RunCatching finish its handler before it
 * raises.
 */
#include "foundation/failure/ExtensionBoundary.h"

#include <new>

#include "foundation/failure/Failure.h"
#include "foundation/failure/JumpFrames.h"

namespace {

struct Failure {
    int16_t code = 0;
    int32_t message = 0;
};

[[gnu::noinline]] bool RunCatching(void (*body)(void*), void* data, Failure* failure) {
    // Without a frame of its own here, RaiseFailure would meet the extension's jump frame on top
    // and stop the program.
    CatchFrame frame;
    try {
        body(data);
        return true;
    } catch (const FailureException& caught) {
        *failure = Failure{caught.code, caught.message};
    } catch (const std::bad_alloc&) {
        *failure = Failure{kFailOutOfMemory, 0};
    } catch (...) {
        *failure = Failure{kFailGeneral, 0};
    }
    return false;
}

}  // namespace

void RaiseLeftFrames(CatchFrameRecord* boundary) {
    // Drops the boundary and whatever was linked above it, so that -7 reaches the frame below.
    gTopHandler = boundary->previous;
    RaiseFailure(kFailStringTooLong, 0);
}

void RunHostEntry(void (*body)(void* data), void* data) {
    Failure failure;
    // Raised only once the handler and its exception are gone, into the extension's frame.
    if (!RunCatching(body, data, &failure)) RaiseIntoJumpFrame(failure.code, failure.message);
}
