#pragma once
#include <type_traits>

#include "foundation/failure/Failure.h"
#include "foundation/failure/JumpFrames.h"

// Where host code and extension code meet. Failures cross the meeting point in both
// directions, but C++ exceptions never enter extension code and jumps never leave it:
//
// - CallIntoExtension runs a call into an extension under a boundary frame. A failure
//   that passes the extension's own frames resumes the boundary frame, which raises it
//   again from host code. An extension that returns with frames of its own still
//   installed raises -7 there.
// - RunHostEntry runs the body of a host entry that an extension called. A failure in
//   the body is caught in host code, then raised on into the extension's frames. Every
//   host entry that extension code can call runs its body this way: a raise from host
//   code that finds the extension's frame on top stops the program (Failure.h).
//
// The code between the boundary and the extension (the call's own wrapper) must own
// nothing: a failure jumps over it.

void RunHostEntry(void (*body)(void* data), void* data);

// The boundary's end when the extension left frames of its own behind (their stack is
// gone) or removed the boundary: -7 to the frame under it.
void RaiseLeftFrames(CatchFrameRecord* boundary);

// Calls an extension's entry with the arguments under a boundary frame, the arguments
// passed straight on. Never inlined: the boundary's jump must land in a frame of its own.
template <typename Result, typename... Params>
[[gnu::noinline]] Result CallEntryIntoExtension(Result (*entry)(Params...), Params... args) {
    CatchFrame boundary{CatchFrame::ContextFollows{}};
    // A failure that passed the extension's frames resumes here, the boundary already
    // removed, and goes on as a C++ failure to the caller's frame.
    if (KVDLLsetjmp(&boundary) != 0) {
        RaiseFailure(boundary.code, boundary.message);
        return Result();
    }
    if constexpr (std::is_void_v<Result>) {
        entry(args...);
        if (gTopHandler != &boundary) RaiseLeftFrames(&boundary);
    } else {
        Result result = entry(args...);
        if (gTopHandler != &boundary) RaiseLeftFrames(&boundary);
        return result;
    }
}

inline void CallIntoExtension(void (*call)(void* data), void* data) {
    CallEntryIntoExtension(call, data);
}

// A callable object of type Call passed on as a function and the object's address.
template <typename Call>
inline constexpr void (*kCallThunk)(void* data) = [](void* data) {
    (*static_cast<Call*>(data))();
};

template <typename Call>
void CallIntoExtension(Call&& call) {
    CallIntoExtension(kCallThunk<std::remove_reference_t<Call>>, &call);
}

template <typename Body>
void RunHostEntry(Body&& body) {
    RunHostEntry(kCallThunk<std::remove_reference_t<Body>>, &body);
}
