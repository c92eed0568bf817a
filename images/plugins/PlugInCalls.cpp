/*
 * Carries calls into plug-in code and keeps host failures from crossing it. Live PlugInCall
 * objects form a stack through gInnermostCall, and the static trampolines use its top to find the
 * caller's procedures. A failure caught there is stored in that object, and Call raises it after
 * the entry has returned. The suites, the platform cell and the about block give the plug-in its
 * host services.
 */
#include "images/plugins/PlugInCalls.h"

#include <optional>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "images/plugins/PlugInHandles.h"
#include "platform/toolbox/PlatformModal.h"
#include "platform/windowprocs/CommonMessages.h"
#include "winsys/api/WinUser.h"

namespace {

PlugInCall* gInnermostCall = nullptr;
PlugInWindowToken gActiveWindowCell = 0;

constexpr int32_t kBufferSpace = 1000000;

int16_t AllocateBuffer(int32_t size, PlugInBufferID* buffer) {
    *buffer = nullptr;
    // A negative size would turn into a huge one in the cast to size_t, so it is refused first;
    // the buffer is already null by then.
    if (size < 0) return kFailOutOfMemory;
    void* block = nullptr;
    std::optional<CaughtFailure> failure =
        CatchFailure([&] { block = AllocateMemory(static_cast<size_t>(size)); });
    if (failure || block == nullptr) return kFailOutOfMemory;
    *buffer = block;
    return 0;
}

void* LockBuffer(PlugInBufferID buffer, uint8_t) {
    return buffer;
}

void UnlockBuffer(PlugInBufferID) {}

void FreeBuffer(PlugInBufferID buffer) {
    // The plug-in calls this directly, so a failure is caught and dropped.
    CatchFailure([&] { FreeMemory(buffer); });
}

int32_t SpaceAvailable() {
    return kBufferSpace;
}

PlugInWindowToken ActiveWindowToken() {
    return static_cast<PlugInWindowToken>(reinterpret_cast<uintptr_t>(GetActiveWindow()));
}

}  // namespace

// Objects must end in the reverse order of their making, since the destructor simply puts back the
// outer call.
PlugInCall::PlugInCall(PlugInCallerAbort abort, PlugInCallerProgress progress)
    : abort_(abort), progress_(progress), outer_(gInnermostCall) {
    gInnermostCall = this;
}

PlugInCall::~PlugInCall() {
    gInnermostCall = outer_;
}

PlugInAbortProc PlugInCall::GuardedAbort() {
    return AbortTrampoline;
}

PlugInProgressProc PlugInCall::GuardedProgress() {
    return ProgressTrampoline;
}

uint8_t PlugInCall::AbortTrampoline() {
    PlugInCall* call = gInnermostCall;
    if (call == nullptr) return 1;
    // Once a procedure has failed, the caller's procedures are not run again, and the first
    // failure stays the one to be raised.
    if (call->failed_) return 1;
    if (call->abort_ == nullptr) return 0;
    bool stop = false;
    if (std::optional<CaughtFailure> failure = CatchFailure([&] { stop = call->abort_(); })) {
        call->failed_ = true;
        call->pendingCode_ = failure->code;
        call->pendingMessage_ = failure->message;
        return 1;
    }
    return stop ? 1 : 0;
}

void PlugInCall::ProgressTrampoline(int32_t done, int32_t total) {
    PlugInCall* call = gInnermostCall;
    if (call == nullptr || call->failed_ || call->progress_ == nullptr) return;
    if (std::optional<CaughtFailure> failure =
            CatchFailure([&] { call->progress_(done, total); })) {
        call->failed_ = true;
        call->pendingCode_ = failure->code;
        call->pendingMessage_ = failure->message;
    }
}

void PlugInCall::Call(PlugInEntryProc entry, int16_t selector, void* block, PlugInData* data,
                      int16_t* result) {
    PlatformModalScope modal(1);
    SetApplicationActive(false);
    // Going through uint16_t stops sign extension: a selector of -1 arrives as 65535.
    entry(static_cast<int32_t>(static_cast<uint16_t>(selector)), block, data, result);
    SetApplicationActive(true);
    modal.Restore();
    // A stored failure is raised before the caller can look at the result, so it takes precedence
    // over it.
    RaisePending();
}

void PlugInCall::RaisePending() {
    if (!failed_) return;
    RaiseFailure(pendingCode_, pendingMessage_);
}

std::unique_ptr<PlugInHandleSuite> NewPlugInHandleSuite() {
    return std::make_unique<PlugInHandleSuite>(
        PlugInHandleSuite{1, 4, NewPlugInHandle, DisposePlugInHandle, GetPlugInHandleSize,
                          SetPlugInHandleSize, nullptr, nullptr});
}

std::unique_ptr<PlugInBufferSuite> NewPlugInBufferSuite() {
    return std::make_unique<PlugInBufferSuite>(PlugInBufferSuite{
        2, 5, AllocateBuffer, LockBuffer, UnlockBuffer, FreeBuffer, SpaceAvailable});
}

void PlugInHostProcedure(int16_t, PlugInData*) {}

PlugInWindowToken* GetPlugInPlatformData() {
    // There is a single cell, so asking again also changes the value seen through pointers handed
    // out earlier.
    gActiveWindowCell = ActiveWindowToken();
    return &gActiveWindowCell;
}

std::unique_ptr<PlugInAboutBlock> NewPlugInAboutBlock() {
    auto block = std::make_unique<PlugInAboutBlock>();
    block->window = ActiveWindowToken();
    return block;
}
