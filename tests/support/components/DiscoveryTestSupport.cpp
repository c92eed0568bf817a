/*
 * Gives each discovery test its own program folder and a known global state, and puts that state
 * back afterwards. SetUp installs the hooks, folder, file types and resource file; a test then
 * calls MakeRegistry, places libraries with Install, runs Discover and looks up results with Find.
 * The hooks are functions without captures, so what they note goes into static lists that all
 * tests share and SetUp empties.
 */
#include "tests/support/components/DiscoveryTestSupport.h"

#include <unistd.h>

#include "components/HostEntries.h"
#include "foundation/files/FileTypes.h"
#include "foundation/files/FourCharCode.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/utilities/ValueRecords.h"
#include "platform/PlatformHooks.h"

namespace fs = std::filesystem;

namespace {

TComponentInstance* NewTestInstance() {
    return new TComponentInstance;
}

TExternComponentEntries* NewTestEntries(ExtensionModule* module) {
    return new TXCodeEntries(module);
}

}  // namespace

void DiscoveryTest::SetUp() {
    ResetWinsys();
    InstallPlatformHooks();
    ResetComponentHooks();
    statuses_.clear();
    alerts_.clear();
    // The process id and the test's name keep tests that run at the same time apart, and the
    // removal below clears anything left by an earlier process with the same id.
    root_ =
        fs::path(testing::TempDir()) /
        (std::string("discovery-") + std::to_string(getpid()) + "-" +
         testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    extensions_ = root_ / "Extensions";
    fs::create_directories(extensions_);
    // The folder is handed out in its Win32 form and ends in a backslash.
    client_.path = Win32PathOf(root_.string()) + "\\";
    SetToolboxClient(&client_);
    // The fixture keeps this pointer, since TearDown has to free the list after registering null
    // in its place.
    types_ = new PointerList;
    auto* library = new FileTypeRecord;
    library->SetTypeCode(FourCharCode("KVEX"));
    library->AddExtension(TextToFourCharCode("SO"));
    types_->Append(library);
    SetRegisteredFileTypes(types_);
    host_ = OpenResourceFile(VELMORA_TEST_RESOURCES "/discovery.rsrc");
    SetCurrentResourceFile(host_);
    GetComponentHooks().showStartupStatus = [](int16_t item, const char* text) {
        EXPECT_EQ(item, 8);
        statuses_.push_back(text);
    };
    GetFoundationHooks().alerts.showAlertWithParams = [](int16_t alert, std::string_view text,
                                                         std::string_view, std::string_view,
                                                         bool fromApplication) -> int16_t {
        EXPECT_TRUE(fromApplication);
        alerts_.push_back({alert, std::string(text)});
        return 1;
    };
}

void DiscoveryTest::TearDown() {
    // The registry goes before the host entry table, the reverse of the order in which
    // MakeRegistry creates them.
    registry_.reset();
    DestroyHostEntryTable();
    CloseResourceFile(host_);
    // Unregistered before it is freed, so the global never points to a dead list; the client, a
    // member of this fixture, is likewise withdrawn before the fixture ends.
    SetRegisteredFileTypes(nullptr);
    FreeFileTypeList(types_);
    SetToolboxClient(nullptr);
    SetExtensionFolder(nullptr);
    ResetComponentHooks();
    SetCurrentModuleInstance(nullptr);
    fs::remove_all(root_);
    ResetWinsys();
}

void DiscoveryTest::RegisterTestFamilies(TComponentRegistry& registry) {
    for (uint32_t family : {kTestFamily, kModuleFamily, kVersionFamily})
        registry.RegisterFamily("Tests", family, NewTestEntries, NewTestInstance,
                                kNoDefaultComponent, nullptr);
}

void DiscoveryTest::MakeRegistry() {
    BuildHostEntryTable();
    registry_ = std::make_unique<TComponentRegistry>();
    RegisterTestFamilies(*registry_);
}

fs::path DiscoveryTest::Install(const char* library, const std::string& name, const char* companion,
                                const fs::path& folder) {
    fs::path into = folder.empty() ? extensions_ : folder;
    fs::create_directories(into);
    fs::path target = into / name;
    // copy_file throws when the target exists, so a name can be installed only once in a folder.
    fs::copy_file(fs::path(VELMORA_EXTENSIONS_DIR) / library, target);
    // The companion sits beside the library under the same stem: "Foo.so" gets "Foo.DTA". The
    // extension is replaced on a temporary path, so target still names the library when returned.
    if (companion != nullptr)
        fs::copy_file(fs::path(VELMORA_TEST_RESOURCES) / companion,
                      fs::path(target).replace_extension(".DTA"));
    return target;
}

std::optional<CaughtFailure> DiscoveryTest::Discover(const RequiredComponentList* filter) {
    return FailureOf([&] { DiscoverExtensions(filter); });
}

// The array parameter admits only four-character literals plus their terminator. The lookup uses
// the global registry, not registry_, and answers null when there is none.
TComponentRecord* DiscoveryTest::Find(uint32_t family, const char (&component)[5]) const {
    return GetComponentRegistry() != nullptr
               ? GetComponentRegistry()->FindComponent(family, FourCharCode(component))
               : nullptr;
}
