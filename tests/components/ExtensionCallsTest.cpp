/*
 * Checks what is current while code of a loaded library runs: the head of the resource chain and
 * the module instance. A test builds a module, a record and an instance with the fixture, enters
 * the library through CallExtension or a ResourceContextGuard, and compares GetCurrentResourceFile
 * and GetCurrentModuleInstance before, inside and after. The head inside is the library's
 * companion file, linked in front of the caller's chain. The same comparison is repeated for calls
 * ended by a failure, nested calls, repeated loads and calls on cooperative threads.
 */
#include <filesystem>
#include <functional>
#include <iterator>

#include "components/ComponentCodes.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/resources/ResourceHandle.h"
#include "tests/components/ExtensionTestSupport.h"
#include "tests/support/foundation/ThreadTestSupport.h"

namespace {

using CallsTest = ExtensionTest;

// A resource of this type with ID 128 is what the tests ask for inside a call. Getting it shows
// that lookups really reach the companion, beyond the head of the chain having changed.
constexpr uint32_t kPrivateData = 0x436D7070;  // 'Cmpp'
constexpr uint32_t kFailEvent = 0x6661696C;    // 'fail'
constexpr uint32_t kOtherComponent = 0x74636D33;  // 'tcm3'

// Counts the entries of /proc/self/fd. The iterator holds a descriptor of its own while it counts,
// so the result includes it, but two counts include it alike and can be compared with each other.
long OpenDescriptors() {
    namespace fs = std::filesystem;
    return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
}

// The files a lookup from the head passes, stopping at 100 should the chain loop.
int ChainLength() {
    // A result of 100 means the limit was reached, so a caller checking for a loop expects less
    // than 100.
    int length = 0;
    for (RResourceFile* file = GetCurrentResourceFile(); file != nullptr && length < 100;
         file = file->GetNextFile())
        ++length;
    return length;
}

// Runs the same comparison twice: first for a call that returns, then for one that a failure ends.
// Both must leave the caller's chain and module instance as they were.
TEST_F(CallsTest, ExtensionResourcesAreCurrentOnlyDuringTheCall) {
    ExtensionModule* module = Module(ExtensionPath("TestExtension.so"));
    TExternalComponentRecord* record = CRecord(module, kTestComponent);
    std::unique_ptr<TComponentInstance> instance(record->CreateInstance());
    RResourceFile* before = GetCurrentResourceFile();
    HINSTANCE programInstance = GetCurrentModuleInstance();

    CallExtension(instance.get(), [&] {
        EXPECT_NE(GetCurrentResourceFile(), before);
        std::unique_ptr<RResourceHandle> data(GetResource(kPrivateData, 128));
        EXPECT_NE(data, nullptr);
        EXPECT_EQ(GetCurrentModuleInstance(), module->GetInstance());
    });
    EXPECT_EQ(GetCurrentResourceFile(), before);
    EXPECT_EQ(GetCurrentModuleInstance(), programInstance);

    // The table holds the entry without its real signature, so it is cast before the call. It is
    // read after CreateInstance, when the library is loaded and has registered its entries.
    auto handleEvent = reinterpret_cast<XCodeHandleEventProc>(
        static_cast<TXCodeEntries*>(record->GetEntries())->xCodeHandleEvent);
    // The failure passes through several frames on its way out. Each must take itself off the
    // handler chain, or gTopHandler would be left pointing into a stack frame that is gone.
    CatchFrameRecord* top = gTopHandler;
    std::optional<CaughtFailure> failure = FailureOf([&] {
        CallExtension(instance.get(), [&] { handleEvent(instance->GetData(), kFailEvent); });
    });
    // The code and the message are read through the optional, so an empty one has to end the test
    // here.
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, -36);
    EXPECT_EQ(failure->message, 0x12345);
    // The extension's own frame saw it first.
    EXPECT_EQ(static_cast<TestExtensionData*>(instance->GetData())->caughtCode, -36);
    EXPECT_EQ(GetCurrentResourceFile(), before);
    EXPECT_EQ(GetCurrentModuleInstance(), programInstance);
    EXPECT_EQ(gTopHandler, top);
}

