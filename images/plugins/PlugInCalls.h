#pragma once
#include <cstdint>
#include <memory>

#include "hostapi/PlugInBlocks.h"

// The caller's procedures, which may raise a failure (a cooperative process killed while
// it yields, 1638). Plug-in code is C and cannot pass a failure through: the block gets
// guarded procedures instead, which catch it, answer "abort" from then on, and leave it
// for CallPlugInEntry to raise once the entry has returned.
using PlugInCallerAbort = bool (*)();
using PlugInCallerProgress = void (*)(int32_t done, int32_t total);

class PlugInCall {
public:
    PlugInCall(PlugInCallerAbort abort, PlugInCallerProgress progress);
    ~PlugInCall();
    PlugInCall(const PlugInCall&) = delete;
    PlugInCall& operator=(const PlugInCall&) = delete;

    // What the block's procedure fields receive: they reach the innermost live call.
    static PlugInAbortProc GuardedAbort();
    static PlugInProgressProc GuardedProgress();

    // One call of the entry inside the platform-modal flag and with the application marked
    // inactive, so that the windows the plug-in opens get the mouse; both are back when it
    // returns, before a failure caught in a procedure during the call is raised.
    void Call(PlugInEntryProc entry, int16_t selector, void* block, PlugInData* data,
              int16_t* result);

private:
    static uint8_t AbortTrampoline();
    static void ProgressTrampoline(int32_t done, int32_t total);
    void RaisePending();

    PlugInCallerAbort abort_;
    PlugInCallerProgress progress_;
    PlugInCall* outer_;
    int16_t pendingCode_ = 0;
    int32_t pendingMessage_ = 0;
    bool failed_ = false;
};

// The suites a runner hands to its plug-in; their routines never raise.
std::unique_ptr<PlugInHandleSuite> NewPlugInHandleSuite();
std::unique_ptr<PlugInBufferSuite> NewPlugInBufferSuite();

// Does nothing.
void PlugInHostProcedure(int16_t selector, PlugInData* data);

// A program-wide cell that receives the active window's token each time it is asked for.
PlugInWindowToken* GetPlugInPlatformData();

// The about selector's block, its first value the active window's token.
std::unique_ptr<PlugInAboutBlock> NewPlugInAboutBlock();
