#pragma once
#include <cstdint>

#include "hostapi/CatchFrameRecord.h"

// The failure entries handed to extension code, which cannot take part in C++
// exceptions. An extension installs a frame itself (previous = *GetGTopHandler(), then
// *GetGTopHandler() = frame), saves its context with KVDLLsetjmp and raises with
// KVDLLFailure; a raise while such a jump frame is the innermost resumes it with a jump,
// so it may cross only code that owns nothing. The host puts a boundary frame under
// every call into an extension (ExtensionBoundary.h), so a failure that leaves the
// extension's own frames is thrown on from host code.

extern "C" {

// Saves the caller's context in the frame and answers 0; answers again, with the value
// given to KVDLLlongjmp, when the frame is resumed. The caller must not have returned by
// then.
__attribute__((returns_twice)) int32_t KVDLLsetjmp(CatchFrameRecord* frame);

// Resumes the frame saved by KVDLLsetjmp; a value of 0 arrives as 1, so that a resumed
// frame is never taken for a first entry.
[[noreturn]] void KVDLLlongjmp(CatchFrameRecord* frame, int32_t value);

// The address of gTopHandler.
CatchFrameRecord** GetGTopHandler();

// RaiseFailure for extension code: resumes the innermost frame by a jump when it is a
// jump frame.
void KVDLLFailure(int16_t code, int32_t message);
}

// Whether the frame resumes by a jump: KVDLLsetjmp has saved a context in it.
bool IsJumpFrame(const CatchFrameRecord* frame);

// Raises into the innermost frame, resuming it by a jump when it is a jump frame and as
// RaiseFailure does otherwise. Only for places with no C++ frame that owns anything
// between them and the extension: KVDLLFailure and the extension boundary's own tail.
void RaiseIntoJumpFrame(int16_t code, int32_t message);
