#pragma once
#include <type_traits>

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

void CallIntoExtension(void (*call)(void* data), void* data);
void RunHostEntry(void (*body)(void* data), void* data);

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