// A caller making many calls makes the resources current once around them: the calls then
// find them current and open nothing of their own, and the caller's come back at the end.
TEST_F(CallsTest, CallsInsideTheComponentsOwnGuardKeepItsOpening) {
    ExtensionModule* module = Module(ExtensionPath("TestExtension.so"));
    std::unique_ptr<TComponentInstance> instance(CRecord(module, kTestComponent)->CreateInstance());
    RResourceFile* before = GetCurrentResourceFile();
    HINSTANCE programInstance = GetCurrentModuleInstance();
    {
        ResourceContextGuard resources(instance.get());
        RResourceFile* companion = GetCurrentResourceFile();
        // Without a change of head here, companion would equal before and the comparisons in the
        // loop would prove nothing.
        ASSERT_NE(companion, before);
        // The second round shows that the end of the first call did not take away the opening that
        // belongs to the guard.
        for (int call = 0; call < 2; ++call) {
            CallExtension(instance.get(), [&] {
                EXPECT_EQ(GetCurrentResourceFile(), companion);
                EXPECT_EQ(GetCurrentModuleInstance(), module->GetInstance());
            });
            EXPECT_EQ(GetCurrentResourceFile(), companion);
            EXPECT_EQ(GetCurrentModuleInstance(), module->GetInstance());
        }
    }
    EXPECT_EQ(GetCurrentResourceFile(), before);
    EXPECT_EQ(GetCurrentModuleInstance(), programInstance);
}

// While the library is loaded, its calls share one opening of its companion, also after a
// failure ended a call; unloading closes it, so many loads leave no file open.
TEST_F(CallsTest, CallsShareOneOpeningOfTheCompanionUntilTheLibraryUnloads) {
    ExtensionModule* module = Module(ExtensionPath("TestExtension.so"));
    TExternalComponentRecord* record = CRecord(module, kTestComponent);
    RResourceFile* before = GetCurrentResourceFile();
    // Counted before the first load, so that one descriptor left behind by each load would make
    // the final count 50 higher.
    const long descriptors = OpenDescriptors();
    for (int load = 0; load < 50; ++load) {
        std::unique_ptr<TComponentInstance> instance(record->CreateInstance());
        auto handleEvent = reinterpret_cast<XCodeHandleEventProc>(
            static_cast<TXCodeEntries*>(record->GetEntries())->xCodeHandleEvent);
        RResourceFile* seen[2] = {};
        // Each round makes a call that returns and then one that fails. The second round therefore
        // looks at the companion after a failure, and seen[1] must still be the opening stored in
        // seen[0].
        for (RResourceFile*& companion : seen) {
            CallExtension(instance.get(), [&] {
                companion = GetCurrentResourceFile();
                std::unique_ptr<RResourceHandle> data(GetResource(kPrivateData, 128));
                EXPECT_NE(data, nullptr);
            });
            EXPECT_EQ(GetCurrentResourceFile(), before);
            EXPECT_TRUE(FailureOf([&] {
                CallExtension(instance.get(),
                              [&] { handleEvent(instance->GetData(), kFailEvent); });
            }));
            EXPECT_EQ(GetCurrentResourceFile(), before);
        }
        ASSERT_NE(seen[0], before);
        EXPECT_EQ(seen[1], seen[0]);
        EXPECT_EQ(module->GetKeptCompanion(), seen[0]);
        // Taken while the opening exists. After the unload seen[0] points to a closed file, and
        // only its number can still be used to look for it.
        const int16_t number = seen[0]->GetFileNumber();
        // The instance goes while its library is still loaded; the Unload after it then brings the
        // load count to zero, which closes the kept opening.
        instance.reset();
        record->GetEntries()->Unload();
        EXPECT_EQ(module->GetLoadCount(), 0);
        EXPECT_EQ(module->GetKeptCompanion(), nullptr);
        EXPECT_EQ(FindResourceFileByNumber(number), nullptr);
    }
    EXPECT_EQ(OpenDescriptors(), descriptors);
}

