#include <gtest/gtest.h>

#include <string>

#include "foundation/failure/ExtensionBoundary.h"
#include "foundation/failure/Failure.h"
#include "foundation/failure/JumpFrames.h"
#include "hostapi/CatchFrameRecord.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace {

// What an extension written in C sees of the host: the record and the four entries.
void Install(CatchFrameRecord* frame) {
    CatchFrameRecord** top = GetGTopHandler();
    frame->previous = *top;
    *top = frame;
}

void Remove(CatchFrameRecord* frame) {
    *GetGTopHandler() = frame->previous;
}

struct ExtensionTrace {
    std::string steps;
    int16_t caughtCode = 0;
    int32_t caughtMessage = 0;
};

// An extension routine in the usual C form: a guarded block whose body raises two levels
// down; each level cleans up and raises again.
void RaisingExtension(ExtensionTrace* trace) {
    CatchFrameRecord outer{};
    Install(&outer);
    if (KVDLLsetjmp(&outer) == 0) {
        CatchFrameRecord inner{};
        Install(&inner);
        if (KVDLLsetjmp(&inner) == 0) {
            trace->steps += "body ";
            KVDLLFailure(-43, 12);
            trace->steps += "unreachable ";
        }
        trace->steps += "inner ";
        KVDLLFailure(inner.code, inner.message);
    }
    trace->steps += "outer ";
    KVDLLFailure(outer.code, outer.message);
}

void ExtensionLeavingFrame(CatchFrameRecord* frame) {
    Install(frame);
}

struct Counted {
    explicit Counted(int* count) : count(count) {}
    ~Counted() { ++*count; }
    int* count;
};

// A host entry whose body raises with something to release.
void HostEntryThatFails(int* released) {
    RunHostEntry([released] {
        Counted held(released);
        RaiseFailure(kFailOutOfMemory, 4);
    });
}

// An extension that calls a failing host entry and handles the failure itself.
void ExtensionCallingHost(ExtensionTrace* trace, int* released) {
    CatchFrameRecord frame{};
    Install(&frame);
    if (KVDLLsetjmp(&frame) == 0) {
        HostEntryThatFails(released);
        Remove(&frame);
        trace->steps = "no failure";
        return;
    }
    trace->caughtCode = frame.code;
    trace->caughtMessage = frame.message;
}

// A host entry that forgot its boundary: it raises straight from host code.
void UnguardedHostEntry() {
    RaiseFailure(kFailOutOfMemory, 4);
}

// An extension that calls that entry under a frame of its own.
void ExtensionCallingUnguardedEntry() {
    CatchFrameRecord frame{};
    Install(&frame);
    if (KVDLLsetjmp(&frame) == 0) {
        UnguardedHostEntry();
        Remove(&frame);
    }
}

// The second answer of KVDLLsetjmp once resumed with the value; -999 when the first
// answer was not 0.
[[gnu::noinline]] int32_t AnswerAfterResume(int32_t value) {
    CatchFrame context;
    volatile int entries = 0;
    const int32_t answer = KVDLLsetjmp(&context);
    entries = entries + 1;
    if (entries == 1) {
        if (answer != 0) return -999;
        KVDLLlongjmp(&context, value);
    }
    return answer;
}

}  // namespace

TEST(FailureJump, SetjmpAnswersZeroThenTheResumeValue) {
    for (int32_t value : {1, 5, -2, 0}) {
        EXPECT_EQ(AnswerAfterResume(value), value == 0 ? 1 : value) << value;
    }
}

TEST(FailureJump, ExtensionFramesUnwindByJumpAndBoundaryThrowsOn) {
    ExtensionTrace trace;
    CatchFrame host;
    try {
        CallIntoExtension([&trace] { RaisingExtension(&trace); });
        FAIL() << "the failure did not leave the extension";
    } catch (const FailureException& failure) {
        EXPECT_EQ(failure.code, -43);
        EXPECT_EQ(failure.message, 12);
    }
    EXPECT_EQ(trace.steps, "body inner outer ");
    EXPECT_EQ(gTopHandler, nullptr);
}

TEST(FailureJump, ExtensionReturningWithItsFrameInstalledRaisesMinus7) {
    CatchFrameRecord left{};
    CatchFrame host;
    EXPECT_EQ(RaisedCode([&] { CallIntoExtension([&] { ExtensionLeavingFrame(&left); }); }),
              kFailStringTooLong);
    EXPECT_EQ(gTopHandler, &host);
}

TEST(FailureJump, HostEntryFailureReleasesHostObjectsAndResumesExtensionFrame) {
    ExtensionTrace trace;
    int released = 0;
    CatchFrame host;
    EXPECT_EQ(
        RaisedCode([&] { CallIntoExtension([&] { ExtensionCallingHost(&trace, &released); }); }),
        0);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(trace.caughtCode, kFailOutOfMemory);
    EXPECT_EQ(trace.caughtMessage, 4);
    EXPECT_EQ(gTopHandler, &host);
}

TEST(FailureJump, ExtensionCallWithoutFailureLeavesChainAsFound) {
    CatchFrame host;
    bool ran = false;
    EXPECT_EQ(RaisedCode([&] { CallIntoExtension([&] { ran = true; }); }), 0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(gTopHandler, &host);
}

// Neither a throw through the extension nor a jump over the host entry's frames would be
// safe: the raise stops the program and names the missing boundary.
TEST(FailureJumpDeathTest, HostRaiseIntoAnExtensionFrameStops) {
    const struct {
        const char* what;
        void (*extension)();
    } cases[] = {
        {"the extension's own frame on top", ExtensionCallingUnguardedEntry},
        {"the boundary frame on top", UnguardedHostEntry},
    };
    for (const auto& c : cases) {
        EXPECT_DEATH(
            {
                CatchFrame host;
                try {
                    CallIntoExtension([&] { c.extension(); });
                } catch (const FailureException&) {
                }
            },
            "RunHostEntry")
            << c.what;
    }
}
