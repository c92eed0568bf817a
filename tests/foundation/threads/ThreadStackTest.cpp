/*
 * Tests the memory a worker thread runs on, whether the thread allocates the stack itself or the
 * caller supplies it. The plain tests build RWorkerThread objects directly and look at size,
 * alignment, guard page and ownership without running them. The fixture tests go through
 * CreateCoThread and the scheduler, and check where the bodies really run and what is refused when
 * a thread or stack is added twice. Supplied memory stays with the caller, so it is freed only
 * after the thread using it has ended.
 */
#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

#include "foundation/threads/ThreadStack.h"
#include "tests/support/foundation/ThreadTestSupport.h"

namespace {

RWorkerThread* MakeWorker(void* stack, uint32_t size) {
    return new RWorkerThread("sized", stack, size, nullptr, nullptr);
}

TEST(ThreadStack, OwnStacksAreAtLeastTheMinimumInWholePages) {
    struct Case {
        uint32_t requested;
        uint32_t expected;
    };
    // Requests below the own minimum are raised to it, even one that would do for a given stack.
    // One byte above it costs a whole further page of 4096 bytes.
    for (Case c : {Case{1000, kOwnStackMinimum}, Case{kGivenStackMinimum, kOwnStackMinimum},
                   Case{kOwnStackMinimum + 1, kOwnStackMinimum + 4096}, Case{1 << 20, 1 << 20}}) {
        RWorkerThread* thread = MakeWorker(nullptr, c.requested);
        EXPECT_TRUE(thread->OwnsStack());
        EXPECT_EQ(thread->GetStackSize(), c.expected) << c.requested;
        uint8_t* block = thread->GetStackBlock();
        ASSERT_NE(block, nullptr);
        // Zero-filled and writable from end to end; the base is aligned for calls.
        EXPECT_EQ(block[0], 0);
        EXPECT_EQ(block[c.expected - 1], 0);
        block[0] = block[c.expected - 1] = 1;
        // The base is the high end of the block, one past its last byte, because the stack grows
        // downward.
        EXPECT_EQ(thread->GetStackBase(), block + c.expected);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(thread->GetStackBase()) % 16, 0u);
        delete thread;
    }
}

TEST(ThreadStack, AnOverflowHitsTheGuardPage) {
    RWorkerThread* thread = MakeWorker(nullptr, 1);
    // The byte just below the block is where an overflowing stack would write first. Volatile
    // keeps the compiler from dropping the store, and the death test makes it in a child process.
    volatile uint8_t* belowStack = thread->GetStackBlock() - 1;
    EXPECT_DEATH(*belowStack = 1, "");
    delete thread;
}

TEST(ThreadStack, GivenStacksMustHoldTheMinimumAndStayTheCallers) {
    void* memory = std::aligned_alloc(16, kGivenStackMinimum);
    // The constructor raises here, so the delete is not reached; it frees the thread should the
    // size be accepted.
    EXPECT_EQ(RaisedCode([&] { delete MakeWorker(memory, kGivenStackMinimum - 1); }),
              kFailStackTooSmall);
    RWorkerThread* thread = MakeWorker(memory, kGivenStackMinimum);
    EXPECT_FALSE(thread->OwnsStack());
    EXPECT_EQ(thread->GetStackBlock(), memory);
    EXPECT_EQ(thread->GetStackSize(), kGivenStackMinimum);
    delete thread;
    std::memset(memory, 0, kGivenStackMinimum);  // still the caller's memory
    std::free(memory);
}

TEST(ThreadStack, OversizedRequestsFailWithoutMapping) {
    // Rounding UINT32_MAX up to whole pages gives 2^32, which no longer fits in 32 bits, so the
    // request must fail instead of wrapping to a tiny stack.
    EXPECT_EQ(RaisedCode([] { delete MakeWorker(nullptr, UINT32_MAX); }), kFailOutOfMemory);
}

using ThreadStacks = CoThreadTest;

// Answers whether a local of the running thread lies on [block, base).
bool RunsOn(RWorkerThread* thread) {
    uint8_t local = 0;
    auto* address = static_cast<uint8_t*>(static_cast<void*>(&local));
    // This holds only when called on the thread in question, since the local lies on the stack of
    // whoever is running.
    return address >= thread->GetStackBlock() && address < thread->GetStackBase();
}

TEST_F(ThreadStacks, WorkersRunOnTheirOwnStacks) {
    void* given = std::aligned_alloc(16, 1 << 16);
    bool onOwn = false;
    bool onGiven = false;
    bodies_.push_back([&](int32_t id) { onOwn = RunsOn(GetThreadScheduler()->FindThread(id)); });
    int32_t own = CreateCoThread("own", nullptr, 0, RunBody, &bodies_.back(), nullptr, 0);
    EXPECT_TRUE(GetThreadScheduler()->FindThread(own)->OwnsStack());
    // The first thread has not run yet and holds the address of its body, so adding a second body
    // must not move the first.
    bodies_.push_back([&](int32_t id) { onGiven = RunsOn(GetThreadScheduler()->FindThread(id)); });
    CreateCoThread("given", given, 1 << 16, RunBody, &bodies_.back(), nullptr, 0);
    LetWorkersRun();
    EXPECT_TRUE(onOwn);
    EXPECT_TRUE(onGiven);
    std::free(given);
}

TEST_F(ThreadStacks, AThreadOrAStackIsAddedOnlyOnce) {
    void* given = std::aligned_alloc(16, kGivenStackMinimum);
    int32_t first =
        CreateCoThread("first", given, kGivenStackMinimum, RunBody, nullptr, nullptr, 0);
    ASSERT_NE(first, 0);
    RWorkerThread* thread = GetThreadScheduler()->FindThread(first);
    EXPECT_EQ(GetThreadScheduler()->FindThreadByStack(given), thread);
    EXPECT_EQ(RaisedCode([&] { GetThreadScheduler()->AddThread(thread); }), kFailGeneral);
    EXPECT_EQ(RaisedCode([&] {
                  CreateCoThread("second", given, kGivenStackMinimum, RunBody, nullptr, nullptr, 0);
              }),
              kFailGeneral);
    // The thread was created with a null body argument, so it must be killed before its first
    // turn, and before its stack is freed.
    KillCoThread(first, 0);
    std::free(given);
}

TEST_F(ThreadStacks, ThreadsGetRisingIDsAndBoundedNames) {
    const std::string longName(100, 'n');
    bodies_.push_back([](int32_t) {});
    int32_t a = CreateCoThread(longName.c_str(), nullptr, 0, RunBody, &bodies_.back(), nullptr, 0);
    int32_t b = CreateCoThread("b", nullptr, 0, RunBody, &bodies_.back(), nullptr, 0);
    EXPECT_GT(a, GetThreadScheduler()->GetProgramThread()->GetID());
    EXPECT_EQ(b, a + 1);
    // A name of 100 characters is cut to 67.
    EXPECT_EQ(std::strlen(GetThreadScheduler()->FindThread(a)->GetName()), 67u);
    LetWorkersRun();
}

}  // namespace
