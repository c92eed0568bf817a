/*
 * Checks that `new` on pooled classes throws std::bad_alloc when the pool has no room, before any
 * constructor has run. Each case runs `make` twice: under an ExhaustedPool built for the object's
 * size, then after that guard has gone out of scope, when the same allocation must succeed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <new>

#include "foundation/failure/Failure.h"
#include "foundation/menus/RCommandMenuBar.h"
#include "foundation/objects/RObject.h"
#include "foundation/timers/Timer.h"
#include "foundation/utilities/RIterator.h"
#include "tests/support/foundation/PoolExhaustion.h"

namespace {

int gConstructed = 0;

struct ProbeObject : RObject {
    ProbeObject() { ++gConstructed; }
    uint8_t fields[40];
};

struct ProbeIterator : RIterator {
    ProbeIterator() { ++gConstructed; }
    void Reset() override {}
    void* Next() override { return nullptr; }
};

struct PooledCase {
    const char* name;
    size_t size;
    std::function<void()> make;
};

}  // namespace

// With no frame to take the failure the allocator answers null; new must not construct
// an object there.
TEST(PooledObject, FailedAllocationThrowsBeforeAnyConstructorRuns) {
    ASSERT_EQ(gTopHandler, nullptr);
    const PooledCase cases[] = {
        {"RObject", sizeof(ProbeObject), [] { delete new ProbeObject; }},
        {"RIterator", sizeof(ProbeIterator), [] { delete new ProbeIterator; }},
        {"Timer", sizeof(Timer), [] { delete new Timer(5, nullptr, nullptr); }},
        {"RMenuBar", sizeof(RCommandMenuBar), [] { delete new RCommandMenuBar(false); }},
    };
    for (const PooledCase& c : cases) {
        // The cases share this counter, and the successful `make` that ends a probe case leaves it
        // at 1.
        gConstructed = 0;
        {
            ExhaustedPool pool(c.size);
            EXPECT_THROW(c.make(), std::bad_alloc) << c.name;
        }
        EXPECT_EQ(gConstructed, 0) << c.name;
        // Timer does not touch gConstructed, so an empty timer list is the sign that its
        // constructor did not run.
        uint32_t tick = 0;
        EXPECT_FALSE(GetEarliestFireTick(&tick)) << c.name << ": a timer was linked in";
        EXPECT_NO_THROW(c.make()) << c.name;
    }
}