// A call of a library from inside another library's call from inside its own: the kept
// opening already has a place further down the chain, so the innermost call gets an
// opening of its own in front; each call's end puts back the chain it found.
TEST_F(CallsTest, ALibraryCalledAgainThroughAnotherGetsItsResourcesInFront) {
    ExtensionModule* first = Module(ExtensionPath("TestExtension.so"));
    std::unique_ptr<TComponentInstance> instance(CRecord(first, kTestComponent)->CreateInstance());
    ExtensionModule* second = Module(ExtensionPath("TestCameras.so"));
    // No instance is made for the second library, so the test loads it itself and gives that load
    // back with Release at the end.
    second->LoadC(nullptr);
    TExternalComponentRecord* other = CRecord(second, kOtherComponent);
    RResourceFile* before = GetCurrentResourceFile();
    CallExtension(instance.get(), [&] {
        RResourceFile* outer = GetCurrentResourceFile();
        {
            ResourceContextGuard inSecond(other);
            RResourceFile* middle = GetCurrentResourceFile();
            EXPECT_EQ(middle->GetNextFile(), outer);
            {
                ResourceContextGuard inFirst(instance.get());
                RResourceFile* inner = GetCurrentResourceFile();
                // Putting the kept opening in front again would make a loop: outer would link to
                // middle, which already links to outer. With an opening of its own the chain runs
                // inner, middle, outer and on to the caller's files.
                EXPECT_NE(inner, outer);
                EXPECT_EQ(inner->GetNextFile(), middle);
                EXPECT_LT(ChainLength(), 100);
                std::unique_ptr<RResourceHandle> data(GetResource(kPrivateData, 128));
                EXPECT_NE(data, nullptr);
                EXPECT_EQ(GetCurrentModuleInstance(), first->GetInstance());
            }
            EXPECT_EQ(GetCurrentResourceFile(), middle);
            EXPECT_EQ(GetCurrentModuleInstance(), second->GetInstance());
        }
        EXPECT_EQ(GetCurrentResourceFile(), outer);
        EXPECT_EQ(GetCurrentModuleInstance(), first->GetInstance());
    });
    EXPECT_EQ(GetCurrentResourceFile(), before);
    // Once the nested calls have ended, the kept opening is free of any chain, and a plain call
    // uses it again.
    CallExtension(instance.get(),
                  [&] { EXPECT_EQ(GetCurrentResourceFile(), first->GetKeptCompanion()); });
    second->Release();
}

// Calls on cooperative threads that yield after each tick.
class ThreadedCallsTest : public ExtensionTest {
protected:
    // The base class resets the shared state first. The test clock and the slice of one tick are
    // in place before the threads start, so that a single tick is enough for a yield to switch.
    void SetUp() override {
        ExtensionTest::SetUp();
        gTestTick = 1000;
        GetFoundationHooks().clock.currentTick = TestTicks;
        SetTimeSlice(1);
        InitCoThreads();
    }

    void TearDown() override {
        // The threads end before the base class frees the modules and records that their bodies
        // may still use.
        ShutdownCoThreads();
        SetTimeSlice(20);
        ExtensionTest::TearDown();
    }

    void Spawn(std::function<void()> body) {
        // The thread receives only a pointer to the function and runs it after Spawn has returned,
        // so the function is kept in a member. There is room for one body: a second Spawn would
        // replace the one a running worker uses.
        body_ = std::move(body);
        CreateCoThread(
            "worker", nullptr, 0,
            [](int32_t, void* body) { (*static_cast<std::function<void()>*>(body))(); }, &body_,
            nullptr, 0);
    }

    std::function<void()> body_;
};

