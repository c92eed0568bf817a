#include "foundation/failure/ExtensionBoundary.h"

#include <new>

#include "foundation/failure/Failure.h"
#include "foundation/failure/JumpFrames.h"

namespace {

struct Failure {
    int16_t code = 0;
    int32_t message = 0;
};

// False, with the failure, when the call was left by a failure.
[[gnu::noinline]] bool RunUnderBoundary(void (*call)(void*), void* data, Failure* failure) {
    CatchFrame boundary;
    if (KVDLLsetjmp(&boundary) != 0) {
        *failure = Failure{boundary.code, boundary.message};
        return false;
    }
    call(data);
    if (gTopHandler == &boundary) return true;
    // The extension left frames of its own behind (their stack is gone) or removed ours.
    gTopHandler = boundary.previous;
    *failure = Failure{kFailStringTooLong, 0};
    return false;
}

[[gnu::noinline]] bool RunCatching(void (*body)(void*), void* data, Failure* failure) {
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

void CallIntoExtension(void (*call)(void* data), void* data) {
    Failure failure;
    if (!RunUnderBoundary(call, data, &failure)) RaiseFailure(failure.code, failure.message);
}

void RunHostEntry(void (*body)(void* data), void* data) {
    Failure failure;
    // Raised only once the handler and its exception are gone, into the extension's frame.
    if (!RunCatching(body, data, &failure)) RaiseIntoJumpFrame(failure.code, failure.message);
}
