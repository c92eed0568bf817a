/*
 * Tests that state which C++ code treats as global follows the thread it belongs to: catch frames,
 * resource context, exceptions in flight, floating-point control and view focus. The usual pattern
 * sets the slice to one tick, lets a worker change the state and yield in the middle, checks the
 * program thread's own state, then runs another round to see whether the worker finds its state
 * again. Workers mostly record what they see in strings or locals, and the program thread checks
 * these afterwards. The focus tests replace the framework's hooks with ones that write to a log,
 * so the order of calls can be compared.
 */
#include <cfenv>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceContext.h"
#include "tests/support/foundation/ThreadTestSupport.h"

namespace {

using ThreadState = CoThreadTest;

TEST_F(ThreadState, EachThreadKeepsItsOwnCatchFrames) {
    SetTimeSlice(1);
    CatchFrame programFrame;
    std::vector<std::string> seen;
    Spawn([&](int32_t) {
        // Only the thread's own outermost frame, never one of the program thread's.
        if (gTopHandler == nullptr || gTopHandler->previous != nullptr)
            seen.push_back("worker did not start with a chain of its own");
        CatchFrame workerFrame;
        // The worker gives up its turn with its frame still linked, so the program thread would
        // find that frame on top if the chain were shared.
        TickAndYield();
        if (gTopHandler != &workerFrame) seen.push_back("worker lost its frame");
        try {
            RaiseFailure(kFailFileNotFound, 0);
        } catch (const FailureException&) {
            seen.push_back("caught in worker");
        }
    });
    LetWorkersRun();
    EXPECT_EQ(gTopHandler, &programFrame);
    LetWorkersRun();
    EXPECT_EQ(gTopHandler, &programFrame);
    EXPECT_EQ(seen, std::vector<std::string>{"caught in worker"});
}

TEST_F(ThreadState, EachThreadKeepsItsOwnResourceContext) {
    SetTimeSlice(1);
    // The two integers serve only as distinct addresses for the module pointer.
    int programModule = 0;
    int workerModule = 0;
    gCurrentModuleInstance = &programModule;
    std::vector<std::string> seen;
    Spawn([&](int32_t) {
        // A new worker starts with the module instance current when it was spawned, and changes it
        // for itself alone.
        if (gCurrentModuleInstance != &programModule) seen.push_back("not started as its creator");
        RResourceFile* file = OpenResourceFile(VELMORA_TEST_RESOURCES "/data.rsrc");
        SetCurrentResourceFile(file);
        gCurrentModuleInstance = &workerModule;
        TickAndYield();
        if (GetCurrentResourceFile() != file || gCurrentModuleInstance != &workerModule)
            seen.push_back("worker lost its resources");
        CloseResourceFile(file);
    });
    LetWorkersRun();
    EXPECT_EQ(GetCurrentResourceFile(), nullptr);
    EXPECT_EQ(gCurrentModuleInstance, &programModule);
    LetWorkersRun();
    EXPECT_EQ(gCurrentModuleInstance, &programModule);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(seen.empty()) << seen.front();
    // The pointer refers to a local of this test and must not outlive it.
    gCurrentModuleInstance = nullptr;
}

std::string MessageOf(std::exception_ptr exception) {
    try {
        // An exception_ptr gives no access to its object, so it is thrown again to read the
        // message. The pointer must not be null, and an exception not derived from std::exception
        // passes on to the caller.
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return e.what();
    }
}

TEST_F(ThreadState, ExceptionsBeingHandledStayWithTheirThread) {
    SetTimeSlice(1);
    std::vector<std::string> log;
    auto handler = [&](const char* name) {
        // The name is captured by value because the returned body runs after this call has ended;
        // the log outlives both workers' turns.
        return [&log, name](int32_t) {
            try {
                throw std::runtime_error(name);
            } catch (const std::exception&) {
                // The yield happens inside the handler, so the runtime's record of caught
                // exceptions has to be switched with the thread. If it were shared, the bare throw
                // below could pick up the other worker's exception.
                TickAndYield();
                log.push_back(MessageOf(std::current_exception()));
                try {
                    throw;
                } catch (const std::exception& again) {
                    log.push_back(again.what());
                }
            }
            log.push_back(std::current_exception() ? "still handling" : "done");
        };
    };
    Spawn(handler("first"));
    Spawn(handler("second"));
    for (int i = 0; i < 4; ++i) {
        LetWorkersRun();
        EXPECT_FALSE(std::current_exception()) << "a worker's exception reached the program";
    }
    EXPECT_EQ(log,
              (std::vector<std::string>{"first", "first", "done", "second", "second", "done"}));
}

TEST_F(ThreadState, UncaughtCountsStayWithTheirThread) {
    SetTimeSlice(1);
    int seenByOther = -1;
    struct YieldsWhileUnwinding {
        // This destructor runs while the exception is still on its way to the handler, so the
        // worker gives up its turn with an uncaught count of 1.
        ~YieldsWhileUnwinding() { TickAndYield(); }
    };
    Spawn([&](int32_t) {
        try {
            YieldsWhileUnwinding unwinding;
            throw std::runtime_error("unwinding");
        } catch (const std::exception&) {
        }
    });
    // The start value -1 tells a worker that never ran from one that saw a count of 0.
    Spawn([&](int32_t) { seenByOther = std::uncaught_exceptions(); });
    LetWorkersRun();
    LetWorkersRun();
    EXPECT_EQ(std::uncaught_exceptions(), 0);
    LetWorkersRun();
    EXPECT_EQ(seenByOther, 0);
}

struct FloatingPointControl {
    uint32_t mxcsr;
    uint16_t x87;
    // Whole registers are compared. MXCSR also holds sticky exception flags, so floating-point
    // work between two snapshots can make them differ.
    bool operator==(const FloatingPointControl&) const = default;
};

FloatingPointControl CurrentControl() {
    FloatingPointControl control{};
    __asm__ volatile("stmxcsr %0" : "=m"(control.mxcsr));
    __asm__ volatile("fnstcw %0" : "=m"(control.x87));
    return control;
}

// fesetround sets the rounding of both the SSE unit and the x87 unit.
TEST_F(ThreadState, RoundingModesStayWithTheirThread) {
    SetTimeSlice(1);
    const FloatingPointControl program = CurrentControl();
    FloatingPointControl workerBefore{}, workerAfter{};
    Spawn([&](int32_t) {
        std::fesetround(FE_DOWNWARD);
        workerBefore = CurrentControl();
        TickAndYield();
        workerAfter = CurrentControl();
    });
    LetWorkersRun();
    EXPECT_EQ(std::fegetround(), FE_TONEAREST) << "the worker's rounding reached the program";
    EXPECT_EQ(CurrentControl(), program);
    // The program thread picks a third mode before the second round, so a leak in either direction
    // would show: the worker must still see downward, the program upward.
    std::fesetround(FE_UPWARD);
    const FloatingPointControl programUpward = CurrentControl();
    LetWorkersRun();
    EXPECT_EQ(CurrentControl(), programUpward) << "the worker's end changed the program's";
    std::fesetround(FE_TONEAREST);
    // This proves that the snapshots notice a change of rounding; without it the equality checks
    // could pass for nothing.
    EXPECT_NE(workerBefore, program);
    EXPECT_EQ(workerAfter, workerBefore) << "the program's rounding reached the worker";
}

// Focus references stand for the framework's: the hooks only log what is done.
std::vector<std::string> gFocusLog;
// The array only supplies three distinct addresses. The pointers made from them are compared and
// named but not dereferenced.
int gFocusRefs[3];
FocusRef* const kViewRef = reinterpret_cast<FocusRef*>(&gFocusRefs[0]);
FocusRef* const kFocusedRef = reinterpret_cast<FocusRef*>(&gFocusRefs[1]);
RViewInterface* const kView = reinterpret_cast<RViewInterface*>(&gFocusRefs[2]);
FocusRef* gFocused = nullptr;

std::string NameOf(FocusRef* ref) {
    return ref == kViewRef ? "view" : "focused";
}

void InstallFocusHooks() {
    ThreadHooks& hooks = GetFoundationHooks().threads;
    hooks.focusRefOfView = [](RViewInterface* view) { return view == kView ? kViewRef : nullptr; };
    hooks.focusedViewRef = [] { return gFocused; };
    hooks.addFocusRef = [](FocusRef* ref) { gFocusLog.push_back("addRef " + NameOf(ref)); };
    hooks.releaseFocusRef = [](FocusRef* ref) { gFocusLog.push_back("release " + NameOf(ref)); };
    hooks.refocus = [](FocusRef* ref) { gFocusLog.push_back("refocus " + NameOf(ref)); };
    hooks.clearFocus = [] { gFocusLog.push_back("clearFocus"); };
}

class ThreadFocus : public CoThreadTest {
protected:
    void SetUp() override {
        CoThreadTest::SetUp();
        // The log is cleared after the base setup and before the hooks go in, so each test starts
        // with an empty one.
        gFocusLog.clear();
        gFocused = nullptr;
        InstallFocusHooks();
    }
};

TEST_F(ThreadFocus, ThreadWithAViewFocusesItAtEachSwitchIn) {
    SetTimeSlice(1);
    Spawn([](int32_t) { TickAndYield(); }, kView);
    EXPECT_EQ(gFocusLog, std::vector<std::string>{"addRef view"});
    LetWorkersRun();
    LetWorkersRun();
    // One reference is taken at the spawn and kept for the thread's life. Each of the two turns
    // refocuses the view, and the release comes when the thread ends.
    EXPECT_EQ(gFocusLog, (std::vector<std::string>{"addRef view", "refocus view", "refocus view",
                                                   "release view"}));
}

TEST_F(ThreadFocus, ThreadWithoutAViewGetsBackTheFocusItLeft) {
    SetTimeSlice(1);
    gFocused = kFocusedRef;
    Spawn([](int32_t) {
        // With nothing focused at the yield, the worker has nothing to remember, so its second
        // turn logs no refocus. The reference taken at the spawn is used up on the first turn.
        gFocused = nullptr;
        TickAndYield();
    });
    EXPECT_EQ(gFocusLog, std::vector<std::string>{"addRef focused"});
    // The program thread has nothing focused, so it remembers nothing itself.
    gFocused = nullptr;
    LetWorkersRun();
    LetWorkersRun();
    EXPECT_EQ(gFocusLog,
              (std::vector<std::string>{"addRef focused", "refocus focused", "release focused"}));
}

TEST_F(ThreadFocus, TheProgramThreadGetsBackTheFocusItLeft) {
    Spawn([](int32_t) {}, kView);
    // Drops the "addRef view" entry of the spawn, leaving only what the switches log.
    gFocusLog.clear();
    gFocused = kFocusedRef;
    LetWorkersRun();
    // Leaving the program thread takes a reference to its focus. The worker then focuses its view
    // and releases it on ending, and the return refocuses the program's view before giving up that
    // reference.
    EXPECT_EQ(gFocusLog, (std::vector<std::string>{"addRef focused", "refocus view", "release view",
                                                   "refocus focused", "release focused"}));
}

TEST_F(ThreadFocus, KillClearsTheFocus) {
    int32_t id = Spawn(
        [](int32_t) {
            for (;;) TickAndYield();
        },
        kView);
    LetWorkersRun();
    // Clearing the log here means that the last entry checked below must come from the kill.
    gFocusLog.clear();
    KillCoThread(id, 0);
    EXPECT_EQ(gFocusLog.back(), "clearFocus");
}

}  // namespace
