/*
 * Checks single blocks from allocation to release: header checks, resizing, zero filling, failure
 * handling, global blocks and byte copying. Tests inject platform failures and install a callback
 * that sees the outcome of each platform attempt and decides whether to accept it, retry or give
 * up. The callback and the failure count are process-wide state, so the fixture saves and restores
 * them. RaisedCode turns a raised failure into a code that can be compared, with 0 for none.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "foundation/memory/BlockHeader.h"
#include "foundation/memory/Memory.h"
#include "foundation/memory/Poisoning.h"
#include "foundation/memory/SizeClassTable.h"
#include "foundation/objects/RObject.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace {

// Records every call and answers from a script, then accepts.
struct ScriptedCallback {
    // One answer per call, in order: 0 accepts the outcome, 1 asks for another attempt and 2 gives
    // up.
    std::vector<int32_t> answers;
    // One entry per call, true when the platform had produced a block. Its size doubles as the
    // call counter.
    std::vector<bool> sawBlock;

    static int32_t Answer(void* block, size_t, void* userData) {
        auto* self = static_cast<ScriptedCallback*>(userData);
        // Read before the push below, so the first call gets index 0.
        const size_t call = self->sawBlock.size();
        self->sawBlock.push_back(block != nullptr);
        return call < self->answers.size() ? self->answers[call] : 0;
    }
};

// Installs a callback (and injected platform failures) for one test, restoring after.
class AllocationCallbackTest : public ::testing::Test {
protected:
    void SetUp() override { GetAllocationCallback(&savedCallback_, &savedData_); }
    void TearDown() override {
        SetPlatformAllocationFailures(0);
        SetAllocationCallback(savedCallback_, savedData_);
    }
    // The callback receives a pointer to script_, which lives in the fixture, so TearDown has to
    // uninstall it before the fixture is destroyed.
    void Install() { SetAllocationCallback(ScriptedCallback::Answer, &script_); }

    ScriptedCallback script_;
    AllocationCallback savedCallback_ = nullptr;
    void* savedData_ = nullptr;
};

// Above the 4096 bytes that the pools serve, so such a request becomes a large block.
constexpr size_t kLarge = 10000;

}  // namespace

TEST(MemoryBlocks, SecondFreeOrForeignAddressRaisesMinus2) {
    void* pooled = AllocateMemory(24);
    FreeMemory(pooled);
    EXPECT_EQ(RaisedCode([&] { FreeMemory(pooled); }), kFailBadBlockHeader);

    void* large = AllocateMemory(kLarge);
    FreeMemory(large);
    EXPECT_EQ(RaisedCode([&] { FreeMemory(large); }), kFailBadBlockHeader);

    void* foreign = std::malloc(64);
    // The address tested is onStack + 16, aligned like a real block, with 16 zero bytes of the
    // array in front of it where a header would be.
    alignas(16) uint8_t onStack[32] = {};
    for (void* address : {foreign, static_cast<void*>(onStack + 16)}) {
        EXPECT_EQ(RaisedCode([&] { FreeMemory(address); }), kFailBadBlockHeader);
        // Resizing checks the header as freeing does, before it copies or releases anything.
        EXPECT_EQ(RaisedCode([&] { ResizeMemory(address, 8); }), kFailBadBlockHeader);
    }
    std::free(foreign);
}

TEST(MemoryBlocks, DamagedHeaderOfUsedBlockRaisesAndKeepsTheBlock) {
    for (size_t size : {size_t{40}, kLarge}) {
        auto* block = static_cast<uint8_t*>(AllocateMemory(size));
        BlockHeader* header = HeaderOf(block);
        const BlockHeader saved = *header;
        // Flipping this bit turns class 12, which serves 40 bytes, into 76, and the large block's
        // 0 into 64.
        header->classIndex ^= 0x40;
        if (size == kLarge) header->tag = kTagFreedLargeBlock;
        EXPECT_EQ(RaisedCode([&] { FreeMemory(block); }), kFailBadBlockHeader) << size;
        *header = saved;
        // This free succeeds only if the refused one left the block in use.
        FreeMemory(block);
    }
}

TEST(MemoryBlocks, ResizeCopiesTheSmallerOfOldClassSizeAndNewSize) {
    auto* forty = static_cast<uint8_t*>(AllocateMemory(40));
    for (int i = 0; i < 40; ++i) forty[i] = static_cast<uint8_t>(i + 1);
    // Shrinking copies just the new size, 4 bytes. Resizing also releases the old block, so forty
    // must not be used or freed afterwards.
    auto* four = static_cast<uint8_t*>(ResizeMemory(forty, 4));
    EXPECT_EQ(std::memcmp(four, "\1\2\3\4", 4), 0);

    // A 3-byte request has the 4-byte class: all 4 bytes move along.
    auto* three = static_cast<uint8_t*>(AllocateMemory(3));
    std::memcpy(three, "abcd", 4);
    auto* hundred = static_cast<uint8_t*>(ResizeMemory(three, 100));
    EXPECT_EQ(std::memcmp(hundred, "abcd", 4), 0);
    FreeMemory(four);

    // This moves from a pool to a large block. A 100-byte request has the 112-byte class, so 112
    // bytes are copied.
    auto* large = static_cast<uint8_t*>(ResizeMemory(hundred, kLarge));
    EXPECT_EQ(std::memcmp(large, "abcd", 4), 0);
    // Writing the last byte shows that the new block has its full size and not just the copied
    // part.
    large[kLarge - 1] = 9;
    auto* back = static_cast<uint8_t*>(ResizeMemory(large, 2));
    EXPECT_EQ(std::memcmp(back, "ab", 2), 0);
    // Resizing to zero frees the block and returns null, so the free on the next line is a second
    // one and must raise.
    EXPECT_EQ(ResizeMemory(back, 0), nullptr);
    EXPECT_EQ(RaisedCode([&] { FreeMemory(back); }), kFailBadBlockHeader) << "not freed";

    // Resizing null is a plain allocation; 12 bytes belong to class 3.
    void* fresh = ResizeMemory(nullptr, 12);
    EXPECT_EQ(HeaderOf(fresh)->classIndex, 3);
    FreeMemory(fresh);
}

TEST(MemoryBlocks, ZeroedAndClearedBlocksAreZero) {
    for (size_t size : {size_t{200}, kLarge}) {
        auto* dirty = static_cast<uint8_t*>(AllocateMemory(size));
        // Filling and freeing a block of the same size first makes it likely that the next
        // allocation gets used memory, so that zeros must come from clearing.
        std::memset(dirty, 0xEE, size);
        FreeMemory(dirty);
        auto* clean = static_cast<uint8_t*>(AllocateZeroed(size));
        EXPECT_EQ(std::count(clean, clean + size, 0), static_cast<ptrdiff_t>(size));
        FreeObjectMemory(clean);
    }
    auto* array = static_cast<uint32_t*>(AllocateClearedArray(50, 4));
    EXPECT_EQ(std::count(array, array + 50, 0u), 50);
    FreeMemory(array);
    // The product of count and element size does not fit in size_t and has to be reported as out
    // of memory.
    EXPECT_EQ(RaisedCode([] { AllocateClearedArray(SIZE_MAX / 2, 3); }), kFailOutOfMemory);
}

TEST(MemoryBlocks, ObjectsStartZeroFilled) {
    struct Probe : RObject {
        Probe() {}  // leaves the fields as the allocator gave them
        uint32_t fields[30];
    };
    auto* dirty = static_cast<uint8_t*>(AllocateMemory(sizeof(Probe)));
    std::memset(dirty, 0xEE, sizeof(Probe));
    FreeMemory(dirty);
    // Neither this form of new nor the empty constructor clears the fields, so the zeros have to
    // come from the allocation.
    auto* probe = new Probe;
    EXPECT_EQ(std::count(probe->fields, probe->fields + 30, 0u), 30);
    delete probe;
}

TEST_F(AllocationCallbackTest, GiveUpRaisesOutOfMemory) {
    script_.answers = {2};
    Install();
    SetPlatformAllocationFailures(1);
    EXPECT_EQ(RaisedCode([] { AllocateMemory(kLarge); }), kFailOutOfMemory);
    // One call, made with no block: giving up ends the request without a second attempt.
    EXPECT_EQ(script_.sawBlock, std::vector<bool>{false});
}

TEST_F(AllocationCallbackTest, RetryAttemptsAgainAndKeepsTheSecondResult) {
    script_.answers = {1};
    Install();
    SetPlatformAllocationFailures(1);
    void* block = nullptr;
    EXPECT_EQ(RaisedCode([&] { block = AllocateMemory(kLarge); }), 0);
    // The first call sees the failure and asks for a retry. The second sees the new block, and as
    // the script has run out it answers 0, which accepts it.
    EXPECT_EQ(script_.sawBlock, (std::vector<bool>{false, true}));
    ASSERT_NE(block, nullptr);
    FreeMemory(block);
}

TEST_F(AllocationCallbackTest, GiveUpReleasesABlockThePlatformDidGive) {
    script_.answers = {2};
    Install();
    // No failure is injected here: the platform delivers, and the callback's refusal alone makes
    // the request fail.
    EXPECT_EQ(RaisedCode([] { AllocateSystemBlock(64); }), kFailOutOfMemory);
    EXPECT_EQ(script_.sawBlock, std::vector<bool>{true});
}

TEST_F(AllocationCallbackTest, PageSourceFollowsTheSameProtocol) {
    // A class nobody uses yet has no page, so its first block needs one.
    const int16_t index = RegisterSizeClass(1000);
    script_.answers = {2};
    Install();
    SetPlatformAllocationFailures(-1);
    EXPECT_EQ(RaisedCode([&] { AllocateFromSizeClass(index); }), kFailOutOfMemory);
    SetPlatformAllocationFailures(0);
    // The call counter carries on from the first attempt, but an empty script accepts at any
    // index.
    script_.answers = {};
    // The failed attempt must leave the class able to get a page later.
    void* block = AllocateFromSizeClass(index);
    EXPECT_NE(block, nullptr);
    FreeMemory(block);
}

// A callback that itself allocates from the class whose page is being made.
struct ReentrantCallback {
    int16_t classIndex = 0;
    // Limits the recursion to one level: the nested allocation needs a page as well and so calls
    // back again.
    bool inside = false;
    int calls = 0;

    static int32_t Answer(void*, size_t, void* userData) {
        auto* self = static_cast<ReentrantCallback*>(userData);
        ++self->calls;
        if (self->inside) return 0;
        self->inside = true;
        // The nested block is freed at once, but its page stays, because a class keeps its first
        // page even when empty.
        FreeMemory(AllocateFromSizeClass(self->classIndex));
        self->inside = false;
        return 0;
    }
};

TEST_F(AllocationCallbackTest, CallbackMayAllocateFromTheClassBeingServed) {
    ReentrantCallback callback;
    callback.classIndex = RegisterSizeClass(2000);
    SetAllocationCallback(ReentrantCallback::Answer, &callback);
    void* block = AllocateFromSizeClass(callback.classIndex);
    // The callback object is a local variable, so it is uninstalled as soon as the allocation is
    // done.
    SetAllocationCallback(nullptr, nullptr);
    // One call for the outer request's page and one for the nested request's page.
    EXPECT_EQ(callback.calls, 2);
    ASSERT_NE(block, nullptr);
    std::memset(block, 3, 2000);
    // The callback's allocation made the first page; the outer one was linked behind it.
    const SizeClass& sizeClass = GetSizeClassTable()->classes[callback.classIndex];
    ASSERT_NE(sizeClass.firstPage, nullptr);
    ASSERT_NE(sizeClass.firstPage->next, nullptr);
    // previousLink holds the address of the pointer that leads to this page, here the next field
    // of the first page. Unlinking relies on it.
    EXPECT_EQ(sizeClass.firstPage->next->previousLink, &sizeClass.firstPage->next);
    FreeMemory(block);
    // The freed block was the only one on the second page, so that page goes back and the chain
    // ends at the first.
    EXPECT_EQ(sizeClass.firstPage->next, nullptr);
}

TEST_F(AllocationCallbackTest, WithoutCallbackOneAttemptThenFailure) {
    SetAllocationCallback(nullptr, nullptr);
    SetPlatformAllocationFailures(1);
    EXPECT_EQ(RaisedCode([] { AllocateSystemBlock(64); }), kFailOutOfMemory);
    EXPECT_EQ(RaisedCode([] { EXPECT_EQ(AllocateSystemBlock(0), nullptr); }), 0);
    // The same empty request gives null above but raises here, because this variant promises a
    // block.
    EXPECT_EQ(RaisedCode([] { AllocateSystemBlockOrFail(0); }), kFailNullObject);
    void* block = AllocateSystemBlockOrFail(64);
    // At least 64, since the platform may round the size up.
    EXPECT_GE(GetGlobalBlockSize(block), 64u);
    FreeGlobalBlock(block);
}

TEST_F(AllocationCallbackTest, GlobalBlocks) {
    SetPlatformAllocationFailures(1);
    // The plain global allocation reports failure as null, while the locked one below raises. The
    // injected failure is used up by one attempt, so it is set again in between.
    EXPECT_EQ(RaisedCode([] { EXPECT_EQ(AllocateGlobalBlock(100), nullptr); }), 0);
    SetPlatformAllocationFailures(1);
    EXPECT_EQ(RaisedCode([] { AllocateLockedGlobal(100); }), kFailOutOfMemory);

    void* global = AllocateGlobalBlock(100);
    void* locked = AllocateLockedGlobal(1 << 20);
    EXPECT_GE(GetGlobalBlockSize(global), 100u);
    EXPECT_GE(GetGlobalBlockSize(locked), size_t{1} << 20);
    EXPECT_EQ(GetGlobalBlockSize(nullptr), 0u);
    FreeGlobalBlock(global);
    FreeLockedGlobal(locked);
    FreeLockedGlobal(nullptr);
}

TEST(MemoryBlocks, AddressesThatAreNoGlobalBlockHaveNoSizeAndAreNotFreed) {
    void* pooled = AllocateMemory(100);
    void* large = AllocateMemory(kLarge);
    int onStack = 0;
    void* freed = AllocateGlobalBlock(64);
    FreeGlobalBlock(freed);
    // A pool block, a large block, a stack address and an already freed global block must all be
    // told apart from a live global block, with size 0 and no effect when freed.
    for (void* foreign : {pooled, large, static_cast<void*>(&onStack), freed}) {
        EXPECT_EQ(GetGlobalBlockSize(foreign), 0u);
        FreeLockedGlobal(foreign);
        FreeGlobalBlock(foreign);
    }
    // Both blocks of the allocator survived the frees above.
    std::memset(pooled, 1, 100);
    std::memset(large, 2, kLarge);
    FreeMemory(pooled);
    FreeMemory(large);
}

TEST(MemoryBlocks, ByteHelpers) {
    struct Case {
        const char* name;
        void (*run)(uint8_t* bytes);
        const char* expected;
    };
    // The one-way copies have a fixed direction, and overlap makes it visible. Copying forward
    // from b to b + 2 reads bytes it has just written, so "01" repeats as 01010101. MoveBytes
    // gives the result of a copy without overlap in both directions. Zero and negative counts
    // change nothing.
    const Case cases[] = {
        {"fill", [](uint8_t* b) { FillBytes('x', b + 1, 6); }, "0xxxxxx789"},
        {"fill none", [](uint8_t* b) { FillBytes('x', b, 0); }, "0123456789"},
        {"fill negative", [](uint8_t* b) { FillBytes('x', b, -3); }, "0123456789"},
        {"forward onto higher overlap", [](uint8_t* b) { CopyBytesForward(b + 2, b, 6); },
         "0101010189"},
        {"forward onto lower overlap", [](uint8_t* b) { CopyBytesForward(b, b + 2, 6); },
         "2345676789"},
        {"backward onto lower overlap", [](uint8_t* b) { CopyBytesBackward(b, b + 2, 6); },
         "6767676789"},
        {"backward onto higher overlap", [](uint8_t* b) { CopyBytesBackward(b + 2, b, 6); },
         "0101234589"},
        {"move up", [](uint8_t* b) { MoveBytes(b + 3, b, 5); }, "0120123489"},
        {"move down", [](uint8_t* b) { MoveBytes(b, b + 3, 5); }, "3456756789"},
        {"move same", [](uint8_t* b) { MoveBytes(b, b, 5); }, "0123456789"},
        {"move negative", [](uint8_t* b) { MoveBytes(b + 1, b, -1); }, "0123456789"},
    };
    for (const Case& c : cases) {
        // Ten digits and the terminator, so the result can be compared as a string and bytes
        // outside the target range are checked too.
        uint8_t bytes[11] = "0123456789";
        c.run(bytes);
        EXPECT_STREQ(reinterpret_cast<char*>(bytes), c.expected) << c.name;
    }
}

#ifdef VELMORA_ASAN
TEST(MemoryBlocks, FreeBlocksAndPageEndsAreUnaddressable) {
    auto* block = static_cast<uint8_t*>(AllocateMemory(20));
    EXPECT_EQ(__asan_region_is_poisoned(block, 20), nullptr);
    EXPECT_NE(__asan_address_is_poisoned(block + 24), 0) << "past the class size";
    FreeMemory(block);
    EXPECT_NE(__asan_address_is_poisoned(block), 0);

    // A page of 4096-byte blocks leaves its last 4048 bytes unused.
    auto* big = static_cast<uint8_t*>(AllocateMemory(4000));
    // Pages are 16384 bytes and aligned to that size, so setting the low 14 bits of an address
    // inside one gives its last byte.
    auto* pageEnd = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(big) | (16384 - 1)));
    EXPECT_NE(__asan_address_is_poisoned(pageEnd), 0);
    FreeMemory(big);
}
#endif
