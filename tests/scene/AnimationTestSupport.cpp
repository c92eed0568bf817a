/*
 * Builds a private program folder for each test, points the toolbox client, file types and
 * resource file at it, and starts the component layer over the extensions copied there. SetUp must
 * come before InstallExtension, and every install before the layer starts. The module's log is
 * reached through entries found by name, and CallsOf filters it by object address. TearDown takes
 * things down while what they depend on still exists.
 */
#include "tests/scene/AnimationTestSupport.h"

#include <unistd.h>

#include "components/AnimationModule.h"
#include "components/ComponentHooks.h"
#include "components/ComponentStartup.h"
#include "components/EntryTable.h"
#include "components/ExtensionDiscovery.h"
#include "components/ExtensionFileCheck.h"
#include "components/ExtensionModule.h"
#include "foundation/files/FileTypes.h"
#include "foundation/files/FourCharCode.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/utilities/ValueRecords.h"
#include "platform/PlatformHooks.h"
#include "scene/animation/TimeManager.h"
#include "winsys/control/FileMappings.h"
#include "winsys/control/WinsysControl.h"

namespace fs = std::filesystem;

namespace {

std::string Win32PathOf(const std::string& posix) {
    std::string win32;
    PosixToWin32Path(posix.c_str(), win32);
    return win32;
}

}  // namespace

void AnimationTest::SetUp() {
    ResetWinsys();
    InstallPlatformHooks();
    ResetComponentHooks();
    ResetAnimationContext();
    // Set after the hooks are reset, so that startup reports its status to a function that does
    // nothing.
    GetComponentHooks().showStartupStatus = [](int16_t, const char*) {};
    // The process id and the test's name keep tests that run at the same time in separate folders.
    root_ = fs::path(testing::TempDir()) /
            (std::string("scene-") + std::to_string(getpid()) + "-" +
             testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "Extensions");
    client_.path = Win32PathOf(root_.string()) + "\\";
    SetToolboxClient(&client_);
    types_ = new PointerList;
    // Files ending in SO are registered as type 'KVEX', which covers the libraries that
    // InstallExtension copies.
    auto* library = new FileTypeRecord;
    library->SetTypeCode(FourCharCode("KVEX"));
    library->AddExtension(TextToFourCharCode("SO"));
    types_->Append(library);
    SetRegisteredFileTypes(types_);
    host_ = OpenResourceFile(VELMORA_DATA_FILE);
    SetCurrentResourceFile(host_);
}

void AnimationTest::TearDown() {
    // The time managers are instances from the module, so they go before the layer that loaded it
    // is stopped.
    managers_.clear();
    // Null when the test never started the layer or has already stopped it.
    if (registry_ != nullptr) StopComponentLayer(std::move(registry_));
    ResetAnimationContext();
    CloseResourceFile(host_);
    // The list is unregistered before it is freed, so no registered pointer is left to freed
    // records.
    SetRegisteredFileTypes(nullptr);
    FreeFileTypeList(types_);
    SetToolboxClient(nullptr);
    SetExtensionFolder(nullptr);
    ResetComponentHooks();
    SetCurrentModuleInstance(nullptr);
    fs::remove_all(root_);
    ResetWinsys();
}

void AnimationTest::StartUp(bool withModule, void (*registerFamilies)(TComponentRegistry&)) {
    if (withModule) InstallExtension("TestAnimModule.so");
    registry_ = StartComponentLayer({nullptr, registerFamilies});
    if (withModule) {
        ASSERT_TRUE(IsAnimModulePresent());
        // Drops the calls made during startup, so the log holds only what the test causes.
        ClearCallLog();
    }
}

std::string AnimationTest::InstallExtension(const char* library) {
    fs::path source = fs::path(VELMORA_EXTENSIONS_DIR) / library;
    fs::path target = root_ / "Extensions" / library;
    // copy_file throws when the target exists, so a library can be installed only once in a test.
    fs::copy_file(source, target);
    // The companion has the same stem: TestRenderers.so goes with TestRenderers.DTA.
    fs::path resources = fs::path(source).replace_extension(".DTA");
    if (fs::exists(resources)) fs::copy_file(resources, fs::path(target).replace_extension(".DTA"));
    return Win32PathOf(target.string());
}

TComponentInstance* AnimationTest::NewTimeManager() {
    managers_.emplace_back(::NewTimeManager());
    return managers_.back().get();
}

void AnimationTest::SetTime(TComponentInstance* manager, int32_t time) {
    TimeManager::SetTime(manager, time);
}

KVEntry AnimationTest::ModuleEntry(const char* name) const {
    return GetAnimModuleInstance()->GetEntries()->FindEntry(name);
}

const TestAnimLog& AnimationTest::CallLog() const {
    return *reinterpret_cast<TestCallLogProc>(ModuleEntry("TestCallLog"))();
}

void AnimationTest::ClearCallLog() const {
    reinterpret_cast<TestClearLogProc>(ModuleEntry("TestClearLog"))();
}

std::vector<std::string> AnimationTest::CallsOf(const void* timeBased) const {
    std::vector<std::string> calls;
    const TestAnimLog& log = CallLog();
    // The second bound keeps the loop inside the array if the count is larger than its capacity.
    for (int32_t i = 0; i < log.count && i < kTestAnimLogCapacity; ++i)
        if (log.calls[i].timeBased == timeBased) calls.emplace_back(log.calls[i].name);
    return calls;
}

std::vector<int32_t> Values(const ElementArray& array) {
    std::vector<int32_t> values;
    // Element arrays count from 1, so the last index is Count itself.
    for (int32_t i = 1; i <= array.Count(); ++i)
        values.push_back(*static_cast<const int32_t*>(array.At(i)));
    return values;
}
