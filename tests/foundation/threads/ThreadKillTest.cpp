/*
 * Tests how a worker thread ends when it is killed, when a failure leaves its body and when
 * threading shuts down. A kill arrives in a started worker as a FailureException, so its frames
 * unwind and their destructors run before KillCoThread returns. The fixture points the worker
 * failure hook at gReports, which lets the tests tell silent ends from reported ones. Workers run
 * while the program thread is inside LetWorkersRun, so a body needs a turn before it has locals to
 * unwind.
 */
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/events/RFailureAlertCommand.h"
#include "foundation/hooks/FoundationHooks.h"
#include "tests/support/foundation/ThreadTestSupport.h"

namespace {

struct Report {
    int32_t code;
    int32_t message;
};
std::vector<Report> gReports;

void RecordReport(int32_t code, int32_t message) {
    gReports.push_back({code, message});
}

class ThreadKill : public CoThreadTest {
protected:
    void SetUp() override {
        CoThreadTest::SetUp();
        // The list is global and outlives a test, so reports from an earlier test have to be
        // dropped here.
        gReports.clear();
        GetFoundationHooks().threads.postWorkerFailure = RecordReport;
    }
};

// Sets its flag when destroyed: shows that a killed thread unwound its frames.
struct UnwindProbe {
    bool* destroyed;
    ~UnwindProbe() { *destroyed = true; }
};

TEST_F(ThreadKill, KillingASuspendedThreadReturnsAfterItUnwound) {
    bool unwound = false;
    int16_t seenCode = 0;
    int32_t seenMessage = 0;
    int32_t id = Spawn([&](int32_t self) {
        UnwindProbe probe{&unwound};
        CatchFrame frame;
        try {
            // The kill surfaces here: the suspended call throws instead of returning, with the
            // second argument of KillCoThread, 77, as the message.
            SuspendCoThread(self);
        } catch (const FailureException& failure) {
            seenCode = failure.code;
            seenMessage = failure.message;
            RaiseFailure(failure.code, failure.message);
        }
    });
    LetWorkersRun();
    ASSERT_TRUE(GetThreadScheduler()->IsSuspended(GetThreadScheduler()->FindThread(id)));
    KillCoThread(id, 77);
    EXPECT_FALSE(CoThreadExists(id));
    EXPECT_TRUE(unwound);
    EXPECT_EQ(seenCode, kFailThreadKilled);
    EXPECT_EQ(seenMessage, 77);
    EXPECT_TRUE(gReports.empty()) << "a kill is not a failure to report";
}

TEST_F(ThreadKill, ThreadKilledBeforeItsFirstTurnNeverRuns) {
    bool ran = false;
    int32_t id = Spawn([&](int32_t) { ran = true; });
    KillCoThread(id, 0);
    EXPECT_FALSE(CoThreadExists(id));
    EXPECT_FALSE(ran);
}

TEST_F(ThreadKill, WorkerKillsAnotherAndGoesOn) {
    SetTimeSlice(1000);
    std::string log;
    int32_t victim = Spawn([&](int32_t) {
        for (;;) log += 'v', TickAndYield();
    });
    Spawn([&, victim](int32_t) {
        // The victim has logged one 'v' by now. It must be gone when this call returns, and the
        // killer then goes on in the same turn, which gives "vk".
        KillCoThread(victim, 0);
        log += CoThreadExists(victim) ? '?' : 'k';
    });
    LetWorkersRun();
    EXPECT_EQ(log, "vk");
}

TEST_F(ThreadKill, KillingItselfEndsTheThreadAtOnce) {
    std::string log;
    int32_t id = Spawn([&](int32_t self) {
        log += 'a';
        KillCoThread(self, 0);
        log += 'b';
    });
    LetWorkersRun();
    EXPECT_EQ(log, "a");
    EXPECT_FALSE(CoThreadExists(id));
    EXPECT_TRUE(gReports.empty());
}

TEST_F(ThreadKill, YieldsWhileUnwindingAKillDoNotSwitch) {
    SetTimeSlice(1);
    std::string log;
    int32_t id = Spawn([&](int32_t) {
        struct YieldsOnUnwind {
            std::string* log;
            ~YieldsOnUnwind() {
                *log += 'y';
                TickAndYield();
                *log += 'c';
            }
        } cleanup{&log};
        for (;;) TickAndYield();
    });
    Spawn([&](int32_t) {
        for (;;) log += 'o', TickAndYield();
    });
    // With a slice of one tick a round ends after one turn, so the rounds before the kill bring
    // the first worker's cleanup object to life.
    LetWorkersRun();
    LetWorkersRun();
    KillCoThread(id, 0);
    EXPECT_FALSE(CoThreadExists(id));
    // Had the yield in the destructor switched threads, the other worker would have put an 'o'
    // between 'y' and 'c'.
    EXPECT_NE(log.find("yc"), std::string::npos) << log;
}

TEST_F(ThreadKill, FailuresEndingAWorkerAreReportedOnce) {
    struct Case {
        const char* name;
        std::function<void()> body;
        std::vector<int32_t> reportedCodes;
    };
    // Codes kFailThreadKilled and kNoFailure end a worker without a report. C++ exceptions are
    // turned into codes: bad_alloc into kFailOutOfMemory, another standard exception into
    // kFailGeneral.
    const Case cases[] = {
        {"ends normally", [] {}, {}},
        {"raises -43", [] { RaiseFailure(kFailFileNotFound, 7); }, {kFailFileNotFound}},
        {"raises 1638", [] { RaiseFailure(kFailThreadKilled, 0); }, {}},
        {"raises 0", [] { RaiseFailure(kNoFailure, 0); }, {}},
        {"runs out of memory", [] { throw std::bad_alloc(); }, {kFailOutOfMemory}},
        {"throws something else", [] { throw std::runtime_error("x"); }, {kFailGeneral}},
    };
    for (const Case& c : cases) {
        gReports.clear();
        Spawn([&](int32_t) {
            TickAndYield();
            c.body();
        });
        LetWorkersRun();
        std::vector<int32_t> codes;
        for (const Report& report : gReports) codes.push_back(report.code);
        EXPECT_EQ(codes, c.reportedCodes) << c.name;
    }
    gReports.clear();
    Spawn([](int32_t) { RaiseFailure(kFailFileNotFound, 7); });
    LetWorkersRun();
    ASSERT_EQ(gReports.size(), 1u);
    EXPECT_EQ(gReports[0].message, 7);
}

TEST_F(ThreadKill, ShutdownUnwindsTheThreadsStillWaiting) {
    bool readyUnwound = false;
    bool suspendedUnwound = false;
    Spawn([&](int32_t) {
        UnwindProbe probe{&readyUnwound};
        for (;;) TickAndYield();
    });
    Spawn([&](int32_t self) {
        UnwindProbe probe{&suspendedUnwound};
        SuspendCoThread(self);
    });
    SetTimeSlice(1);
    // Both workers must have started before the shutdown, since a probe exists only once its body
    // runs. One ends up ready, the other suspended.
    LetWorkersRun();
    LetWorkersRun();
    ShutdownCoThreads();
    EXPECT_TRUE(readyUnwound);
    EXPECT_TRUE(suspendedUnwound);
    InitCoThreads();
}

}  // namespace
