#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/threads/CoThreads.h"
#include "foundation/threads/RThreadScheduler.h"
#include "foundation/timers/Ticks.h"
#include "tests/support/foundation/FailureTestHelpers.h"

// A clock the tests drive by hand.
inline uint32_t gTestTick = 0;
inline uint32_t TestTicks() {
    return gTestTick;
}

// Runs each test with a fresh scheduler on the test clock; the test body is the
// program thread. Workers are bodies given as functions of their ID.
class CoThreadTest : public ::testing::Test {
protected:
    using Body = std::function<void(int32_t id)>;

    void SetUp() override {
        gTestTick = 1000;
        GetFoundationHooks().clock.currentTick = TestTicks;
        SetTimeSlice(20);
        InitCoThreads();
    }

    void TearDown() override {
        ShutdownCoThreads();
        EXPECT_EQ(GetThreadScheduler(), nullptr);
        SetTimeSlice(20);
    }

    int32_t Spawn(Body body, RViewInterface* view = nullptr) {
        bodies_.push_back(std::move(body));
        return CreateCoThread("worker", nullptr, 0, RunBody, &bodies_.back(), view, 0);
    }

    // Gives the workers their turns, as the event loop does when it waits.
    static void LetWorkersRun() { YieldCurrentCoThread(0); }

    static void RunBody(int32_t id, void* body) { (*static_cast<Body*>(body))(id); }

    std::deque<Body> bodies_;
};

// A worker step that takes one tick, so that time slices end.
inline void TickAndYield(int32_t interval = 0) {
    ++gTestTick;
    YieldCoThreads(interval);
}