// A call suspended on one thread keeps the chain it had while another thread calls the
// same library from a chain of its own.
TEST_F(ThreadedCallsTest, ACallSuspendedOnAThreadKeepsItsChain) {
    ExtensionModule* module = Module(ExtensionPath("TestExtension.so"));
    std::unique_ptr<TComponentInstance> instance(CRecord(module, kTestComponent)->CreateInstance());
    RResourceFile* workerHead = nullptr;
    RResourceFile* workerNext = nullptr;
    bool resumedWithItsChain = false;
    Spawn([&] {
        CallExtension(instance.get(), [&] {
            workerHead = GetCurrentResourceFile();
            workerNext = workerHead->GetNextFile();
            TickAndYield();
            resumedWithItsChain =
                GetCurrentResourceFile() == workerHead && workerHead->GetNextFile() == workerNext;
        });
    });
    // Lets the worker run up to TickAndYield, where it stops in the middle of its call. workerHead
    // is set from then on.
    YieldCurrentCoThread(0);
    ASSERT_NE(workerHead, nullptr);
    RResourceFile* other =
        OpenResourceFile((std::string(VELMORA_EXTENSIONS_DIR) + "/TestCameras.DTA").c_str());
    ASSERT_NE(other, nullptr);
    // The file is linked to the present chain before it becomes the head, so the files behind it
    // stay reachable.
    other->SetNextFile(GetCurrentResourceFile());
    SetCurrentResourceFile(other);
    CallExtension(instance.get(), [&] {
        // The kept opening stands in the suspended worker's chain. Using it here would relink it
        // to other and change the chain under the worker, so this call needs a different opening.
        EXPECT_NE(GetCurrentResourceFile(), workerHead);
        EXPECT_EQ(GetCurrentResourceFile()->GetNextFile(), other);
    });
    EXPECT_EQ(GetCurrentResourceFile(), other);
    // Hands control back to the worker, which compares its chain and finishes. It writes to locals
    // of this test, so it has to be done before they go.
    YieldCurrentCoThread(0);
    EXPECT_TRUE(resumedWithItsChain);
    // The file leaves the chain before it is closed; otherwise the current head would be a closed
    // file.
    SetCurrentResourceFile(other->GetNextFile());
    CloseResourceFile(other);
}

// An extension putting back a chain it saved elsewhere leaves the kept opening open: only
// the library's unloading closes it.
TEST_F(CallsTest, ExtensionRestoringAnotherChainLeavesTheKeptOpeningOpen) {
    ExtensionModule* module = Module(ExtensionPath("TestExtension.so"));
    std::unique_ptr<TComponentInstance> instance(CRecord(module, kTestComponent)->CreateInstance());
    RResourceFile* before = GetCurrentResourceFile();
    CallExtension(instance.get(), [&] {
        void* saved = nullptr;
        // Saved is null, so this makes an empty chain current in the middle of the call. The end
        // of the call must still put back the caller's chain.
        HostRestoreResource(nullptr, &saved);
        EXPECT_EQ(GetCurrentResourceFile(), nullptr);
    });
    EXPECT_EQ(GetCurrentResourceFile(), before);
    CallExtension(instance.get(), [&] {
        EXPECT_EQ(GetCurrentResourceFile(), module->GetKeptCompanion());
        std::unique_ptr<RResourceHandle> data(GetResource(kPrivateData, 128));
        EXPECT_NE(data, nullptr);
    });
}

TEST_F(CallsTest, ExtensionsSwitchTheirOwnResourcesThroughHostEntries) {
    ExtensionModule* module = Module(ExtensionPath("TestExtension.so"));
    RResourceFile* before = GetCurrentResourceFile();
    // Starts as its own address, a value that is neither null nor the caller's head, so the later
    // comparison proves that HostSetupResource wrote the old head into it.
    void* saved = &saved;
    CallIntoExtension([&] {
        HostSetupResource(module, &saved);
        EXPECT_NE(GetCurrentResourceFile(), before);
        HostRestoreResource(nullptr, &saved);
    });
    EXPECT_EQ(saved, before);
    EXPECT_EQ(GetCurrentResourceFile(), before);

    // The address of a plain int stands for a pointer that is no module. The entry must leave the
    // chain alone, and it is also given no place to save the old head.
    int notAModule = 0;
    HostSetupResource(&notAModule, nullptr);
    EXPECT_EQ(GetCurrentResourceFile(), before);
}

TEST_F(CallsTest, GuardWithoutInstanceRaises35527) {
    // The guard can be made from a record as well as from an instance, so the cast picks the form
    // for an instance.
    std::optional<CaughtFailure> failure =
        FailureOf([] { ResourceContextGuard guard(static_cast<TComponentInstance*>(nullptr)); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, kFailNoInstance);
}

}  // namespace
