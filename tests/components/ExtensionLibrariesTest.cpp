/*
 * Follows libraries through loading and unloading. The C tests count how often a library's main
 * entry ran, using the fixture's exports counter, and watch the load count of the module that
 * several records share. The COM tests do the same with objects from a class factory, including
 * one that refuses. Others cover the file number of the companion, loads that fail, and files that
 * are refused because of their folder or their permissions.
 */
#include <unistd.h>
#include <sys/stat.h>

#include <filesystem>

#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "tests/components/ExtensionTestSupport.h"
#include "winsys/api/WinBase.h"

namespace {

using LibrariesTest = ExtensionTest;

// The number of table lookups that one run of the main entry makes. The fixture's finder counts
// them, so exports divided by 12 is the number of runs.
constexpr int kExportsPerMainRun = 12;

// Two records share one module. The second instance adds a load but does not run the main entry
// again, so exports stays at 12 instead of reaching 24. Both records exist before the first load
// because that single run has to find both tables.
TEST_F(LibrariesTest, MainEntryRunsOncePerLoadFromNone) {
    ExtensionModule* module = Module(ExtensionPath("TestExtension.so"));
    TExternalComponentRecord* first = CRecord(module, kTestComponent);
    TExternalComponentRecord* second = CRecord(module, kPlainComponent);

    std::unique_ptr<TComponentInstance> a(first->CreateInstance());
    std::unique_ptr<TComponentInstance> b(second->CreateInstance());
    EXPECT_EQ(exports, kExportsPerMainRun);
    EXPECT_EQ(module->GetLoadCount(), 2);
    EXPECT_NE(a->GetData(), nullptr);
    EXPECT_NE(b->GetData(), nullptr);

    a.reset();
    b.reset();
    first->Unload();
    second->Unload();
    EXPECT_EQ(module->GetLoadCount(), 0);
    EXPECT_EQ(module->GetInstance(), nullptr);
}

TEST_F(LibrariesTest, NewestRegistrationWinsAfterAReload) {
    ExtensionModule* module = Module(ExtensionPath("TestExtension.so"));
    TExternalComponentRecord* record = CRecord(module, kTestComponent);
    auto* entries = static_cast<TXCodeEntries*>(record->GetEntries());
    // Loads and unloads once, so that the table already holds entries of a library that is gone
    // when the reload comes.
    entries->Load();
    entries->Unload();
    // What a freed library left behind is overtaken by what the next load registers.
    auto stale = [](void*) -> int16_t { return 999; };
    ASSERT_EQ(entries->AddEntry(reinterpret_cast<KVEntry>(+stale), "XCodeGetResID"), 0);
    entries->Load();
    // Two runs of 12 lookups make 24: the load count had gone back to zero, so the second load ran
    // the main entry again.
    EXPECT_EQ(exports, 2 * kExportsPerMainRun);
    std::unique_ptr<TComponentInstance> instance(record->CreateInstance());
    // Read after the reload, when the newest entry under the name must be in place. The answer 128
    // comes from the library; 999 would mean that the stale entry had won.
    auto getResID = reinterpret_cast<XCodeGetResIDProc>(entries->xCodeGetResID);
    int16_t id = 0;
    CallExtension(instance.get(), [&] { id = getResID(instance->GetData()); });
    EXPECT_EQ(id, 128);
}

TEST_F(LibrariesTest, ComObjectsKeepLoadsUntilTheirRecordGoes) {
    ExtensionModule* module = Module(ExtensionPath("TestComExtension.so"));
    TCOMComponentRecord* record = ComRecord(module, kComClass);
    std::unique_ptr<TComponentInstance> a(record->CreateInstance());
    std::unique_ptr<TComponentInstance> b(record->CreateInstance());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b->GetCOMObject(), nullptr);
    EXPECT_EQ(record->GetObjectCount(), 2);
    EXPECT_EQ(module->GetLoadCount(), 2);
    // Both counters live in the library itself, so these pointers can be called only while it
    // stays loaded.
    auto liveObjects = reinterpret_cast<int32_t (*)()>(
        reinterpret_cast<void*>(GetProcAddress(module->GetInstance(), "TestComLiveObjects")));
    auto initCalls = reinterpret_cast<int32_t (*)()>(
        reinterpret_cast<void*>(GetProcAddress(module->GetInstance(), "TestComInitCalls")));
    EXPECT_EQ(liveObjects(), 2);
    EXPECT_EQ(initCalls(), 2);
    // Destroying the instances releases their objects but not the library, which liveObjects still
    // needs. Clearing the records gives the loads back, and the two function pointers must not be
    // used after that.
    a.reset();
    b.reset();
    EXPECT_EQ(liveObjects(), 0);
    records.clear();
    EXPECT_EQ(module->GetLoadCount(), 0);
}

