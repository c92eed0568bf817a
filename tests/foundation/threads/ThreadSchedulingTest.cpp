/*
 * Tests the cooperative scheduler: which thread gets the next turn, when a round of workers ends
 * and how ticks are charged. The program thread hands over control with LetWorkersRun and gets it
 * back when the time slice has passed, when a worker asks for that switch or when no worker is
 * ready. Many workers append a letter to a shared string at each turn, so the expected string
 * spells out the order of switches. Time is the counter gTestTick, which moves under the tests'
 * control, so results do not hang on a real clock.
 */
#include <string>

#include "foundation/hooks/FoundationHooks.h"
#include "tests/support/foundation/ThreadTestSupport.h"

namespace {

using ThreadScheduling = CoThreadTest;

TEST_F(ThreadScheduling, InitReturnsAsProgramThreadWithNothingReady) {
    RThreadScheduler* scheduler = GetThreadScheduler();
    ASSERT_NE(scheduler, nullptr);
    EXPECT_STREQ(scheduler->GetName(), "main");
    ASSERT_NE(scheduler->GetCurrentThread(), nullptr);
    EXPECT_EQ(scheduler->GetCurrentThread(), scheduler->GetProgramThread());
    EXPECT_STREQ(scheduler->GetProgramThread()->GetName(), "pr");
    EXPECT_FALSE(scheduler->HasReadyThreads());
    LetWorkersRun();
    EXPECT_EQ(scheduler->GetCurrentThread(), scheduler->GetProgramThread());
}

TEST_F(ThreadScheduling, ReadyWorkersAlternateUntilTheSliceEnds) {
    struct Case {
        int32_t slice;
        size_t turns;
    };
    for (Case c : {Case{1, 1}, Case{5, 5}, Case{20, 20}}) {
        SetTimeSlice(c.slice);
        std::string log;
        int32_t a = Spawn([&](int32_t) {
            for (;;) log += 'A', TickAndYield();
        });
        int32_t b = Spawn([&](int32_t) {
            for (;;) log += 'B', TickAndYield();
        });
        EXPECT_TRUE(GetThreadScheduler()->HasReadyThreads());
        LetWorkersRun();
        std::string expected;
        // The worker spawned first starts, and each turn costs one tick. A slice of 5 therefore
        // gives "ABABA" in the first round and ten letters after the second.
        for (size_t i = 0; i < c.turns; ++i) expected += i % 2 ? 'B' : 'A';
        EXPECT_EQ(log, expected) << "slice " << c.slice;
        LetWorkersRun();
        EXPECT_EQ(log.size(), 2 * c.turns) << "slice " << c.slice;
        // Both workers loop without end and hold references to this iteration's log, so they must
        // be gone before the next case starts.
        KillCoThread(a, 0);
        KillCoThread(b, 0);
    }
}

TEST_F(ThreadScheduling, YieldWithIntervalSwitchesOnlyOnceItHasPassed) {
    SetTimeSlice(1000);
    std::string log;
    Spawn([&](int32_t) {
        for (int i = 0; i < 9; ++i) log += 'A', TickAndYield(4);
    });
    Spawn([&](int32_t) {
        for (int i = 0; i < 3; ++i) log += 'B', YieldCoThreads(0);
    });
    LetWorkersRun();
    // A's first yield switches at once. After that four ticks must pass before A gives way, while
    // B, with interval 0, gives way each time: A, B, AAAA, B, AAAA, B.
    EXPECT_EQ(log, "ABAAAABAAAAB");
    EXPECT_FALSE(GetThreadScheduler()->HasReadyThreads());
}

TEST_F(ThreadScheduling, RequestSwitchChoosesTheNextTurn) {
    RThreadScheduler* scheduler = GetThreadScheduler();
    std::string log;
    Spawn([&](int32_t) {
        log += 'A';
        // The program thread comes next although the slice has not passed.
        scheduler->RequestSwitch(nullptr);
        YieldCoThreads(0);
        log += 'a';
    });
    int32_t b = Spawn([&](int32_t) { log += 'B'; });
    // A was spawned first and would start, but the request puts B ahead of it. A then asks for the
    // program thread with null, so its 'a' has to wait for the second round.
    scheduler->RequestSwitch(scheduler->FindThread(b));
    LetWorkersRun();
    EXPECT_EQ(log, "BA");
    LetWorkersRun();
    EXPECT_EQ(log, "BAa");
    // Null is the way to ask for the program thread; passing that thread itself raises a failure.
    EXPECT_EQ(RaisedCode([&] { scheduler->RequestSwitch(scheduler->GetProgramThread()); }),
              kFailThreadKilled);
}

TEST_F(ThreadScheduling, FinishedThreadsAreGoneAfterTheirRound) {
    int32_t id = Spawn([](int32_t) {});
    EXPECT_TRUE(CoThreadExists(id));
    LetWorkersRun();
    EXPECT_FALSE(CoThreadExists(id));
    for (int32_t invalid : {1, 0, -5}) EXPECT_FALSE(CoThreadExists(invalid)) << invalid;
}

TEST_F(ThreadScheduling, WorkerYieldsAreNotProgramTurns) {
    // The program thread's YieldCoThreads never gives up its turn.
    bool ran = false;
    Spawn([&](int32_t) { ran = true; });
    YieldCoThreads(0);
    EXPECT_FALSE(ran);
    LetWorkersRun();
    EXPECT_TRUE(ran);
}

TEST_F(ThreadScheduling, TheInputsYieldLetsWorkersRunOncePerInterval) {
    int turns = 0;
    int32_t id = Spawn([&](int32_t) {
        for (;;) ++turns, TickAndYield();
    });
    // The default input, as mouse tracking calls it on the program thread.
    const InputHooks& machine = GetFoundationHooks().input;
    machine.yieldToThreads(15);
    int afterFirst = turns;
    EXPECT_GT(afterFirst, 0);
    // No interval of 15 ticks has passed since the first call, so this one must return without
    // giving the worker a turn.
    machine.yieldToThreads(15);
    EXPECT_EQ(turns, afterFirst);
    gTestTick += 15;
    machine.yieldToThreads(15);
    EXPECT_GT(turns, afterFirst);
    KillCoThread(id, 0);
}

TEST_F(ThreadScheduling, SuspendedThreadsWaitUntilResumed) {
    SetTimeSlice(1);
    RThreadScheduler* scheduler = GetThreadScheduler();
    int count = 0;
    int32_t id = Spawn([&](int32_t) {
        for (;;) ++count, TickAndYield();
    });
    LetWorkersRun();
    EXPECT_EQ(count, 1);
    SuspendCoThread(id);
    EXPECT_TRUE(scheduler->IsSuspended(scheduler->FindThread(id)));
    // A suspended thread still exists but does not count as ready, so the next round passes
    // without touching the count.
    EXPECT_FALSE(scheduler->HasReadyThreads());
    LetWorkersRun();
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(CoThreadExists(id));
    ResumeCoThread(id);
    LetWorkersRun();
    EXPECT_EQ(count, 2);
}

TEST_F(ThreadScheduling, ThreadSuspendsItselfAndContinuesWhenResumed) {
    std::string log;
    int32_t id = Spawn([&](int32_t self) {
        log += 's';
        // This call returns only after ResumeCoThread, which is why the second round adds nothing
        // and 'r' appears in the third.
        SuspendCoThread(self);
        log += 'r';
    });
    LetWorkersRun();
    EXPECT_EQ(log, "s");
    LetWorkersRun();
    EXPECT_EQ(log, "s");
    ResumeCoThread(id);
    LetWorkersRun();
    EXPECT_EQ(log, "sr");
    EXPECT_FALSE(CoThreadExists(id));
}

TEST_F(ThreadScheduling, ProgramThreadIsNeverSuspendedOrKilled) {
    RWorkerThread* program = GetThreadScheduler()->GetProgramThread();
    // Both calls must come back without effect; the checks below could not run if the program
    // thread had been stopped.
    SuspendCoThread(program->GetID());
    KillCoThread(program->GetID(), 0);
    EXPECT_EQ(GetThreadScheduler()->GetCurrentThread(), program);
    EXPECT_FALSE(program->IsKilled());
}

TEST_F(ThreadScheduling, TicksAreChargedToRunningAndWaiting) {
    SetTimeSlice(1000);
    RWorkerThread* program = GetThreadScheduler()->GetProgramThread();
    Spawn([](int32_t) {
        gTestTick += 3;
        YieldCoThreads(0);
        gTestTick += 2;
    });
    // These 5 ticks pass while the program thread runs. The worker's 3 and 2 pass while it waits,
    // so both totals come to 5.
    gTestTick += 5;
    LetWorkersRun();
    EXPECT_EQ(program->GetRunningTicks(), 5u);
    EXPECT_EQ(program->GetWaitingTicks(), 5u);
    EXPECT_EQ(program->RebaseTicks(), 5u);
    gTestTick += 1;
    LetWorkersRun();
    EXPECT_EQ(program->GetRunningTicksSinceRebase(), 1u);
    // Running ticks stand at 1 here, yet the result is 0, so the value returned matches the ticks
    // spent waiting since the last rebase. The first call cannot show this, as both totals were 5.
    EXPECT_EQ(program->RebaseTicks(), 0u);
}

TEST_F(ThreadScheduling, NoSwitchSectionsKeepTheTurn) {
    SetTimeSlice(1000);
    std::string log;
    Spawn([&](int32_t) {
        BeginNoSwitch();
        for (int i = 0; i < 3; ++i) log += 'A', TickAndYield();
        EndNoSwitch();
        log += 'a';
        TickAndYield();
        log += '.';
    });
    Spawn([&](int32_t) {
        for (int i = 0; i < 2; ++i) log += 'B', TickAndYield();
    });
    LetWorkersRun();
    // The three yields inside the section keep the turn. The first one after EndNoSwitch lets B
    // in, and from then on the two alternate.
    EXPECT_EQ(log, "AAAaB.B");
}

TEST_F(ThreadScheduling, UnbalancedEndNoSwitchRaises1000AndLeavesNoDebt) {
    EXPECT_EQ(RaisedCode([] { EndNoSwitch(); }), kFailUnbalancedNoSwitch);
    std::string log;
    Spawn([&](int32_t) {
        log += RaisedCode([] { EndNoSwitch(); }) == kFailUnbalancedNoSwitch ? 'u' : '?';
        // The failed end must not have left the depth below 0.
        BeginNoSwitch();
        // If the failed end had left the depth at -1, BeginNoSwitch would only bring it to 0 and B
        // would get in between the two A's.
        for (int i = 0; i < 2; ++i) log += 'A', TickAndYield();
        EndNoSwitch();
    });
    Spawn([&](int32_t) { log += 'B'; });
    LetWorkersRun();
    EXPECT_EQ(log, "uAAB");
    BeginNoSwitch();
    EXPECT_EQ(GetThreadScheduler()->GetProgramThread()->GetNoSwitchDepth(), 1);
    EndNoSwitch();
}

}  // namespace
