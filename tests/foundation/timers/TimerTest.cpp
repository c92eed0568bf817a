/*
 * Runs timers against a fake clock: the fixture hooks the clock up to gNow, and PassAt sets gNow
 * and runs one pass of the due timers. A Timer joins a shared list when it is created and leaves
 * it when it is deleted or its callback answers false. TearDown deletes the timers a test put in
 * timers_ and then expects an empty list, so a timer kept elsewhere has to be gone before the test
 * ends. gNow keeps its value between tests, which is why the tests set it before they create a
 * timer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/hooks/FoundationHooks.h"
#include "foundation/timers/Ticks.h"
#include "foundation/timers/Timer.h"

namespace {

uint32_t gNow = 0;
uint32_t Now() {
    return gNow;
}

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { GetFoundationHooks().clock.currentTick = Now; }
    void TearDown() override {
        for (Timer* timer : timers_) delete timer;
        uint32_t earliest = 0;
        EXPECT_FALSE(GetEarliestFireTick(&earliest)) << "a timer outlived its test";
    }

    void PassAt(uint32_t tick) {
        gNow = tick;
        RunDueTimers();
    }

    static bool Count(Timer*, void* count) {
        ++*static_cast<int*>(count);
        return true;
    }

    std::vector<Timer*> timers_;
};

TEST_F(TimerTest, FiresOnlyOnceNowIsPastItsTickAcrossTheWrap) {
    // The due tick is start + 10, and firing needs a later tick. From 0xFFFFFFF5 the timer is due
    // at 0xFFFFFFFF and fires at 0; from 0x7FFFFFFA it is due at 0x80000004, across the signed
    // limit.
    for (uint32_t start : {100u, 0xFFFFFFF5u, 0x7FFFFFFAu, 0xFFFFFFFFu}) {
        gNow = start;
        int fires = 0;
        auto* timer = new Timer(10, Count, &fires);
        PassAt(start + 10);
        EXPECT_EQ(fires, 0) << std::hex << start;
        PassAt(start + 11);
        EXPECT_EQ(fires, 1) << std::hex << start;
        // Counted from the pass that fired, not from the old due tick: start + 11 + 10.
        EXPECT_EQ(timer->GetNextFireTick(), start + 21);
        PassAt(start + 21);
        EXPECT_EQ(fires, 1) << std::hex << start;
        PassAt(start + 22);
        EXPECT_EQ(fires, 2) << std::hex << start;
        delete timer;
    }
}

TEST_F(TimerTest, FalseFromTheCallbackRemovesTheTimer) {
    gNow = 100;
    int fires = 0;
    auto oneShot = [](Timer* timer, void* count) {
        Count(timer, count);
        return false;
    };
    // Not kept in timers_, because the false answer takes it off the list and TearDown must not
    // touch it.
    new Timer(5, oneShot, &fires);
    timers_.push_back(new Timer(50, nullptr, nullptr));
    uint32_t earliest = 0;
    ASSERT_TRUE(GetEarliestFireTick(&earliest));
    EXPECT_EQ(earliest, 105u);
    PassAt(106);
    EXPECT_EQ(fires, 1);
    ASSERT_TRUE(GetEarliestFireTick(&earliest));
    EXPECT_EQ(earliest, 150u);
    PassAt(200);
    EXPECT_EQ(fires, 1);
    ASSERT_TRUE(GetEarliestFireTick(&earliest));
    EXPECT_EQ(earliest, 250u) << "a timer without callback keeps running";
}

TEST_F(TimerTest, DestroyingTimersRecomputesTheEarliestAndEmptiesTheList) {
    gNow = 0xFFFFFFF0u;
    auto* soon = new Timer(0x20, nullptr, nullptr);  // due after the wrap
    auto* later = new Timer(0x40, nullptr, nullptr);
    uint32_t earliest = 0;
    ASSERT_TRUE(GetEarliestFireTick(&earliest));
    // 0xFFFFFFF0 + 0x20 wraps to 0x10, and the later timer's tick to 0x30.
    EXPECT_EQ(earliest, 0x10u);
    delete soon;
    ASSERT_TRUE(GetEarliestFireTick(&earliest));
    EXPECT_EQ(earliest, 0x30u);
    delete later;
    EXPECT_FALSE(GetEarliestFireTick(&earliest));
    int fires = 0;
    timers_.push_back(new Timer(1, Count, &fires));
    PassAt(gNow + 2);
    EXPECT_EQ(fires, 1);
}

// Callbacks that change the list under the pass.
struct Mutator {
    Timer* victim = nullptr;
    bool deleteSelf = false;
    bool createTimer = false;
    bool nestPass = false;
    std::vector<Timer*>* created = nullptr;
    int fires = 0;
};

// The victim pointer is cleared so that a later call cannot delete it twice, and nestPass is
// cleared before the nested pass so that it cannot nest again. Deleting the timer comes last
// because nothing may use it afterwards.
bool Mutate(Timer* timer, void* data) {
    auto* mutator = static_cast<Mutator*>(data);
    ++mutator->fires;
    if (mutator->victim != nullptr) {
        delete mutator->victim;
        mutator->victim = nullptr;
    }
    if (mutator->createTimer) mutator->created->push_back(new Timer(0, Mutate, mutator));
    if (mutator->nestPass) {
        mutator->nestPass = false;
        RunDueTimers();
    }
    if (mutator->deleteSelf) delete timer;
    return true;
}

TEST_F(TimerTest, CallbacksMayChangeTheListUnderThePass) {
    gNow = 0;
    Mutator first;
    Mutator second;
    Mutator third;
    auto* a = new Timer(1, Mutate, &first);
    auto* b = new Timer(1, Mutate, &second);
    new Timer(1, Mutate, &third);
    first.victim = b;         // deletes the next timer of the pass
    third.deleteSelf = true;  // deletes itself, yet answers true
    PassAt(5);
    EXPECT_EQ(first.fires, 1);
    EXPECT_EQ(second.fires, 0);
    EXPECT_EQ(third.fires, 1);
    delete a;
}

TEST_F(TimerTest, EachTimerFiresAtMostOncePerPass) {
    gNow = 0;
    Mutator creator;
    creator.createTimer = true;
    creator.created = &timers_;
    Mutator nester;
    nester.nestPass = true;
    timers_.push_back(new Timer(1, Mutate, &creator));
    timers_.push_back(new Timer(1, Mutate, &nester));
    PassAt(5);
    EXPECT_EQ(creator.fires, 1) << "a timer made in the pass is not due in it";
    EXPECT_EQ(nester.fires, 1) << "a nested pass does not fire it again";
    creator.createTimer = false;
    PassAt(7);
    // The pass at 5 set the first timer to 6, and the new one with interval 0 is due at 5. Both
    // are past at 7, so 1 + 2 = 3.
    EXPECT_EQ(creator.fires, 3) << "the first timer and the one it made";
}

}  // namespace
