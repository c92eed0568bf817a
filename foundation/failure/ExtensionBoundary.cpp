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

// Never inlined: the boundary's jump must land in a frame of its own.
[[gnu::noinline]] void CallIntoExtension(void (*call)(void* data), void* data) {
    CatchFrame boundary;
    // A failure that passed the extension's frames resumes here, the boundary already
    // removed, and goes on as a C++ failure to the caller's frame.
    if (KVDLLsetjmp(&boundary) != 0) return RaiseFailure(boundary.code, boundary.message);
    call(data);
    if (gTopHandler == &boundary) return;
    // The extension left frames of its own behind (their stack is gone) or removed ours.
    gTopHandler = boundary.previous;
    RaiseFailure(kFailStringTooLong, 0);
}

void RunHostEntry(void (*body)(void* data), void* data) {
    Failure failure;
    // Raised only once the handler and its exception are gone, into the extension's frame.
    if (!RunCatching(body, data, &failure)) RaiseIntoJumpFrame(failure.code, failure.message);
}
