#include "components/ComponentCodes.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceHandle.h"
#include "tests/components/ExtensionTestSupport.h"

namespace {

using CallsTest = ExtensionTest;

constexpr uint32_t kPrivateData = 0x436D7070;  // 'Cmpp'
constexpr uint32_t kFailEvent = 0x6661696C;    // 'fail'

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

    auto handleEvent = reinterpret_cast<XCodeHandleEventProc>(
        static_cast<TXCodeEntries*>(record->GetEntries())->xCodeHandleEvent);
    CatchFrameRecord* top = gTopHandler;
    std::optional<CaughtFailure> failure = FailureOf([&] {
        CallExtension(instance.get(), [&] { handleEvent(instance->GetData(), kFailEvent); });
    });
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
        ASSERT_NE(companion, before);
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

TEST_F(CallsTest, ExtensionsSwitchTheirOwnResourcesThroughHostEntries) {
    ExtensionModule* module = Module(ExtensionPath("TestExtension.so"));
    RResourceFile* before = GetCurrentResourceFile();
    void* saved = &saved;
    CallIntoExtension([&] {
        HostSetupResource(module, &saved);
        EXPECT_NE(GetCurrentResourceFile(), before);
        HostRestoreResource(nullptr, &saved);
    });
    EXPECT_EQ(saved, before);
    EXPECT_EQ(GetCurrentResourceFile(), before);

    int notAModule = 0;
    HostSetupResource(&notAModule, nullptr);
    EXPECT_EQ(GetCurrentResourceFile(), before);
}

TEST_F(CallsTest, GuardWithoutInstanceRaises35527) {
    std::optional<CaughtFailure> failure =
        FailureOf([] { ResourceContextGuard guard(static_cast<TComponentInstance*>(nullptr)); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, kFailNoInstance);
}

}  // namespace