TEST_F(LibrariesTest, RefusingFactoryResultIsPassedOnAndNothingIsKept) {
    ExtensionModule* module = Module(ExtensionPath("TestComExtension.so"));
    // Differs from the known class only in its first field, which is enough for the factory to
    // refuse it.
    GUID otherClass = kComClass;
    otherClass.Data1 = 0x7A3C0099;
    // Starts out non-null, so that the check for null shows that the refused call cleared it.
    void* object = &object;
    EXPECT_EQ(module->CreateCOMInstance(otherClass, nullptr, CLSCTX_INPROC_SERVER, kComInterface,
                                        &object),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(module->GetLoadCount(), 0);

    TCOMComponentRecord* record = ComRecord(module, otherClass);
    // Through a record, a refusal comes back as a null instance rather than as a raised failure,
    // and neither an object nor a load stays counted.
    EXPECT_EQ(record->CreateInstance(), nullptr);
    EXPECT_EQ(record->GetObjectCount(), 0);
    EXPECT_EQ(module->GetLoadCount(), 0);

    ExtensionModule* missing = Module(ExtensionPath("Missing.so"));
    EXPECT_TRUE(FAILED(missing->CreateCOMInstance(kComClass, nullptr, CLSCTX_INPROC_SERVER,
                                                  kComInterface, &object)));
}

TEST_F(LibrariesTest, LibraryWithoutCompanionOnlySwitchesTheModuleInstance) {
    ExtensionModule* com = Module(ExtensionPath("TestComExtension.so"));
    EXPECT_FALSE(com->HasResources());
    EXPECT_TRUE(Module(ExtensionPath("TestExtension.so"))->HasResources());
    ASSERT_TRUE(com->LoadCOM());
    RResourceFile* before = GetCurrentResourceFile();
    // Called without a guard, so nothing switches the module instance back here; the fixture's
    // TearDown sets it to null.
    com->SetupResources();
    EXPECT_EQ(GetCurrentResourceFile(), before);
    EXPECT_EQ(GetCurrentModuleInstance(), com->GetInstance());
    com->Release();
}

// The companion's reference is the number of its first opening; each later opening takes
// that number again, so the reference always finds the companion.
TEST_F(LibrariesTest, EveryOpeningOfTheCompanionTakesTheNumberOfTheFirst) {
    ExtensionModule* module = Module(ExtensionPath("TestExtension.so"));
    RResourceFile* before = GetCurrentResourceFile();
    int16_t numbers[2] = {};
    for (int16_t& number : numbers) {
        module->SetupResources();
        RResourceFile* companion = GetCurrentResourceFile();
        // If nothing had been opened, companion would be the caller's file, and the close below
        // would hit that one.
        ASSERT_NE(companion, before);
        number = companion->GetFileNumber();
        EXPECT_EQ(FindResourceFileByNumber(number), companion);
        SetCurrentResourceFile(before);
        CloseResourceFile(companion);
    }
    EXPECT_EQ(numbers[1], numbers[0]);
    // The number the second opening drew went back: the next file gets it.
    RResourceFile* next =
        OpenResourceFile((std::string(VELMORA_EXTENSIONS_DIR) + "/TestExtension.DTA").c_str());
    ASSERT_NE(next, nullptr);
    // If the first opening got 5, the second drew 6, gave it back and took 5. The next file then
    // gets 6, although 5 is free again as well.
    EXPECT_EQ(next->GetFileNumber(), numbers[0] + 1);
    CloseResourceFile(next);
}

TEST_F(LibrariesTest, FailedLoadsGiveTheirLoadBack) {
    ExtensionModule* com = Module(ExtensionPath("TestComExtension.so"));
    // The same library loads through LoadCOM in other tests, so it is the C way of loading that
    // fails here, after the load was already counted.
    std::optional<CaughtFailure> failure = FailureOf([&] { com->LoadC(nullptr); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, kFailGeneral);
    EXPECT_EQ(com->GetLoadCount(), 0);
}

// Only files of this user's inside the extension folder that no one else may write load.
TEST_F(LibrariesTest, UntrustedLibrariesAreNotLoaded) {
    namespace fs = std::filesystem;
    // The process ID keeps test runs going on at the same time out of each other's folder.
    fs::path folder =
        fs::path(testing::TempDir()) / ("untrusted-extensions-" + std::to_string(getpid()));
    fs::create_directories(folder);
    fs::path copy = folder / "TestComExtension.so";
    fs::copy_file(fs::path(VELMORA_EXTENSIONS_DIR) / "TestComExtension.so", copy,
                  fs::copy_options::overwrite_existing);

    // Mode 0755 lets only the owner write, so the refusal that follows can come only from the
    // folder. Once the extension folder is moved here, the same file loads.
    chmod(copy.c_str(), 0755);
    EXPECT_FALSE(Module(Win32PathOf(copy))->LoadCOM()) << "outside the extension folder";
    SetExtensionFolder(Win32PathOf(folder).c_str());
    ExtensionModule* trusted = Module(Win32PathOf(copy));
    EXPECT_TRUE(trusted->LoadCOM());
    trusted->Release();
    // Mode 0775 adds write permission for the group and 0757 adds it for others, one at a time. A
    // new module is made for each check, so no earlier result is carried over.
    chmod(copy.c_str(), 0775);
    EXPECT_FALSE(Module(Win32PathOf(copy))->LoadCOM()) << "writable by the group";
    chmod(copy.c_str(), 0757);
    EXPECT_FALSE(Module(Win32PathOf(copy))->LoadCOM()) << "writable by others";
    fs::remove_all(folder);
}

}  // namespace
